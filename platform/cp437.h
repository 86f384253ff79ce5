#pragma once
// Code page 437, the PC character set: every byte to its Unicode glyph
// (including the glyphs of the control range: smileys, arrows, the house)
// and back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kw::cp437 {

// The Unicode code point shown for a CP437 byte.
char32_t ToUnicode(std::uint8_t byte);
// The CP437 byte for a code point, when the code page has one.
std::optional<std::uint8_t> FromUnicode(char32_t cp);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// CP437 bytes to UTF-8 text.
std::string ToUtf8(std::string_view bytes);
// UTF-8 text to CP437 bytes; characters the code page lacks become '?'.
std::string FromUtf8(std::string_view utf8);

}  // namespace kw::cp437
