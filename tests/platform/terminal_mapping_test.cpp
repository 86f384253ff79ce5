/*
 * Tests the functions that fit a PC text screen onto a terminal. The functions covered turn PC
 * colour numbers into terminal colour numbers and choose a colour depth from the terminal's colour
 * and pair counts and NO_COLOR. They also turn an attribute byte into a pair number with three
 * flags, centre the 80 by 25 page, and build the resize request and the too-small message. Each
 * test compares the function's result with expected values, case by case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/terminal_mapping.h"

using namespace kw;

TEST(TerminalMapping, PcColoursSwapRedAndBlue) {
    // PC: black blue green cyan red magenta brown grey, then the bright ones.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(TerminalMapping, ColourDepthFollowsTheTerminalAndNoColor) {
    struct Case {
        const char* what;
        bool hasColours;
        int colours;
        int pairs;
        std::optional<std::string_view> noColour;
        ColourDepth expected;
    };
    // Sixteen needs pair number 256 to exist, so 16 colours with 256 pairs (0 to 255) drop to
    // Eight; Eight needs 64 pairs, so 63 drops to Mono; a non-empty NO_COLOR forces Mono, but an
    // empty one is ignored.
    const Case cases[] = {
        {"256 colours", true, 256, 65536, std::nullopt, ColourDepth::Sixteen},
        {"16 colours, 257 pairs", true, 16, 257, std::nullopt, ColourDepth::Sixteen},
        {"16 colours but 256 pairs: pair 256 is missing", true, 16, 256, std::nullopt, ColourDepth::Eight},
        {"8 colours, 64 pairs", true, 8, 64, std::nullopt, ColourDepth::Eight},
        {"8 colours, too few pairs", true, 8, 63, std::nullopt, ColourDepth::Mono},
        {"no colours", false, 0, 0, std::nullopt, ColourDepth::Mono},
        {"NO_COLOR set", true, 256, 65536, std::string_view("1"), ColourDepth::Mono},
        {"NO_COLOR empty is ignored", true, 256, 65536, std::string_view(""), ColourDepth::Sixteen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseColourDepth(c.hasColours, c.colours, c.pairs, c.noColour), c.expected) << c.what;
}

TEST(TerminalMapping, ColourAttributes) {
    struct Case {
        std::uint8_t attribute;
        ColourDepth depth;
        CellStyle expected;
    };
    // At Sixteen the pair is 1 + fg + 16 * bg in terminal colours, so 0x1F gives 1 + 15 + 64 = 80.
    // The 0x80 bit sets the third flag, so 0x8E is fg 14 (terminal 11) on black with blink. At
    // Eight the pair is fg + 8 * bg from the low three bits, and brightness goes to the second
    // flag: 0x1E is brown 3 on blue 4, which gives pair 35.
    const Case cases[] = {
        // White on blue: terminal white 15 on terminal blue 4.
        {0x1F, ColourDepth::Sixteen, {1 + 15 + 16 * 4, false, false, false}},
        // Red on grey: red is terminal 1.
        {0x74, ColourDepth::Sixteen, {1 + 1 + 16 * 7, false, false, false}},
        {0x8E, ColourDepth::Sixteen, {1 + 11 + 16 * 0, false, true, false}},
        // Eight colours: yellow is bold brown.
        {0x1E, ColourDepth::Eight, {3 + 8 * 4, true, false, false}},
        {0x00, ColourDepth::Eight, {0, false, false, false}},
        {0x77, ColourDepth::Eight, {7 + 8 * 7, false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(CellStyleOf(c.attribute, c.depth), c.expected) << int(c.attribute);
}

TEST(TerminalMapping, EveryColourCombinationHasItsOwnPair) {
    for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
        const int fgCount = 16;
        const int fgDistinct = depth == ColourDepth::Sixteen ? 16 : 8;
        // These bounds match ChooseColourDepth's needs: at Sixteen, pair 256 must exist, and at
        // Eight, 63 is the highest of 64 pairs.
        const int maxPair = depth == ColourDepth::Sixteen ? 256 : 63;
        std::set<int> pairs;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgCount; ++fg) {
                const int pair = CellStyleOf(static_cast<std::uint8_t>(bg * 16 + fg), depth).pair;
                EXPECT_GE(pair, 0);
                EXPECT_LE(pair, maxPair);
                pairs.insert(pair);
            }
        // At Eight a bright foreground shares its dark colour's pair, because brightness goes to
        // the second flag, so only 64 pairs are distinct; at Sixteen all 128 are distinct.
        EXPECT_EQ(static_cast<int>(pairs.size()), 8 * fgDistinct);
    }
}

TEST(TerminalMapping, MonochromeAttributes) {
    struct Case {
        std::uint8_t attribute;
        CellStyle expected;
    };
    // Mono always uses pair 0: the 0x08 bit gives the second flag, 0x80 gives the third, and the
    // fourth (reverse) is set only when the background is grey 7, as in 0x70 and 0xF0.
    const Case cases[] = {
        {0x07, {0, false, false, false}},
        {0x0F, {0, true, false, false}},
        {0x70, {0, false, false, true}},
        {0x7F, {0, true, false, true}},
        {0x17, {0, false, false, false}},  // only a grey background is reverse video
        {0x3F, {0, true, false, false}},
        {0x87, {0, false, true, false}},
        {0xF0, {0, false, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(CellStyleOf(c.attribute, ColourDepth::Mono), c.expected) << int(c.attribute);
}

// The origin is ((rows - 25) / 2, (columns - 80) / 2) with integer division, so 50 x 200 gives
// (12, 60); fewer than 25 rows or 80 columns gives no origin.
TEST(TerminalMapping, PageIsCentredOrDoesNotFit) {
    EXPECT_EQ(PageOrigin(25, 80), (ScreenOrigin{0, 0}));
    EXPECT_EQ(PageOrigin(26, 81), (ScreenOrigin{0, 0}));
    EXPECT_EQ(PageOrigin(27, 82), (ScreenOrigin{1, 1}));
    EXPECT_EQ(PageOrigin(50, 200), (ScreenOrigin{12, 60}));
    EXPECT_FALSE(PageOrigin(24, 80).has_value());
    EXPECT_FALSE(PageOrigin(25, 79).has_value());
    EXPECT_FALSE(PageOrigin(0, 0).has_value());
}

TEST(TerminalMapping, ATooSmallTerminalIsAskedToGrowToThePage) {
    struct Case {
        int rows, columns;
        std::string request;
    };
    // The request is the escape sequence ESC [ 8 ; rows ; columns t. Each side is raised to 25
    // rows or 80 columns and a larger side is kept, so 50 x 40 asks for 50 x 80.
    const Case cases[] = {
        {24, 80, "\x1b[8;25;80t"},     // the usual default window
        {24, 132, "\x1b[8;25;132t"},   // a wide side stays as it is
        {50, 40, "\x1b[8;50;80t"},
        {0, 0, "\x1b[8;25;80t"},
    };
    for (const Case& c : cases) EXPECT_EQ(GrowRequest(c.rows, c.columns), c.request) << c.rows << " x " << c.columns;
}

// The third line gives the needed size and then the current size as columns x rows; each line
// stays within 40 characters, and the tmux flag adds a zoom hint as the last line.
TEST(TerminalMapping, TheTooSmallMessageNamesTheSizesAndHowToResize) {
    const std::vector<std::string> plain = TooSmallMessage(24, 80, false);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain[0], "This window is too small.");
    EXPECT_EQ(plain[2], "80 columns by 25 rows (now 80 x 24):");
    EXPECT_EQ(plain[3], "drag a corner of the window, or set");
    for (const std::string& line : plain) EXPECT_LE(line.size(), 40u) << line;  // fits a narrow window
    const std::vector<std::string> inTmux = TooSmallMessage(20, 60, true);
    EXPECT_EQ(inTmux[2], "80 columns by 25 rows (now 60 x 20):");
    EXPECT_EQ(inTmux.back(), "In tmux, Ctrl-B z zooms this pane.");
}
