#include <gtest/gtest.h>

#include "kwgedcom/character_sets.h"

using namespace kw;

namespace {

struct ChoiceCase {
    std::string bytes;
    CharacterSet set;
    std::size_t skip;
    bool noted;  // the choice differs from what the header says, or it says nothing
};

TEST(CharacterSets, TheMarkThenTheHeaderThenTheBytesDecideTheSet) {
    const std::vector<ChoiceCase> cases = {
        {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n", CharacterSet::Utf8, 3, false},
        {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n", CharacterSet::Utf8, 3, true},
        {"\xFF\xFE" "0\0 \0H\0", CharacterSet::Utf16LE, 2, false},
        {"\xFE\xFF" "\0" "0\0 ", CharacterSet::Utf16BE, 2, false},
        {std::string("0\0 \0H\0", 6), CharacterSet::Utf16LE, 0, false},
        {"0 HEAD\n1 CHAR ANSEL\n0 TRLR\n", CharacterSet::Ansel, 0, false},
        {"0 HEAD\n1 CHAR ANSI\n0 TRLR\n", CharacterSet::Windows1252, 0, false},
        {"0 HEAD\n1 CHAR IBM WINDOWS\n0 TRLR\n", CharacterSet::Windows1252, 0, false},
        {"0 HEAD\n1 CHAR IBMPC\n0 TRLR\n", CharacterSet::Ibm437, 0, false},
        {"0 HEAD\n1 CHAR ASCII\n0 TRLR\n", CharacterSet::Ascii, 0, false},
        {"0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n", CharacterSet::Utf8, 0, false},
        // Declared ANSEL, but the names are UTF-8: the bytes win, and it is said.
        {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jos\xC3\xA9 /Mart\xC3\xADn/\n", CharacterSet::Utf8, 0, true},
        // No CHAR: valid UTF-8 is UTF-8, anything else Windows-1252.
        {"0 HEAD\n0 @I1@ INDI\n1 NAME Jos\xC3\xA9\n", CharacterSet::Utf8, 0, true},
        {"0 HEAD\n0 @I1@ INDI\n1 NAME Jos\xE9\n", CharacterSet::Windows1252, 0, true},
        // A CHAR line outside the header is not the header's.
        {"0 HEAD\n0 @I1@ INDI\n1 CHAR IBMPC\n", CharacterSet::Utf8, 0, true},
        {"0 HEAD\n1 CHAR MACINTOSH\n", CharacterSet::Utf8, 0, true},
    };
    for (const ChoiceCase& c : cases) {
        const CharacterSetChoice choice = DetectCharacterSet(c.bytes);
        EXPECT_EQ(choice.set, c.set) << c.bytes;
        EXPECT_EQ(choice.skip, c.skip) << c.bytes;
        EXPECT_EQ(!choice.note.empty(), c.noted) << c.bytes << " note: " << choice.note;
    }
}

struct TextCase {
    CharacterSet set;
    std::string bytes;
    std::string cp437;
    bool transliterated;
};

TEST(CharacterSets, EverySetReachesCodePage437WithLettersItHasKeptExact) {
    const std::vector<TextCase> cases = {
        // ANSEL: the mark comes before its letter.
        {CharacterSet::Ansel, "Jos\xE2" "e", "Jos\x82", false},
        {CharacterSet::Ansel, "M\xE8" "uller", "M\x81ller", false},
        {CharacterSet::Ansel, "Fran\xF0" "cois", "Fran\x87ois", false},
        {CharacterSet::Ansel, "\xE4" "Nu\xE4" "n", "\xA5u\xA4", false},
        {CharacterSet::Ansel, "\xA1\xE2" "od\xE2z", "L\xA2" "dz", true},  // Łódź: ó is in the code page
        {CharacterSet::Ansel, "\xE9" "Skoda", "Skoda", true},         // Š
        {CharacterSet::Ansel, "\xA5" "thelred", "\x92thelred", false},  // Æ
        {CharacterSet::Ansel, "\xCF", "\xE1", false},                   // ß
        {CharacterSet::Ansel, "x\xFC", "x?", true},                     // not an ANSEL character
        // UTF-8, precomposed and decomposed.
        {CharacterSet::Utf8, "Zeln\xC3\xAD\xC4\x8Dkov\xC3\xA1", "Zeln\xA1" "ckov\xA0", true},
        {CharacterSet::Utf8, "Re\xCC\x81my", "R\x82my", false},
        {CharacterSet::Utf8, "\xC3\x8Ele-de-France", "Ile-de-France", true},
        {CharacterSet::Utf8, "nation\xE2\x80\x99s", "nation's", true},
        {CharacterSet::Utf8, "\xE2\x80\xA2 item", "* item", true},
        {CharacterSet::Utf8, "\xE4\xB8\xAD", "?", true},
        // Control characters and the glyphs the code page shows for them never reach a record.
        {CharacterSet::Utf8, "a\x01" "b\x07" "c", "abc", true},
        {CharacterSet::Utf8, "\xE2\x98\xBA", "?", true},
        // Windows-1252 and Latin-1.
        {CharacterSet::Windows1252, "Jos\xE9", "Jos\x82", false},
        {CharacterSet::Windows1252, "\x8Akoda", "Skoda", true},
        {CharacterSet::Windows1252, "\x93quoted\x94", "\"quoted\"", true},
        // IBM PC: the code page itself.
        {CharacterSet::Ibm437, "Jos\x82 \x9A", "Jos\x82 \x9A", false},
    };
    for (const TextCase& c : cases) {
        CharacterSetChoice choice;
        choice.set = c.set;
        const DecodedText decoded = DecodeToUtf8(c.bytes, choice);
        const CodePage437Text out = ToCodePage437(decoded.utf8);
        EXPECT_EQ(out.text, c.cp437) << CharacterSetName(c.set) << " " << c.bytes;
        EXPECT_EQ(out.transliterated, c.transliterated) << CharacterSetName(c.set) << " " << c.bytes;
    }
}

TEST(CharacterSets, BytesTheSetDoesNotDefineAreMarkedWhereTheyStand) {
    CharacterSetChoice choice;
    choice.set = CharacterSet::Utf8;
    // A Latin-1 byte in a UTF-8 file is read as Windows-1252.
    DecodedText decoded = DecodeToUtf8("ab\nJos\xE9\n", choice);
    EXPECT_EQ(decoded.utf8, "ab\nJos\xC3\xA9\n");
    EXPECT_EQ(decoded.guessed, std::vector<std::size_t>{6});

    choice.set = CharacterSet::Ascii;
    decoded = DecodeToUtf8("x\xE9", choice);
    EXPECT_EQ(decoded.utf8, "x\xC3\xA9");
    EXPECT_EQ(decoded.guessed, std::vector<std::size_t>{1});

    // An odd byte at the end of UTF-16 is not lost silently.
    choice.set = CharacterSet::Utf16LE;
    decoded = DecodeToUtf8(std::string("A\0B", 3), choice);
    EXPECT_EQ(decoded.utf8, "A\xEF\xBF\xBD");
    EXPECT_EQ(decoded.guessed.size(), 1u);
}

// Text that is UTF-8 already is taken as it stands, less its byte-order
// mark; the same bytes with one byte above ASCII are decoded.
TEST(CharacterSets, TextThatIsUtf8AlreadyLosesOnlyItsByteOrderMark) {
    struct Case {
        CharacterSet set;
        std::size_t skip;
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {CharacterSet::Utf8, 3, "\xEF\xBB\xBF" "0 HEAD\n1 NAME Jos\xC3\xA9\n", "0 HEAD\n1 NAME Jos\xC3\xA9\n"},
        {CharacterSet::Utf8, 0, std::string("0 A\0B\r\n", 7), std::string("0 A\0B\r\n", 7)},
        {CharacterSet::Ansel, 0, "1 NAME Jose\n", "1 NAME Jose\n"},
        {CharacterSet::Ansel, 0, "1 NAME Jos\xE2" "e\n", "1 NAME Jose\xCC\x81\n"},
        {CharacterSet::Ascii, 0, "1 NAME Jose\n", "1 NAME Jose\n"},
        {CharacterSet::Windows1252, 0, "1 NAME Jose\n", "1 NAME Jose\n"},
        {CharacterSet::Windows1252, 0, "1 NAME Jos\xE9\n", "1 NAME Jos\xC3\xA9\n"},
        {CharacterSet::Ibm437, 0, "1 NAME Jos\x82\n", "1 NAME Jos\xC3\xA9\n"},
    };
    for (const Case& c : cases) {
        CharacterSetChoice choice;
        choice.set = c.set;
        choice.skip = c.skip;
        const DecodedText decoded = DecodeToUtf8(c.bytes, choice);
        EXPECT_EQ(decoded.utf8, c.utf8) << CharacterSetName(c.set) << " " << c.bytes;
        EXPECT_TRUE(decoded.guessed.empty()) << CharacterSetName(c.set) << " " << c.bytes;
    }
}

TEST(CharacterSets, AnAnselMarkBeforeALineEndStaysOnItsLine) {
    CharacterSetChoice choice;
    choice.set = CharacterSet::Ansel;
    const DecodedText decoded = DecodeToUtf8("1 NAME x\xE2\n2 DATE 1900\n", choice);
    EXPECT_EQ(decoded.utf8, "1 NAME x\xCC\x81\n2 DATE 1900\n");
}

}  // namespace
