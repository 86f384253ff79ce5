#include "kwgedcom/character_sets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/cp437.h"

namespace kw {

namespace {

// U+FFFD, the Unicode replacement character; DecodeSingleByte uses it to tell which characters
// count as guessed.
constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at i, i moved past it; a byte that starts no valid
// sequence gives nothing and moves i by one.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must keep i below s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte fixes the length n, the payload bits it adds, and the smallest code point that
    // length may hold.
    std::size_t n;
    char32_t cp;
    char32_t lowest;
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; lowest = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; lowest = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; lowest = 0x10000; }
    else { ++i; return std::nullopt; }
    // A sequence cut short by the end of the text fails here, before any byte past the end is
    // read.
    if (i + n > s.size()) { ++i; return std::nullopt; }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) { ++i; return std::nullopt; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms, values past U+10FFFF and surrogates. For example, C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9, which is valid, while C0 80 gives 0, below 0x80, so it is
    // rejected.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return std::nullopt; }
    i += n;
    return cp;
}

// Any non-ASCII sequence that passes is at least two bytes long, so multibyte is set by the first
// valid byte above 0x7F.
struct Utf8Scan {
    bool valid = true;
    bool multibyte = false;
};

Utf8Scan ScanUtf8(std::string_view s) {
    Utf8Scan scan;
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {  // the common case, kept fast
            ++i;
            continue;
        }
        const std::size_t at = i;
        // The scan stops at the first bad sequence, so multibyte then tells only about the text
        // before it.
        if (!NextCodePoint(s, i)) {
            scan.valid = false;
            return scan;
        }
        if (i - at > 1) scan.multibyte = true;
    }
    return scan;
}

// Windows-1252 bytes 0x80 to 0x9F; the others are Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

char32_t FromWindows1252(unsigned char b) {
    // Bytes outside 0x80 to 0x9F keep their own value as the code point.
    return b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : static_cast<char32_t>(b);
}

// ANSEL's spacing characters 0xA1 to 0xCF (0 where the set defines none),
// with the additions GEDCOM makes to it (0xBE, 0xBF, 0xCD to 0xCF).
constexpr std::array<char32_t, 47> kAnselSpacing = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,  // A1-A8
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,              // A9-AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0-B7
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8-BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0-C7
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8-CF
};

// ANSEL's combining marks 0xE0 to 0xFE, written before the letter they sit on.
constexpr std::array<char32_t, 31> kAnselCombining = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,          // F8-FE
};

DecodedText DecodeAnsel(std::string_view s) {
    DecodedText out;
    out.utf8.reserve(s.size());
    // ANSEL writes a mark before its letter and Unicode writes it after, so marks wait here and
    // follow the next character.
    std::string marks;  // combining marks waiting for their letter, as UTF-8
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A mark byte whose table entry is 0 is not taken here; it falls through and is replaced
        // below.
        if (b >= 0xE0 && b <= 0xFE && kAnselCombining[b - 0xE0] != 0) {
            cp437::AppendUtf8(marks, kAnselCombining[b - 0xE0]);
            continue;
        }
        char32_t cp = b;
        if (b >= 0x80) {
            cp = b >= 0xA1 && b <= 0xCF ? kAnselSpacing[b - 0xA1] : 0;
            if (cp == 0) {
                // The offset is taken before the replacement is appended, so it points at the
                // replacement's first byte.
                out.guessed.push_back(out.utf8.size());
                cp = kReplacement;
            }
        }
        // A mark before a line end has no letter: it stands alone.
        if (cp == '\r' || cp == '\n') {
            // The pending marks are written first, so the line end comes after them and no mark
            // ends up on the next line's first letter.
            out.utf8 += marks;
            marks.clear();
        }
        cp437::AppendUtf8(out.utf8, cp);
        out.utf8 += marks;
        marks.clear();
    }
    // Marks at the very end of the text have no letter and are kept as they are.
    out.utf8 += marks;
    return out;
}

// UTF-8 that is not valid: each byte that starts no sequence read as Windows-1252.
DecodedText DecodeUtf8(std::string_view s) {
    DecodedText out;
    // One eighth of extra room, because a single byte read as Windows-1252 can grow to two or
    // three UTF-8 bytes.
    out.utf8.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        if (auto cp = NextCodePoint(s, i)) {
            // A valid sequence is copied as its own bytes and is not encoded again.
            out.utf8.append(s.substr(at, i - at));
        } else {
            out.guessed.push_back(out.utf8.size());
            cp437::AppendUtf8(out.utf8, FromWindows1252(static_cast<unsigned char>(s[at])));
        }
    }
    return out;
}

DecodedText DecodeUtf16(std::string_view s, bool littleEndian) {
    DecodedText out;
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(s[i]);
        const auto b = static_cast<unsigned char>(s[i + 1]);
        // littleEndian sets which of the two bytes is the high one.
        return static_cast<char32_t>(littleEndian ? a | (b << 8) : (a << 8) | b);
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        char32_t cp = unit(i);
        // A high surrogate joins only when a whole second unit follows and it is a low surrogate.
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            // This steps past the low surrogate; the loop then adds 2 more.
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            out.guessed.push_back(out.utf8.size());
            cp = kReplacement;
        }
        cp437::AppendUtf8(out.utf8, cp);
    }
    // A last odd byte cannot make a unit, so it becomes one more replacement.
    if (s.size() % 2 != 0) {
        out.guessed.push_back(out.utf8.size());
        cp437::AppendUtf8(out.utf8, kReplacement);
    }
    return out;
}

// Single-byte sets: ASCII (bytes above 0x7F read as Windows-1252 and marked),
// Windows-1252 and IBM PC code page 437.
DecodedText DecodeSingleByte(std::string_view s, CharacterSet set) {
    DecodedText out;
    out.utf8.reserve(s.size() + s.size() / 8);
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.utf8.push_back(c);
            continue;
        }
        // ASCII takes the Windows-1252 reading for its high bytes as well, but every one of them
        // is marked as guessed.
        char32_t cp = set == CharacterSet::Ibm437 ? cp437::ToUnicode(b) : FromWindows1252(b);
        if (set == CharacterSet::Ascii || cp == kReplacement) out.guessed.push_back(out.utf8.size());
        cp437::AppendUtf8(out.utf8, cp);
    }
    return out;
}

// The value of the header's CHAR line, when the header has one.
std::string DeclaredCharacterSet(std::string_view bytes) {
    std::size_t pos = 0;
    bool inHeader = false;
    while (pos < bytes.size()) {
        // Lines split on CR or on LF, so CR LF leaves an empty line that the continue below skips.
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        // The first level-0 line opens the header and the next one stops the search. A "1 CHAR"
        // line found before any level-0 line is still taken.
        if (line.front() == '0') {
            if (inHeader) break;  // the header ended without one
            inHeader = true;
            continue;
        }
        // The match needs exactly "1 ", then "CHAR" in all capitals or all lower case, then one
        // space; a line longer than 7 bytes leaves room for a value.
        if (line.size() > 7 && line.substr(0, 2) == "1 " && (line.substr(2, 5) == "CHAR " || line.substr(2, 5) == "char ")) {
            std::string_view value = line.substr(7);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            // A value made only of spaces comes back empty, the same as having no CHAR line.
            return std::string(value);
        }
    }
    return {};
}

// Spaces, hyphens and underscores are dropped and ASCII letters raised to capitals, so "utf-8"
// becomes "UTF8" and "IBM PC" becomes "IBMPC".
std::string Normalised(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

// The names and their spellings map onto seven sets; any UTF-16 or Unicode name means
// little-endian UTF-16. An empty or unknown name gives nullopt.
std::optional<CharacterSet> SetNamed(std::string_view declared) {
    static const std::array<std::pair<std::string_view, CharacterSet>, 20> kNames{{
        {"UTF8", CharacterSet::Utf8},
        {"UNICODE", CharacterSet::Utf16LE},
        {"UTF16", CharacterSet::Utf16LE},
        {"UCS2", CharacterSet::Utf16LE},
        {"ANSEL", CharacterSet::Ansel},
        {"ASCII", CharacterSet::Ascii},
        {"USASCII", CharacterSet::Ascii},
        {"ANSI", CharacterSet::Windows1252},
        {"IBMWINDOWS", CharacterSet::Windows1252},
        {"WINDOWS", CharacterSet::Windows1252},
        {"WINDOWS1252", CharacterSet::Windows1252},
        {"CP1252", CharacterSet::Windows1252},
        {"ISO88591", CharacterSet::Windows1252},
        {"LATIN1", CharacterSet::Windows1252},
        {"IBMPC", CharacterSet::Ibm437},
        {"IBMDOS", CharacterSet::Ibm437},
        {"CP437", CharacterSet::Ibm437},
        {"IBM437", CharacterSet::Ibm437},
        {"MSDOS", CharacterSet::Ibm437},
        {"OEM", CharacterSet::Ibm437},
    }};
    const std::string key = Normalised(declared);
    for (const auto& [name, set] : kNames)
        if (key == name) return set;
    return std::nullopt;
}

// Letters of code page 437 that carry a mark, by their plain letter and
// the combining mark: text in decomposed form finds them here.
struct Composed {
    // The plain ASCII letter the mark sits on.
    char base;
    // The combining mark, as a code point.
    char32_t mark;
    // The code page 437 byte of the letter with its mark.
    unsigned char byte;
};
constexpr std::array<Composed, 31> kComposed{{
    {'C', 0x327, 0x80}, {'u', 0x308, 0x81}, {'e', 0x301, 0x82}, {'a', 0x302, 0x83}, {'a', 0x308, 0x84},
    {'a', 0x300, 0x85}, {'a', 0x30A, 0x86}, {'c', 0x327, 0x87}, {'e', 0x302, 0x88}, {'e', 0x308, 0x89},
    {'e', 0x300, 0x8A}, {'i', 0x308, 0x8B}, {'i', 0x302, 0x8C}, {'i', 0x300, 0x8D}, {'A', 0x308, 0x8E},
    {'A', 0x30A, 0x8F}, {'E', 0x301, 0x90}, {'o', 0x302, 0x93}, {'o', 0x308, 0x94}, {'o', 0x300, 0x95},
    {'u', 0x302, 0x96}, {'u', 0x300, 0x97}, {'y', 0x308, 0x98}, {'O', 0x308, 0x99}, {'U', 0x308, 0x9A},
    {'a', 0x301, 0xA0}, {'i', 0x301, 0xA1}, {'o', 0x301, 0xA2}, {'u', 0x301, 0xA3}, {'n', 0x303, 0xA4},
    {'N', 0x303, 0xA5},
}};

// Plain letters for U+00C0 to U+017F, used when the code page lacks the letter.
constexpr std::array<std::string_view, 192> kLatinLetters = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",      // C0
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",     // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",      // E0
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",      // F0
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",      // 100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",      // 110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",      // 120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",    // 130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",     // 140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",    // 150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",      // 160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",      // 170
};

// Other characters with a plain-text stand-in.
constexpr std::array<std::pair<char32_t, std::string_view>, 48> kStandIns{{
    {0x00A0, " "},   {0x00A4, "?"},   {0x00A6, "|"},   {0x00A7, "S"},   {0x00A8, "\""},  {0x00A9, "(C)"},
    {0x00AD, "-"},   {0x00AE, "(R)"}, {0x00AF, "-"},   {0x00B3, "3"},   {0x00B4, "'"},   {0x00B6, "P"},
    {0x00B8, ","},   {0x00B9, "1"},   {0x00BE, "3/4"}, {0x01A0, "O"},   {0x01A1, "o"},   {0x01AF, "U"},
    {0x01B0, "u"},   {0x0218, "S"},   {0x0219, "s"},   {0x021A, "T"},   {0x021B, "t"},   {0x02B9, "'"},
    {0x02BA, "\""},  {0x02BB, "'"},   {0x02BC, "'"},   {0x02C6, "^"},   {0x02DC, "~"},   {0x2013, "-"},
    {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},   {0x2019, "'"},   {0x201A, ","},   {0x201B, "'"},
    {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x2020, "+"},   {0x2021, "+"},   {0x2022, "*"},
    {0x2026, "..."}, {0x2030, "%"},   {0x2039, "<"},   {0x203A, ">"},   {0x20AC, "EUR"}, {0x2122, "TM"},
}};

// This covers the Combining Diacritical Marks block and the Combining Half Marks block; the latter
// holds ANSEL's paired marks.
bool IsCombiningMark(char32_t cp) { return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0xFE20 && cp <= 0xFE2F); }

// The code page byte of a character, for printable characters only: the
// glyphs the code page shows for control bytes (and 0xFF, a second blank)
// must never reach a record.
std::optional<unsigned char> PrintableByte(char32_t cp) {
    // Printable ASCII is its own byte; other ASCII values are control characters and get no byte.
    if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
    if (cp < 0x80) return std::nullopt;
    const auto byte = cp437::FromUnicode(cp);
    // A byte below 0x80 would be the code page's glyph for a control position, so it is refused
    // together with 0xFF.
    if (!byte || *byte < 0x80 || *byte == 0xFF) return std::nullopt;
    return *byte;
}

std::string_view StandIn(char32_t cp) {
    // Latin letters are looked up by their offset from U+00C0; other characters are searched in
    // kStandIns, and anything else becomes "?".
    if (cp >= 0xC0 && cp <= 0x17F) return kLatinLetters[cp - 0xC0];
    for (const auto& [from, to] : kStandIns)
        if (from == cp) return to;
    return "?";
}

}  // namespace

std::string_view CharacterSetName(CharacterSet set) {
    switch (set) {
        case CharacterSet::Utf8: return "UTF-8";
        case CharacterSet::Utf16LE: return "UTF-16LE";
        case CharacterSet::Utf16BE: return "UTF-16BE";
        case CharacterSet::Ansel: return "ANSEL";
        case CharacterSet::Ascii: return "ASCII";
        case CharacterSet::Windows1252: return "Windows-1252";
        case CharacterSet::Ibm437: return "IBM PC";
    }
    // This is reached only for a value outside the enum's named cases.
    return "?";
}

CharacterSetChoice DetectCharacterSet(std::string_view bytes) {
    CharacterSetChoice choice;
    // Reading past the end gives 0x100, which matches no byte, so short input needs no separate
    // checks.
    const auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        // With a UTF-8 mark, set keeps the choice's default value and only skip changes.
        choice.skip = 3;
    } else if (at(0) == 0xFF && at(1) == 0xFE) {
        choice.set = CharacterSet::Utf16LE;
        choice.skip = 2;
        return choice;
    } else if (at(0) == 0xFE && at(1) == 0xFF) {
        choice.set = CharacterSet::Utf16BE;
        choice.skip = 2;
        return choice;
    } else if (at(0) == '0' && at(1) == 0) {
        choice.set = CharacterSet::Utf16LE;
        return choice;
    } else if (at(0) == 0 && at(1) == '0') {
        choice.set = CharacterSet::Utf16BE;
        return choice;
    }
    const std::string_view text = bytes.substr(choice.skip);
    choice.declared = DeclaredCharacterSet(text);
    if (choice.skip == 3) {
        // The mark wins over the CHAR line; a conflicting declaration only adds a note.
        if (!choice.declared.empty() && SetNamed(choice.declared) != CharacterSet::Utf8)
            choice.note = "the byte-order mark says UTF-8";
        return choice;
    }
    const Utf8Scan scan = ScanUtf8(text);
    const auto named = SetNamed(choice.declared);
    // UTF-16 declared in a file that is not UTF-16 by its bytes counts as unknown, as does an
    // empty or unnamed CHAR line. Valid UTF-8 is then taken as UTF-8 and anything else as
    // Windows-1252.
    if (!named || *named == CharacterSet::Utf16LE) {
        choice.set = scan.valid ? CharacterSet::Utf8 : CharacterSet::Windows1252;
        choice.note = choice.declared.empty() ? "no CHAR line in the header"
                                              : "CHAR " + choice.declared + " is not a character set read here";
        return choice;
    }
    choice.set = *named;
    // UTF-8 sequences overrule ANSEL or ASCII. A Windows-1252 or IBM PC declaration is kept even
    // when the bytes happen to be valid UTF-8.
    if ((choice.set == CharacterSet::Ansel || choice.set == CharacterSet::Ascii) && scan.valid && scan.multibyte) {
        choice.set = CharacterSet::Utf8;
        choice.note = "the text holds UTF-8 sequences";
    }
    return choice;
}

namespace {

// Whether the text is UTF-8 already as it stands: valid UTF-8, or plain
// ASCII in a set of single bytes (ANSEL's marks are all above it).
bool AlreadyUtf8(std::string_view text, CharacterSet set) {
    switch (set) {
        case CharacterSet::Utf8: return ScanUtf8(text).valid;
        case CharacterSet::Utf16LE:
        case CharacterSet::Utf16BE: return false;
        case CharacterSet::Ansel:
        case CharacterSet::Ascii:
        case CharacterSet::Windows1252:
        case CharacterSet::Ibm437:
            // ANSEL, like the three other single-byte sets, maps each byte below 0x80 to itself,
            // so pure ASCII needs no decoding.
            return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    return false;
}

}  // namespace

// The bytes are taken by value so that text needing no decoding can be moved straight into the
// result.
DecodedText DecodeToUtf8(std::string bytes, const CharacterSetChoice& choice) {
    // The skip is clamped, so a choice with more skipped bytes than the text holds leaves the text
    // empty.
    const std::size_t skip = std::min(choice.skip, bytes.size());
    const std::string_view text = std::string_view(bytes).substr(skip);
    if (AlreadyUtf8(text, choice.set)) {
        bytes.erase(0, skip);
        DecodedText out;
        out.utf8 = std::move(bytes);
        // asRead tells the caller that the bytes are unchanged apart from the skipped mark.
        out.asRead = true;
        return out;
    }
    switch (choice.set) {
        case CharacterSet::Utf8: return DecodeUtf8(text);
        case CharacterSet::Utf16LE: return DecodeUtf16(text, true);
        case CharacterSet::Utf16BE: return DecodeUtf16(text, false);
        case CharacterSet::Ansel: return DecodeAnsel(text);
        case CharacterSet::Ascii:
        case CharacterSet::Windows1252:
        case CharacterSet::Ibm437: return DecodeSingleByte(text, choice.set);
    }
    return {};
}

CodePage437Text ToCodePage437(std::string_view utf8) {
    CodePage437Text out;
    out.text.reserve(utf8.size());
    // Any printable ASCII byte sets this flag, but only letters have entries in kComposed, so a
    // mark after a digit or a space is still dropped.
    bool afterLetter = false;  // the last byte written is a plain letter a mark may compose with
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x20 && b < 0x7F) {  // the common case, kept fast
            out.text.push_back(static_cast<char>(b));
            afterLetter = true;
            ++i;
            continue;
        }
        const auto cp = NextCodePoint(utf8, i);
        if (!cp) {
            // A byte that starts no valid sequence becomes '?', and i has moved past it by one
            // byte.
            out.text.push_back('?');
            out.transliterated = true;
            afterLetter = false;
            continue;
        }
        if (IsCombiningMark(*cp)) {
            const auto composed = std::find_if(kComposed.begin(), kComposed.end(), [&](const Composed& c) {
                // afterLetter is tested first, so back() is never called on empty text. For
                // example, "e" then U+0301 replaces the 'e' with 0x82.
                return afterLetter && c.mark == *cp && c.base == out.text.back();
            });
            if (composed != kComposed.end()) out.text.back() = static_cast<char>(composed->byte);
            else out.transliterated = true;
            // After one mark the flag is cleared, so a second mark on the same letter is dropped
            // and the text is marked transliterated.
            afterLetter = false;
            continue;
        }
        afterLetter = false;
        if (const auto byte = PrintableByte(*cp)) {
            out.text.push_back(static_cast<char>(*byte));
            continue;
        }
        out.transliterated = true;
        if (*cp < 0x20 || *cp == 0x7F) continue;  // control characters are left out
        out.text += StandIn(*cp);
    }
    return out;
}

}  // namespace kw
