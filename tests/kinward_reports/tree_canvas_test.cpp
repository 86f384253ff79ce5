// The tree chart's canvas: connectors, pages with their overflow, and the
// sideways graphics form of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinward/reports/sideways_patterns.h"
#include "kinward/reports/tree_canvas.h"

namespace {

using kw::LineChars;
using kw::TreeCanvas;

// Readable stand-ins for the line characters.
const LineChars kAscii{'|', '-', 'L', '+', 'T'};

TreeCanvas drawn(const std::vector<std::string>& lines, int pageLines = 66) {
    TreeCanvas canvas(pageLines);
    for (const auto& text : lines) canvas.put(canvas.startLine(), 1, text);
    return canvas;
}

std::string trimmed(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

TEST(TreeCanvas, ConnectorsJoinParentsToChildren) {
    // Connectors in columns 6 and 14, as a chart with W = 8 and a = 2 draws them.
    const std::vector<int> columns{6, 14};
    TreeCanvas canvas = drawn({
        "ROOT-----ANN----BOB",
        "     |  m. Carl",  // a spouse line: the vertical passes, nothing joins
        "     |--DAN",
        "     |       |--EVE",
        "     |--FAY",
        "        m. Gil",
    });
    canvas.prepareLines(columns, kAscii, true);
    const std::vector<std::string> want{
        "ROOT-T---ANN----BOB",
        "     |  m. Carl",
        "     +--DAN",
        "     |       L--EVE",
        "     L--FAY",
        "        m. Gil",
    };
    for (int k = 1; k <= canvas.used(); ++k) EXPECT_EQ(trimmed(canvas.line(k)), want[static_cast<std::size_t>(k - 1)]);
}

TEST(TreeCanvas, LastLineWaitsForTheLineBelowUnlessTheChartEnds) {
    const std::vector<int> columns{6};
    for (bool final : {false, true}) {
        TreeCanvas canvas = drawn({"ROOT-----ANN", "     |--BOB"});
        canvas.prepareLines(columns, kAscii, final);
        EXPECT_EQ(trimmed(canvas.line(1)), "ROOT-T---ANN");
        EXPECT_EQ(trimmed(canvas.line(2)), final ? "     L--BOB" : "     |--BOB");
    }
}

TEST(TreeCanvas, PreparingTwiceChangesNothingMore) {
    // Lines carried to the next page are prepared again there.
    const std::vector<int> columns{6};
    TreeCanvas canvas = drawn({"ROOT-----ANN", "     |--BOB", "     |--CY", "        m. Di"});
    canvas.prepareLines(columns, kAscii, false);
    canvas.prepareLines(columns, kAscii, true);
    EXPECT_EQ(trimmed(canvas.line(1)), "ROOT-T---ANN");
    EXPECT_EQ(trimmed(canvas.line(2)), "     +--BOB");
    EXPECT_EQ(trimmed(canvas.line(3)), "     L--CY");
}

TEST(TreeCanvas, OverflowMovesToTheNextPage) {
    TreeCanvas canvas = drawn({"one", "two", "three", "four", "five"}, 3);
    EXPECT_TRUE(canvas.overfull());
    const auto page = canvas.takePage();
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(trimmed(page[2]), "three");
    ASSERT_EQ(canvas.used(), 2);
    EXPECT_EQ(trimmed(canvas.line(1)), "four");
    EXPECT_FALSE(canvas.overfull());
    EXPECT_EQ(canvas.line(1).size(), static_cast<std::size_t>(TreeCanvas::kWidth));
}

TEST(TreeCanvas, TextPastTheLastColumnIsCut) {
    TreeCanvas canvas(66);
    const int line = canvas.startLine();
    canvas.put(line, TreeCanvas::kWidth - 1, "XYZ");
    EXPECT_EQ(canvas.line(line).size(), static_cast<std::size_t>(TreeCanvas::kWidth));
    EXPECT_EQ(canvas.line(line).substr(TreeCanvas::kWidth - 2), "XY");
    EXPECT_EQ(canvas.at(line + 1, 1), ' ');
}

// --- The stored patterns ---

std::vector<std::uint8_t> pattern(int k) {
    auto all = kw::StoredSidewaysPatterns();
    return {all.begin() + k * 11, all.begin() + k * 11 + 11};
}

TEST(SidewaysPatterns, RowsRunFromTheBottomAndTheLeftDotIsTheTopPin) {
    ASSERT_EQ(kw::StoredSidewaysPatterns().size(), 1628u);
    // "A": its crossbar on the fourth row above the baseline, apex on top.
    EXPECT_EQ(pattern('A' - 32), (std::vector<std::uint8_t>{0, 0, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x38, 0, 0}));
    EXPECT_EQ(pattern(0), std::vector<std::uint8_t>(11, 0));
    // Horizontal (137): one full row in the middle; vertical (138): one dot
    // in column 3 on every row, so it meets the cells above and below.
    std::vector<std::uint8_t> horizontal(11, 0);
    horizontal[5] = 0xFF;
    EXPECT_EQ(pattern(137), horizontal);
    EXPECT_EQ(pattern(138), std::vector<std::uint8_t>(11, 0x10));
    // The corner (139) reaches up but not down.
    EXPECT_EQ(pattern(139).front(), 0);
    EXPECT_EQ(pattern(139).back(), 0x10);
}

TEST(SidewaysPatterns, EveryCharacterOfTheChartHasInk) {
    for (int k = 1; k < kw::kSidewaysPatterns; ++k) {
        const auto p = pattern(k);
        EXPECT_NE(p, std::vector<std::uint8_t>(11, 0)) << "pattern " << k;
    }
}

// --- A page printed sideways ---

std::string bytesOf(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }
std::string times(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

TEST(SidewaysPage, EachColumnIsOneGraphicsLineFromTheLastChartLineUp) {
    const std::string horizontal(1, static_cast<char>(196));
    const std::string vertical(1, static_cast<char>(179));
    const std::vector<std::string> page{"A" + horizontal, " " + vertical};
    const std::string got = kw::SidewaysPage(page, 3, kw::StoredSidewaysPatterns(), LineChars::standard(), 18);

    const std::string graphics = std::string("\x1bL") + char(28) + char(0);  // 2 lines x 14 bytes
    const std::string margin = times(60, ' ');
    std::string want = std::string("\x1b" "3") + char(18);
    // Column 1: the blank of line 2, then "A" of line 1, each spaced by zeros.
    want += margin + graphics + bytesOf(pattern(0)) + times(3, '\0') + bytesOf(pattern(33)) + times(3, '\0') + "\r\n";
    // Column 2: the vertical repeats its top row into the gap above it; the
    // horizontal's top row is empty.
    want += margin + graphics + bytesOf(pattern(138)) + times(3, '\x10') + bytesOf(pattern(137)) + times(3, '\0') +
            "\r\n";
    // Column 3 is blank: only the line end.
    want += "\r\n";
    want += std::string("\r\n\x1b" "2\r\f");
    EXPECT_EQ(got, want);
}

TEST(SidewaysPage, OptionLineCharactersUseTheLinePatterns) {
    // With "|" as the vertical character it prints as a line and joins;
    // a code above 168 that is no line character prints blank.
    const LineChars printed{'|', 196, 192, 195, 194};
    const std::vector<std::string> page{std::string("|") + char(200)};
    const std::string got = kw::SidewaysPage(page, 2, kw::StoredSidewaysPatterns(), printed, 24);
    const std::string graphics = std::string("\x1bL") + char(14) + char(0);
    const std::string margin = times(61, ' ');
    std::string want = std::string("\x1b" "3") + char(24);
    want += margin + graphics + bytesOf(pattern(138)) + times(3, '\x10') + "\r\n";
    want += margin + graphics + bytesOf(pattern(0)) + times(3, '\0') + "\r\n";
    want += std::string("\r\n\x1b" "2\r\f");
    EXPECT_EQ(got, want);
}

TEST(SidewaysPage, AFullPageHasNoMarginAndATwoByteCount) {
    const std::vector<std::string> page(66, "X");
    const std::string got = kw::SidewaysPage(page, 1, kw::StoredSidewaysPatterns(), LineChars::standard(), 18);
    // 66 x 14 = 924 = 3 x 256 + 156.
    EXPECT_EQ(got.substr(3, 4), std::string("\x1bL") + char(156) + char(3));
    EXPECT_EQ(got.size(), 3u + 4u + 924u + 2u + 6u);
}

}  // namespace
