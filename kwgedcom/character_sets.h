#pragma once
// The character sets GEDCOM files arrive in, and the way from each to the
// code page 437 text of the data files.
//
// A file is first decoded whole to UTF-8 (line ends and the ASCII range are
// the same in every set, so lines and tags are found the same way after
// it); each value is then turned into code page 437 on its own, so that a
// character the code page lacks is reported with the line it stands on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class CharacterSet { Utf8, Utf16LE, Utf16BE, Ansel, Ascii, Windows1252, Ibm437 };

// The name shown for a set ("ANSEL", "UTF-8" ...).
std::string_view CharacterSetName(CharacterSet set);

struct CharacterSetChoice {
    CharacterSet set = CharacterSet::Utf8;
    std::string declared;  // the header's CHAR value as written; empty when it has none
    std::size_t skip = 0;  // bytes of a byte-order mark to pass over
    std::string note;      // why the set differs from what the header declares, if it does
};

// A byte-order mark decides first, then the header's CHAR line; a file
// that declares ANSEL or ASCII but holds UTF-8 sequences is read as UTF-8,
// and a file without a CHAR line as UTF-8 when it is valid UTF-8, else as
// Windows-1252.
CharacterSetChoice DetectCharacterSet(std::string_view bytes);

struct DecodedText {
    std::string utf8;
    // Offsets in utf8, rising, of characters that the declared set does not
    // define and that were read another way (a byte that is not valid UTF-8
    // read as Windows-1252) or replaced by U+FFFD.
    std::vector<std::size_t> guessed;
    // utf8 is the bytes after the byte-order mark as they are.
    bool asRead = false;
};

// The bytes (after the byte-order mark) as UTF-8. ANSEL's combining marks,
// which come before their letter, follow it in the result. Text that is
// UTF-8 already keeps the bytes' own room, so a large file is not held twice.
DecodedText DecodeToUtf8(std::string bytes, const CharacterSetChoice& choice);

struct CodePage437Text {
    std::string text;
    // Something had no exact place in code page 437 and was written as the
    // nearest plain letters ("Ł" as "L", "–" as "-"), as "?", or left out.
    bool transliterated = false;
};

// UTF-8 to code page 437. Letters with a combining mark that the code page
// has precomposed ("e" + U+0301) become that letter; control characters
// never reach the result.
CodePage437Text ToCodePage437(std::string_view utf8);

}  // namespace kw
