// Drawing images: palettes, monochrome, skip, shadow, clipping to the
// rectangle, the off-screen page and its transitions, save and restore.
#include <gtest/gtest.h>

#include "common/console/display.h"
#include "platform/headless_console.h"

using namespace kw;

namespace {

// A small image with a palette: colour indices 1, 3, 5 and 13 in a row.
ScreenImage paletteImage() {
    // Positions are 1-based: at row 2, column 3 the four cells cover columns 3 to 6.
    ScreenImage image;
    image.row = 2;
    image.column = 3;
    image.width = 4;
    image.height = 1;
    Palette own;
    // Palette index i is stored at own[i - 1], so indices 1, 3, 5 and 13 land in own[0], own[2],
    // own[4] and own[12]; every other entry is 0x0E.
    own.fill(0x0E);
    own[0] = 0x1A;
    own[2] = 0x2B;
    own[4] = 0x3C;
    own[12] = 0x4D;
    image.palette = own;
    image.chars = {'a', 'b', 'c', 'd'};
    image.attrs = {1, 3, 5, 13};
    return image;
}

// Every cell different from a blank page and from each other's neighbours.
Page patterned(std::uint8_t seed) {
    // A cell's letter is 'A' + (7r + c + seed) mod 26, so row neighbours differ by one letter, and
    // its attribute is 0x10 + seed. Seeds 4 and 9 differ in every cell: letters five apart and
    // attributes 0x14 and 0x19.
    Page p;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            p.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r * 7 + c + seed) % 26),
                              static_cast<std::uint8_t>(0x10 + seed)};
    return p;
}

// Keeps a copy of the visible page at every present().
class RecordingConsole : public HeadlessConsole {
public:
    void present() override {
        // The base present runs first, so the copy is the page as presented.
        HeadlessConsole::present();
        shown.push_back(page());
    }
    std::vector<Page> shown;
};

int cellsDiffering(const Page& a, const Page& b) {
    int n = 0;
    // Compares by index over both cell arrays, so both must be full pages.
    for (std::size_t i = 0; i < a.cells().size(); ++i) n += a.cells()[i] != b.cells()[i];
    return n;
}

}  // namespace

TEST(ProgramPalette, BuiltFromTheThreeUserColours) {
    struct Case {
        int form, background, data;
        std::array<std::pair<int, std::uint8_t>, 6> entries;  // index, attribute
    };
    // Each entry pairs a 1-based palette index with an attribute, background in the high nibble:
    // in the first case index 1 is 0x13, background 1 with form colour 3.
    const Case cases[] = {
        {3, 1, 7, {{{1, 0x13}, {2, 0x31}, {3, 0x70}, {5, 0x17}, {6, 0x71}, {13, 0x74}}}},
        // Background 0: the highlighted letter is black on grey.
        {7, 0, 15, {{{1, 0x07}, {2, 0x70}, {3, 0x70}, {5, 0x0F}, {6, 0x70}, {13, 0x70}}}},
        // A background of 8 or more loses 8 as a background; a bright colour
        // as a background loses its intensity too.
        {14, 9, 15, {{{1, 0x1E}, {2, 0x69}, {3, 0x70}, {5, 0x1F}, {6, 0x79}, {13, 0x74}}}},
        // A data colour of 16 to 31 blinks.
        {3, 1, 20, {{{1, 0x13}, {2, 0x31}, {3, 0x70}, {5, 0x94}, {6, 0x41}, {13, 0x74}}}},
    };
    for (const auto& c : cases) {
        Palette p = ProgramPalette(c.form, c.background, c.data);
        for (auto [index, expected] : c.entries)
            EXPECT_EQ(p[static_cast<std::size_t>(index - 1)], expected)
                << "colours " << c.form << " " << c.background << " " << c.data << ", index " << index;
        // Indices not built from the three colours hold 0x07.
        for (int index : {4, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20})
            EXPECT_EQ(p[static_cast<std::size_t>(index - 1)], 0x07) << "index " << index;
    }
}

TEST(Display, PaletteImageUsesItsOwnPaletteUntilTheProgramPaletteIsInForce) {
    HeadlessConsole console;
    Display display(console);
    const ScreenImage image = paletteImage();
    // Installing the program palette does not yet put it in force.
    display.installProgramPalette(14, 1, 10);

    display.drawImage(image);
    EXPECT_EQ(console.page().text(2, 3, 4), "abcd");
    EXPECT_EQ(console.page().at(2, 3).attr, 0x1A);
    EXPECT_EQ(console.page().at(2, 4).attr, 0x2B);
    EXPECT_EQ(console.page().at(2, 5).attr, 0x3C);
    EXPECT_EQ(console.page().at(2, 6).attr, 0x4D);

    // Now the same indices 1, 3, 5 and 13 take the entries ProgramPalette(14, 1, 10) builds.
    display.useProgramPalette(true);
    display.drawImage(image);
    EXPECT_EQ(console.page().at(2, 3).attr, 0x1E);
    EXPECT_EQ(console.page().at(2, 4).attr, 0x70);
    EXPECT_EQ(console.page().at(2, 5).attr, 0x1A);
    EXPECT_EQ(console.page().at(2, 6).attr, 0x74);

    // Back to the images' own palettes (the closing screen).
    display.useProgramPalette(false);
    display.drawImage(image);
    EXPECT_EQ(console.page().at(2, 3).attr, 0x1A);
}

TEST(Display, ImageWithoutPaletteKeepsItsColoursUnderTheProgramPalette) {
    HeadlessConsole console;
    Display display(console);
    ScreenImage image = paletteImage();
    image.palette.reset();
    // 0x01 and 0x05 are also program-palette indices, yet they are drawn as plain attributes
    // because the image has no palette.
    image.attrs = {0x01, 0x1F, 0x05, 0x8E};  // plain attributes, some also valid indices
    display.installProgramPalette(14, 1, 10);
    display.useProgramPalette(true);
    display.drawImage(image);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(console.page().at(2, 3 + i).attr, image.attrs[static_cast<std::size_t>(i)]);
}

TEST(Display, MonochromeKeepsReverseVideoAndTurnsTheRestWhiteOnBlack) {
    struct Case {
        std::uint8_t colour, mono;
    };
    const Case cases[] = {
        {0x70, 0x70},  // black on light grey: reverse video
        {0x74, 0x70},  // red on light grey: still reverse video
        {0xF4, 0xF0},  // blinking, grey background
        {0x13, 0x07},  // cyan on blue
        {0x1E, 0x0F},  // yellow on blue: intensity kept
        {0x9C, 0x8F},  // blinking light red on blue: blink and intensity kept
        {0x00, 0x07},
        {0x07, 0x07},
    };
    // A grey background keeps 0x70 and blink; any other becomes 0x07, keeping blink and intensity,
    // so 0x9C gives 0x80 + 0x08 + 0x07 = 0x8F.
    for (const auto& c : cases) EXPECT_EQ(MonochromeAttribute(c.colour), c.mono) << int(c.colour);

    // The display maps after the palette, and takes its default from the console.
    HeadlessConsole mono({}, true);
    Display display(mono);
    display.drawImage(paletteImage());
    EXPECT_EQ(mono.page().at(2, 3).attr, 0x0F);  // own 0x1A
    EXPECT_EQ(mono.page().at(2, 4).attr, 0x0F);  // own 0x2B: green background is not grey
    // setMonochrome(false) overrides the console's default.
    display.setMonochrome(false);
    display.drawImage(paletteImage());
    EXPECT_EQ(mono.page().at(2, 3).attr, 0x1A);
}

TEST(Display, SkipFlagSkipsExactlyOneDraw) {
    HeadlessConsole console;
    Display display(console);
    const Page blank = console.page();
    display.skipNextImage();
    // The skipped draw still records its rectangle: top 5, left 10, bottom 5, right 10 + 4 - 1 =
    // 13.
    display.drawImage(paletteImage(), 5, 10);
    EXPECT_EQ(console.page(), blank);
    EXPECT_EQ(display.lastRect(), (Display::Rect{5, 10, 5, 13})) << "the rectangle is still remembered";

    // The flag is spent after one draw, so this draw and the next reach the page.
    display.drawImage(paletteImage(), 5, 10);
    EXPECT_EQ(console.page().text(5, 10, 4), "abcd");
    display.drawImage(ImageId::Title);
    EXPECT_NE(console.page().rowText(11).find("Kinward"), std::string::npos);
}

TEST(Display, CharacterChartAtColumn47LeavesTheRestOfThePageUntouched) {
    HeadlessConsole console;
    Display display(console);
    console.page() = patterned(1);
    const Page before = console.page();
    // Decoded separately to get the expected characters and palette indices.
    const ScreenImage chart = ScreenImage::decode(storedImage(ImageId::CharacterChart));

    display.drawImage(ImageId::CharacterChart, 1, 47);
    // The chart is 23 rows by 29 columns, so at column 47 it spans columns 47 to 75.
    EXPECT_EQ(display.lastRect(), (Display::Rect{1, 47, 23, 75}));
    const Palette own = *chart.palette;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const bool inside = r <= 23 && c >= 47 && c <= 75;
            const Cell& cell = console.page().at(r, c);
            if (!inside) {
                EXPECT_EQ(cell, before.at(r, c)) << r << "," << c;
                continue;
            }
            // Row-major index into the 29-column image: cell (2, 48) is (2 - 1) x 29 + 1 = 30.
            const auto i = static_cast<std::size_t>((r - 1) * 29 + (c - 47));
            EXPECT_EQ(cell.ch, chart.chars[i]) << r << "," << c;
            // Image attributes are 1-based palette indices, hence the - 1.
            EXPECT_EQ(cell.attr, own[static_cast<std::size_t>(chart.attrs[i] - 1)]) << r << "," << c;
        }
    }
}

TEST(Display, DefaultPositionComesFromTheImage) {
    HeadlessConsole console;
    Display display(console);
    display.drawImage(ImageId::CharacterChart);
    // The chart's own position is row 1, column 3, so the same 23 by 29 block ends at column 31.
    EXPECT_EQ(display.lastRect(), (Display::Rect{1, 3, 23, 31}));
    EXPECT_EQ(console.page().text(23, 4, 27), "Hold Alt, type on numberpad");
}

TEST(Display, ShadowRecoloursRightAndBelowOnlyWhenItFits) {
    const std::uint8_t shadow = 0x08;
    for (int width : {1, 2}) {
        HeadlessConsole console;
        Display display(console);
        console.page() = patterned(2);
        const Page before = console.page();
        // The shadow colour replaces only attributes; its width sets how far it reaches right and
        // where it starts along the bottom.
        display.shadowOn(shadow, width);
        display.drawImage(ImageId::CharacterChart, 1, 47);  // right edge 75, bottom 23
        const Page& page = console.page();
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (r <= 23 && c >= 47 && c <= 75) continue;
                // The shadow is offset by its width: a strip right of column 75 for rows 1 to 23,
                // and row 24 from column 47 + width to 75 + width, so width 2 leaves columns 47
                // and 48 of row 24 alone.
                const bool right = r <= 23 && c > 75 && c <= 75 + width;
                const bool below = r == 24 && c >= 47 + width && c <= 75 + width;
                EXPECT_EQ(page.at(r, c).ch, before.at(r, c).ch) << "characters stay, " << r << "," << c;
                EXPECT_EQ(page.at(r, c).attr, right || below ? shadow : before.at(r, c).attr)
                    << "width " << width << ", " << r << "," << c;
            }
        }
    }

    // No room: the bottom row is the last row, or the right edge + 2 passes column 80.
    for (auto [row, col] : {std::pair{3, 47}, {1, 51}}) {
        HeadlessConsole console;
        Display display(console);
        console.page() = patterned(3);
        const Page before = console.page();
        display.shadowOn(shadow, 1);
        display.drawImage(ImageId::CharacterChart, row, col);
        const auto rect = display.lastRect();
        // Only cells outside the rectangle are checked, since the image may cover anything inside.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (r < rect.top || r > rect.bottom || c < rect.left || c > rect.right) {
                    EXPECT_EQ(console.page().at(r, c), before.at(r, c)) << "at " << row << "," << col;
                }
    }

    HeadlessConsole console;
    Display display(console);
    display.shadowOn(shadow, 2);
    display.shadowOff();
    display.drawImage(ImageId::CharacterChart, 1, 47);
    // Column 76 would be shadow; after shadowOff it keeps the blank page's attribute.
    EXPECT_EQ(console.page().at(5, 76).attr, kGreyOnBlack);
}

TEST(Display, OffscreenDrawingLeavesTheVisiblePageAlone) {
    HeadlessConsole console;
    Display display(console);
    const Page blank = console.page();
    display.drawOffscreen(true);
    // target() is the page drawImage writes to.
    EXPECT_EQ(&display.target(), &display.offscreen());
    display.drawImage(ImageId::Title);
    EXPECT_EQ(console.page(), blank);
    EXPECT_NE(display.offscreen().rowText(11).find("Kinward"), std::string::npos);
    display.drawOffscreen(false);
    EXPECT_EQ(&display.target(), &console.page());
}

TEST(Display, EveryTransitionEndsWithTheVisiblePageEqualToTheOffscreenPage) {
    using T = Display::Transition;
    struct Case {
        T transition;
        int speed;
        const char* name;
    };
    for (auto [t, speed, name] : {Case{T::ExplodingBox, 240, "exploding box"}, Case{T::CurtainOpening, 330, "curtain"},
                                  Case{T::ClosingCurtains, 200, "closing curtains"}, Case{T::Dissolve, 170, "dissolve"}}) {
        RecordingConsole console;
        Display display(console);
        console.page() = patterned(4);
        // Patterns 4 and 9 differ in every cell, so any cell copied early shows in a recorded
        // step.
        display.offscreen() = patterned(9);  // differs from the visible page in every cell
        ASSERT_EQ(cellsDiffering(console.page(), display.offscreen()), kRows * kColumns);

        display.transition(t, speed);
        EXPECT_EQ(console.page(), display.offscreen()) << name;
        // At least ten presents show the change comes in steps.
        ASSERT_GE(console.shown.size(), 10u) << name << " should show several steps";
        EXPECT_EQ(console.shown.back(), display.offscreen()) << name << ": the last step is shown";
        // The first presented step must still differ from the target, or the whole page came at
        // once.
        EXPECT_GT(cellsDiffering(console.shown.front(), display.offscreen()), 0) << name << " copied all at once";
        // Visible but brief.
        EXPECT_GE(console.clockMs(), 100) << name;
        EXPECT_LE(console.clockMs(), 700) << name;
    }
}

TEST(Display, TransitionFirstStepsHaveTheirShapes) {
    using T = Display::Transition;
    const Page before = patterned(4);
    const Page target = patterned(9);
    auto firstStep = [&](T t) {
        RecordingConsole console;
        Display display(console);
        console.page() = before;
        display.offscreen() = target;
        display.transition(t, 100);
        // Every presented page, the first being the first step.
        return console.shown;
    };

    // Exploding box: a 2-row rectangle in the middle, then growing.
    auto box = firstStep(T::ExplodingBox);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            // The first box is rows 12 and 13, columns 40 and 41, the middle of the 25 by 80 page.
            const bool inRect = (r == 12 || r == 13) && (c == 40 || c == 41);
            EXPECT_EQ(box[0].at(r, c), inRect ? target.at(r, c) : before.at(r, c)) << r << "," << c;
        }
    // By the second step the box reaches row 11, column 36, but not row 10.
    EXPECT_EQ(box[1].at(11, 36), target.at(11, 36));
    EXPECT_EQ(box[1].at(10, 36), before.at(10, 36));

    // Curtain opening: the old halves move out one column; the new page shows between.
    auto curtain = firstStep(T::CurtainOpening);
    // Forty steps, each half moving one column per step, clear all 80 columns.
    ASSERT_EQ(curtain.size(), 40u);
    for (int r = 1; r <= kRows; ++r) {
        // After one step each old half has moved one column outward: column 1 shows old column 2,
        // column 80 old column 79, and columns 40 and 41 show the new page.
        EXPECT_EQ(curtain[0].at(r, 1), before.at(r, 2));
        EXPECT_EQ(curtain[0].at(r, 39), before.at(r, 40));
        EXPECT_EQ(curtain[0].at(r, 40), target.at(r, 40));
        EXPECT_EQ(curtain[0].at(r, 41), target.at(r, 41));
        EXPECT_EQ(curtain[0].at(r, 42), before.at(r, 41));
        EXPECT_EQ(curtain[0].at(r, 80), before.at(r, 79));
    }

    // Closing curtains: the new halves slide in from the edges.
    auto closing = firstStep(T::ClosingCurtains);
    ASSERT_EQ(closing.size(), 40u);
    for (int r = 1; r <= kRows; ++r) {
        // The new left half enters inner column first: column 1 shows new column 40 in step one,
        // then new column 39 in step two while column 2 shows new column 40.
        EXPECT_EQ(closing[0].at(r, 1), target.at(r, 40));
        EXPECT_EQ(closing[0].at(r, 80), target.at(r, 41));
        EXPECT_EQ(closing[0].at(r, 2), before.at(r, 2));
        EXPECT_EQ(closing[1].at(r, 1), target.at(r, 39));
        EXPECT_EQ(closing[1].at(r, 2), target.at(r, 40));
    }

    // Dissolve: scattered cells, the whole page covered by the end.
    auto dissolve = firstStep(T::Dissolve);
    // As the pages differ in every cell, a cell equal to the target was copied in this step.
    const int firstCells = kRows * kColumns - cellsDiffering(dissolve[0], target);
    EXPECT_GT(firstCells, 0);
    EXPECT_LT(firstCells, 100);
    int rowsTouched = 0;
    for (int r = 1; r <= kRows; ++r) {
        bool touched = false;
        for (int c = 1; c <= kColumns; ++c) touched |= dissolve[0].at(r, c) == target.at(r, c);
        rowsTouched += touched;
    }
    EXPECT_GE(rowsTouched, 10) << "the first cells are spread over the page";
    EXPECT_EQ(cellsDiffering(dissolve.back(), target), 0);
}

TEST(Display, SaveAndRestoreTheWholeScreen) {
    HeadlessConsole console;
    Display display(console);
    console.page() = patterned(5);
    // saveScreen gives a copy that later drawing does not change.
    const Page saved = display.saveScreen();
    display.drawImage(ImageId::Help);
    ASSERT_NE(console.page(), saved);
    display.restoreScreen(saved);
    EXPECT_EQ(console.page(), saved);
}

TEST(Display, ImagesAreClippedAtThePageEdge) {
    HeadlessConsole console;
    Display display(console);
    // Only columns 78 to 80 exist, so the fourth character is dropped.
    display.drawImage(paletteImage(), 25, 78);
    EXPECT_EQ(console.page().text(25, 78, 3), "abc");
    // lastRect keeps the unclipped right edge, 78 + 4 - 1 = 81.
    EXPECT_EQ(display.lastRect(), (Display::Rect{25, 78, 25, 81}));
}
