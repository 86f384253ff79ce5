// The PDF output looked at as a reader sees it: poppler's text and page
// count, and the pages rendered as images to find where ink fell.
#include <gtest/gtest.h>

#include <string>

#include "kwprint/poppler.h"
#include "kwprint/printout.h"

using namespace kw::printer;
using kwtest::GreyPage;
using kwtest::PdfFile;

namespace {

using namespace std::string_literals;

// Where the Epson printer puts things on Letter paper: column 0 a quarter
// inch from the left edge, the first line at the top, 6 lines to the inch.
constexpr double kLeft = 0.25;
constexpr double kLine = 1.0 / 6;

PdfFile Pdf(const std::string& bytes, Language language = Language::Epson, Paper paper = Paper::Letter) {
    const Printout out = PrintToPdf(bytes, {language, paper});
    EXPECT_TRUE(out.error.empty()) << out.error;
    EXPECT_EQ(out.bytes.substr(0, 5), "%PDF-");
    return PdfFile(out.bytes);
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Dark pixels on text line k between two columns.
int InkOnLine(const GreyPage& page, int line, int fromColumn, int toColumn, double pitch = 0.1) {
    return page.darkIn(kLeft + fromColumn * pitch, line * kLine, kLeft + toColumn * pitch, (line + 1) * kLine);
}

}  // namespace

TEST(Pdf, PagesTextAndPaperSizes) {
    const PdfFile letter = Pdf("Page one\r\n\fPage two\r\n");
    ASSERT_EQ(letter.pages(), 2);
    EXPECT_EQ(letter.pageSize(1), "612 x 792");
    EXPECT_NE(letter.text(1).find("Page one"), std::string::npos);
    EXPECT_EQ(letter.text(1).find("Page two"), std::string::npos);
    EXPECT_NE(letter.text(2).find("Page two"), std::string::npos);

    const PdfFile a4 = Pdf("Page one\r\n\fPage two\r\n", Language::Epson, Paper::A4);
    EXPECT_EQ(a4.pages(), 2);
    EXPECT_EQ(a4.pageSize(2), "595.276 x 841.89");

    const PdfFile landscape = Pdf("\x1b&l1OAcross", Language::Pcl);
    EXPECT_EQ(landscape.pages(), 1);
    EXPECT_EQ(landscape.pageSize(1), "792 x 612");
    EXPECT_NE(landscape.text().find("Across"), std::string::npos);

    const PdfFile empty = Pdf("");
    EXPECT_EQ(empty.pages(), 1) << "an empty printout is one blank sheet";
}

TEST(Pdf, EveryCodePage437CharacterHasItsGlyph) {
    std::string all;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7f) all += static_cast<char>(b);
    const Printout out = PrintToPdf(all, {});
    EXPECT_TRUE(out.notes.empty()) << out.notes.front();
    const std::string text = PdfFile(out.bytes).text();
    for (const char* glyph : {"│", "╬", "█", "░", "é", "Ç", "ß", "±", "≈", "⌠", "¿", "₧"})
        EXPECT_NE(text.find(glyph), std::string::npos) << glyph;
}

TEST(Pdf, BoldByCodesByOverprintAndByDoubleStrikeAllPutMoreInk) {
    const GreyPage page = Pdf(
                              "Henry Smith\r\n"
                              "Henry Smith\rHenry Smith\r\n"
                              "\x1b" "EHenry Smith\x1b" "F\r\n"
                              "\x1bGHenry Smith\x1bH\r\n"
                              "Henry Smith" + std::string(11, '\b') + "Henry Smith\r\n")
                              .image(1, 144);
    const int regular = InkOnLine(page, 0, 0, 11);
    ASSERT_GT(regular, 0);
    for (int line = 1; line <= 4; ++line) {
        EXPECT_GT(InkOnLine(page, line, 0, 11), regular * 6 / 5) << "line " << line;
        // Bold by overprinting and by codes is the same ink, to the pixel.
        EXPECT_EQ(InkOnLine(page, line, 0, 11), InkOnLine(page, 1, 0, 11)) << "line " << line;
    }
}

TEST(Pdf, OverprintedTextReadsOnceAndStruckOverCharactersKeepBothInks) {
    const PdfFile pdf = Pdf("Henry Smith\rHenry Smith\r\nO\b/\r\nSmith\r_____\r\n");
    const std::string text = pdf.text();
    EXPECT_EQ(Count(text, "Henry Smith"), 1) << text;
    EXPECT_NE(text.find('O'), std::string::npos) << text;
    EXPECT_NE(text.find('/'), std::string::npos) << text;
    EXPECT_EQ(Count(text, "Smith"), 2) << "the underlined name reads without its underscores: " << text;
    EXPECT_EQ(text.find('_'), std::string::npos) << text;

    // The underscores under the name fall where an underline would.
    const GreyPage page = pdf.image(1, 144);
    const GreyPage underlined = Pdf("\n\n\x1b-\x01Smith\x1b-\x00"s).image(1, 144);
    const GreyPage plain = Pdf("\n\nSmith").image(1, 144);
    const auto below = [](const GreyPage& p) { return p.darkIn(kLeft, 2 * kLine + 0.15, kLeft + 0.5, 2 * kLine + 0.19); };
    EXPECT_GT(below(page), 0);
    EXPECT_EQ(below(page), below(underlined));
    EXPECT_EQ(below(plain), 0);
}

TEST(Pdf, CompressedAndDoubleWidthPrintAtTheirPitch) {
    const GreyPage page =
        Pdf("\x0f" + std::string(20, 'H') + "\x12\r\n" + std::string(20, 'H') + "\r\n\x1bW\x01" "HHHHH\r\n")
            .image(1, 144);
    struct Line {
        int line;
        double width;  // inches from the first character's left to the last one's right
    };
    for (const Line& l : {Line{0, 20 * 7.0 / 120}, Line{1, 2.0}, Line{2, 1.0}}) {
        const double left = page.leftmostInk(l.line * kLine, (l.line + 1) * kLine);
        const double right = page.rightmostInk(l.line * kLine, (l.line + 1) * kLine);
        EXPECT_NEAR(left, kLeft, 0.03) << "line " << l.line;
        EXPECT_NEAR(right - kLeft, l.width, 0.06) << "line " << l.line;
    }
}

TEST(Pdf, BoxDrawingLinesJoinAcrossLinesAndCharacters) {
    const GreyPage page = Pdf("\xb3\r\n\xb3\r\n\xb3\r\n\x0f\xc4\xc4\xc4\xc4\xc4\xc4").image(1, 144);
    int gaps = 0;
    for (int y = 2; y < 3 * 144 / 6 - 2; ++y)
        if (page.darkIn(kLeft, y / 144.0, kLeft + 0.1, (y + 1) / 144.0) == 0) ++gaps;
    EXPECT_EQ(gaps, 0) << "rows without ink in the vertical line";
    gaps = 0;
    for (int x = 1; x < 6 * 7 * 144 / 120 - 1; ++x)
        if (page.darkIn(kLeft + x / 144.0, 3 * kLine, kLeft + (x + 1) / 144.0, 4 * kLine) == 0) ++gaps;
    EXPECT_EQ(gaps, 0) << "columns without ink in the compressed horizontal line";
}

TEST(Pdf, GraphicsDotsFallWhereThePinsStrike) {
    // Four columns of single density (1/60 inch), eight pins of 1/72 inch,
    // the high bit the top pin.
    const unsigned char columns[] = {0x80, 0x00, 0xff, 0x01};
    const GreyPage page = Pdf("\x1bK\x04\x00"s + std::string(columns, columns + 4)).image(1, 288);
    for (int c = 0; c < 4; ++c)
        for (int pin = 0; pin < 8; ++pin) {
            const double x = kLeft + c / 60.0 + 0.3 / 72, y = pin / 72.0 + 0.3 / 72;
            const bool inked = page.darkIn(x, y, x + 0.4 / 72, y + 0.4 / 72) > 0;
            EXPECT_EQ(inked, (columns[c] & (0x80 >> pin)) != 0) << "column " << c << ", pin " << pin;
        }
    // Nothing beyond the last column or below the last pin.
    EXPECT_EQ(page.darkIn(kLeft + 4 / 60.0 + 0.01, 0, kLeft + 1, 0.5), 0);
    EXPECT_EQ(page.darkIn(kLeft, 8 / 72.0 + 0.01, kLeft + 1, 0.5), 0);
}

TEST(Pdf, WideLinesGetWideCarriagePaper) {
    EXPECT_EQ(Pdf(std::string(80, 'x')).pageSize(1), "612 x 792") << "80 columns fit Letter";
    EXPECT_EQ(Pdf("\x0f" + std::string(132, 'x')).pageSize(1), "612 x 792") << "132 compressed fit Letter";
    EXPECT_EQ(Pdf(std::string(100, 'x')).pageSize(1), "1071 x 792");
    const PdfFile wide = Pdf("\x0f" + std::string(231, 'x') + "END\r\n\fnarrow");
    EXPECT_EQ(wide.pageSize(1), "1071 x 792");
    EXPECT_EQ(wide.pageSize(2), "612 x 792") << "only the page with the wide line is wide";
    EXPECT_NE(wide.text(1).find("END"), std::string::npos);
}

TEST(Pdf, TheSidewaysTreePrintsItsCharacterPatternsAsDots) {
    // Two canvas lines, two character columns, printed the way the tree
    // chart prints sideways: graphics line spacing 18/216 inch, a margin of
    // 62 - lines blanks, then per character column one pass of ESC L with
    // the canvas lines from the last up, 11 pattern bytes and 3 joining
    // bytes each.
    const std::string letterA = "\x7e\x90\x90\x90\x7e\x00\x00\x00\x00\x00\x00"s;
    const std::string horizontal(11, '\x10');
    const std::string blank(11, '\0');
    const auto pass = [](const std::string& lastLine, const std::string& lastJoin, const std::string& firstLine,
                         const std::string& firstJoin) {
        return std::string(60, ' ') + "\x1bL\x1c\x00"s + lastLine + lastJoin + firstLine + firstJoin + "\r\n";
    };
    const std::string bytes = "\x1b" "3\x12"s + pass(horizontal, std::string(3, '\x10'), letterA, "\0\0\0"s) +
                              pass(blank, "\0\0\0"s, letterA, "\0\0\0"s) + "\r\n\x1b" "2\r\f";
    const PdfFile pdf = Pdf(bytes);
    ASSERT_EQ(pdf.pages(), 1);
    EXPECT_EQ(pdf.text().find_first_not_of(" \n\f"), std::string::npos) << "no text on a graphics page";
    const Printout text = PrintToText(bytes, {});
    EXPECT_EQ(text.bytes, "\n\n\n\f");
    EXPECT_TRUE(text.notes.empty());

    const GreyPage page = pdf.image(1, 288);
    const double x0 = kLeft + 6.0;  // after 60 blanks of 1/10 inch
    const double dot = 1 / 72.0, column = 1 / 120.0, band = 18 / 216.0;
    // The line character and its joining bytes: one unbroken stroke of the
    // fourth pin.
    for (int c = 0; c < 14; ++c) {
        const double x = x0 + c * column + 0.25 * column;
        EXPECT_GT(page.darkIn(x, 3 * dot + 0.3 * dot, x + 0.5 * column, 3 * dot + 0.7 * dot), 0) << "column " << c;
    }
    EXPECT_EQ(page.darkIn(x0, 0, x0 + 14 * column, 3 * dot - 0.002), 0) << "above the stroke";
    EXPECT_EQ(page.darkIn(x0, 4 * dot + 0.002, x0 + 14 * column, band), 0) << "below the stroke";
    // The letter beside it, then the three empty joining columns.
    const double letter = x0 + 14 * column;
    EXPECT_GT(page.darkIn(letter, 0, letter + 5 * column, 8 * dot), 0);
    EXPECT_EQ(page.darkIn(letter + 4 * column + dot + 0.002, 0, letter + 14 * column, 8 * dot), 0);
    // Its first column (0x7E) strikes the second pin, not the top one.
    EXPECT_EQ(page.darkIn(letter, 0, letter + 0.006, dot - 0.002), 0);
    EXPECT_GT(page.darkIn(letter, dot + 0.002, letter + 0.006, 2 * dot - 0.002), 0);
    // The second pass prints 18/216 inch lower (its pins overlap the first
    // pass's lowest two): a blank canvas line, then the letter.
    EXPECT_EQ(page.darkIn(x0, band + 8 * dot + 0.002, x0 + 30 * column, 1), 0);
    EXPECT_GT(page.darkIn(letter, band + 3 * dot, letter + 0.006, band + 6 * dot), 0);
    EXPECT_EQ(page.darkIn(letter, band + 7 * dot + 0.002, letter + 0.006, band + 8 * dot), 0);
}

TEST(Pdf, LaserJetFontCommandsPrintBoldAndCompressed) {
    // The LaserJet's first line stands at its half-inch top margin.
    const double top = 0.5;
    const GreyPage page = Pdf(
                              "Henry Smith\r\n"
                              "\x1b(s3BHenry Smith\x1b(s0B\r\n"
                              "\x1b(s16.66HHenry Smith\x1b(s10H\r\n"
                              "\x1b&k2SHenry Smith\x1b&k0S\r\n",
                              Language::Pcl)
                              .image(1, 144);
    const auto ink = [&](int line) { return page.darkIn(kLeft, top + line * kLine, kLeft + 1.2, top + (line + 1) * kLine); };
    ASSERT_GT(ink(0), 0);
    EXPECT_GT(ink(1), ink(0) * 6 / 5);
    for (int line : {2, 3})
        EXPECT_NEAR(page.rightmostInk(top + line * kLine, top + (line + 1) * kLine) - kLeft, 11 / 16.66, 0.04)
            << "line " << line;
}
