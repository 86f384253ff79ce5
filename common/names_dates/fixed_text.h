#pragma once
// Small helpers for the fixed-width, blank-padded text fields of the records
// and forms, shared by every layer.
#include <string>
#include <string_view>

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
inline std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The length without trailing blanks.
inline std::size_t TrimmedLength(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// The text without its trailing blanks.
inline std::string RightTrimmed(std::string_view text) { return std::string(text.substr(0, TrimmedLength(text))); }

// The text without leading and trailing blanks.
inline std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : RightTrimmed(text.substr(first));
}

}  // namespace kw
