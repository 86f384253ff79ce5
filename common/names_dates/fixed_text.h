#pragma once
// Small helpers for the fixed-width, blank-padded text fields of the records
// and forms, shared by every layer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// The text cut or blank-filled to exactly width characters.
inline std::string FitField(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

inline bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Capitals of the plain ASCII letters only: accented CP437 letters keep
// their case, as they always have in the keys and comparisons.
inline char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAsciiChar(c);
    return out;
}

// The length without trailing blanks.
inline std::size_t TrimmedLength(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// The text without its trailing blanks, without a copy.
inline std::string_view RightTrimmedView(std::string_view text) { return text.substr(0, TrimmedLength(text)); }

// The text without its trailing blanks.
inline std::string RightTrimmed(std::string_view text) { return std::string(RightTrimmedView(text)); }

// The part of the text between leading and trailing blanks, without a copy.
inline std::string_view TrimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first);
    return text.substr(0, TrimmedLength(text));
}

// A number as the screens and reports show counts and ages: a blank before
// it, or its minus sign when it is negative (" 12", "-3").
inline std::string SignedNumber(long long n) {
    std::string text(n < 0 ? 0 : 1, ' ');
    text += std::to_string(n);
    return text;
}

// The words of a text: the runs of characters between blanks.
inline std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}
// The text without leading and trailing blanks.
inline std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

// Reads a number the way every stored or typed number text is read: leading
// spaces skipped, one optional sign, digits with spaces between them skipped,
// stopping at the first other character; the low 16 bits as a signed value.
inline int LenientNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^32, which keeps the low 16 bits exact.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

}  // namespace kw
