#pragma once
// The bytes sent to a printer, read front to back by a printer language.
// Reading never passes the end: a command cut short by the end of the input
// gets what is there, and the language says so.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kw::printer {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool done() const { return at_ >= bytes_.size(); }
    std::optional<std::uint8_t> peek() const {
        if (done()) return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[at_]);
    }
    std::optional<std::uint8_t> next() {
        auto byte = peek();
        if (byte) ++at_;
        return byte;
    }
    // Up to n bytes: fewer when the input ends first.
    std::string_view take(std::size_t n) {
        const std::size_t got = std::min(n, bytes_.size() - at_);
        std::string_view part = bytes_.substr(at_, got);
        at_ += got;
        return part;
    }
    // True when the input, from here, starts with text.
    bool startsWith(std::string_view text) const { return bytes_.substr(at_).starts_with(text); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// A command byte as the user would write it: "ESC E", "ESC 0x9B".
inline std::string CommandName(std::string_view prefix, std::uint8_t byte) {
    if (byte > 32 && byte < 127) return std::string(prefix) + " " + static_cast<char>(byte);
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string(prefix) + " 0x" + kHex[byte >> 4] + kHex[byte & 15];
}

}  // namespace kw::printer
