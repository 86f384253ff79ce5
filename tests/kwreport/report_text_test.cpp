#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwreport/report_text.h"

using namespace kw;

TEST(ParagraphBuffer, BuildsRunningTextByPositions) {
    ParagraphBuffer b(200);
    b.write("1.");
    b.oneBlank();
    b.write("John Smith");
    b.oneBlank();
    b.writeWord("b.", 3);
    b.item("04-MAY-1801");
    b.item("");  // a blank item adds nothing, not even its comma
    b.item("Boston");
    b.writeWord("(2)", 4);
    b.item("1870");
    EXPECT_EQ(b.text(), "1. John Smith b. 04-MAY-1801, Boston, (2) 1870,");
    EXPECT_EQ(b.position(), 49);
    EXPECT_TRUE(b.commaToPeriod());
    EXPECT_FALSE(b.commaToPeriod());
    EXPECT_EQ(b.text(), "1. John Smith b. 04-MAY-1801, Boston, (2) 1870.");
}

TEST(ParagraphBuffer, TextPastTheEndIsLostButThePositionRunsOn) {
    ParagraphBuffer b(10);
    b.write("abcdefgh");
    b.write("ijklmn");
    EXPECT_EQ(b.text(), "abcdefghij");
    EXPECT_EQ(b.position(), 15);
    EXPECT_EQ(b.at(11), ' ');
    b.clear();
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(b.position(), 1);
}

TEST(WordWrap, BreaksAtTheLastBlankThatKeepsTwentyOneCharacters) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::string sample =
        "1. John Smith b. 04-MAY-1801, Boston, m. 03-FEB-1825, in Salem, Mary Jones, b. 1805, "
        "(daughter of Peter Jones and Ann Lee) d. 1870.  John died 1880, Boston.";
    const Case cases[] = {
        {sample, 60,
         {"1. John Smith b. 04-MAY-1801, Boston, m. 03-FEB-1825, in",
          "Salem, Mary Jones, b. 1805, (daughter of Peter Jones and Ann",
          "Lee) d. 1870.  John died 1880, Boston."}},
        // Short enough: whole, trailing blanks dropped.
        {"short text   ", 20, {"short text"}},
        {"exactly twenty chars", 20, {"exactly twenty chars"}},
        // The character after the width is a blank: a full line.
        {"aaaaa bbbbb ccccc ddd eeeee", 21, {"aaaaa bbbbb ccccc ddd", "eeeee"}},
        // No blank at 21 characters or more: a hard break, and the next line
        // starts right after it.
        {"aaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 25,
         {"aaaaaaaaaa bbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbbbbbbb", "bb"}},
        // Two blanks at a break: only one is dropped.
        {"aaaaaaaaaaaaaaaaaaaaaaaa.  John died", 25, {"aaaaaaaaaaaaaaaaaaaaaaaa.", " John died"}},
        // Narrower than the shortest break: always hard.
        {"ab cd ef gh", 4, {"ab c", "d ef", "gh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordWrap(c.text, c.width), c.lines);
    }
}

TEST(ReportNumbers, HalvesGoToTheEvenNeighbour) {
    const std::pair<int, int> halves[] = {{75, 38}, {73, 36}, {43, 22}, {60, 30}, {1, 0}, {3, 2}, {0, 0}, {-1, 0}, {-3, -2}};
    for (auto [n, expected] : halves) EXPECT_EQ(HalfRounded(n), expected) << n;
    const std::pair<const char*, int> answers[] = {
        {"5 ", 5}, {"  57  ", 57}, {"12.5", 12}, {"13.5", 14}, {"13.6", 14}, {"7x", 7},
        {"abc", 0}, {"", 0}, {"-3", -3}, {"1 2", 12}, {"9999", 9999}, {"123456", 123456},
    };
    for (auto [text, expected] : answers) EXPECT_EQ(AnswerNumber(text), expected) << text;
}
