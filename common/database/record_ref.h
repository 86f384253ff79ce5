#pragma once
// The two ways a record stores a record number: links between records as a
// 2-character base-222 code (RecordRef), and a record's own number as
// 5-character decimal text (NumberText).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// num / den rounded to the nearest integer, ties to the even one (den > 0).
std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den);

// A link field: value = (first - 32) x 222 + (second - 32); two spaces (0)
// mean no link. A field keeps the bytes it was read with, so a record
// rewritten without touching its links gives back the same bytes.
class RecordRef {
public:
    static constexpr int kMax = 32767;
    // Storing a link above this sounds the warning beep (the link is stored).
    static constexpr int kBeepAbove = 32650;
    // The bytes a link field takes.
    static constexpr std::size_t kWidth = 2;

    RecordRef() = default;  // no link
    // The link to record n, 0 <= n <= kMax; throws std::out_of_range otherwise.
    static RecordRef to(int n) { return RecordRef(encode(n)); }
    // A stored field as it is; a field shorter than kWidth bytes is no link.
    static RecordRef fromField(std::string_view field) {
        return field.size() < kWidth ? RecordRef() : RecordRef(field.substr(0, kWidth));
    }

    static std::string encode(int n);
    static int decode(std::string_view field);
    static bool beeps(int n) { return n > kBeepAbove; }

    int value() const { return decode(text()); }
    bool none() const { return value() == 0; }
    std::string_view text() const { return {bytes_.data(), bytes_.size()}; }
    friend bool operator==(const RecordRef&, const RecordRef&) = default;

private:
    explicit RecordRef(std::string_view twoBytes) : bytes_{twoBytes[0], twoBytes[1]} {}
    std::array<char, kWidth> bytes_{' ', ' '};
};

// A record's own number: the decimal digits left-justified in
// kNumberTextWidth characters, read back with LenientNumber
// (common/names_dates/fixed_text.h).
inline constexpr std::size_t kNumberTextWidth = 5;
std::string NumberText(int n);

}  // namespace kw
