// Input no report sends: random bytes, commands cut short, counts far beyond
// what follows them, feeds without end. Each gives a sound document and says
// what it could not print; none crashes or runs on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kwprint/page.h"
#include "kwprint/poppler.h"
#include "kwprint/printout.h"

using namespace kw::printer;

namespace {

using namespace std::string_literals;

bool HasNote(const Printout& out, const std::string& words) {
    for (const std::string& note : out.notes)
        if (note.find(words) != std::string::npos) return true;
    return false;
}

// Bytes that reach deep into the command grammars: many escapes, digits,
// group and parameter letters, control codes, and all the rest.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
    static const std::string kLikely = "\x1b\x1b\x1b&(*)%lasdkpbcfEKLZ^0123456789.+-\r\n\b\t\f\x0e\x0f";
    std::uniform_int_distribution<int> any(0, 255), pick(0, static_cast<int>(kLikely.size()) - 1), coin(0, 2);
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += coin(random) == 0 ? kLikely[static_cast<std::size_t>(pick(random))] : static_cast<char>(any(random));
    return bytes;
}

// Every command of both languages once, with its parameters and data.
const std::string kEveryCommand =
    "A\x1b@\x1b" "E\x1b" "F\x1bG\x1bH\x1b" "4\x1b" "5\x1b-\x01\x1bW\x01\x1b!\x28\x1bM\x1bP\x1bg\x1b" "0\x1b" "1"
    "\x1b" "2\x1b" "3\x12\x1b" "A\x0c\x1b+\x30\x1bJ\x10\x1bj\x08\x1bl\x02\x1b" "C\x00\x0b\x1bN\x03\x1bO"
    "\x1b" "D\x04\x08\x00\x1b$\x10\x00\x1b\\\x10\x00\x1b?K\x01\x1bK\x02\x00\xff\x81\x1b*\x27\x01\x00" "abc"
    "\x1b^\x00\x01\x00\xff\x80\x1b(U\x01\x00\x0a\x1b&\x00\x41\x41" + std::string(12, 'Z') +
    "\x1b" "B\x02\x00\x1b:\x00\x00\x00\x1bx\x01\x1b&l1o7.27c66F\x1b(s16.66H\x1b)s3B\x1b&a5c+2R"
    "\x1b*p300x-10Y\x1b&f0S\x1b&f1S\x1b&k2G\x1b&d0D\x1b&d@\x1b*b4Wabcd\x1b&p2X\x01\x02\x1b%-12345X"
    "@PJL X\n\x1b%0BIN;\x1b%0A\x0e\x0f\x08\x09" "B\r\n\x0c"s;

}  // namespace

TEST(Robustness, RandomBytesGiveSoundDocuments) {
    std::mt19937 random(20240501);
    for (int round = 0; round < 40; ++round) {
        const std::string bytes = RandomBytes(random, 1000 + 500 * static_cast<std::size_t>(round));
        for (Language language : {Language::Epson, Language::Pcl}) {
            const Printout text = PrintToText(bytes, {language, Paper::Letter});
            EXPECT_TRUE(text.error.empty());
            EXPECT_LE(text.pages, Carriage::kMostPages);
            EXPECT_LE(text.notes.size(), Notes::kMost + 2) << "the first notes, that there are more, and the end";
            if (round % 10 != 0) continue;
            // Rendering is slower: every tenth input is also drawn, and read back.
            const Printout pdf = PrintToPdf(bytes, {language, Paper::A4});
            ASSERT_TRUE(pdf.error.empty()) << pdf.error;
            EXPECT_EQ(pdf.pages, text.pages);
            EXPECT_EQ(kwtest::PdfFile(pdf.bytes).pages(), std::max(1, pdf.pages)) << "round " << round;
        }
    }
}

TEST(Robustness, EveryCutOfEveryCommandIsSaidAndNeverPrintedAsText) {
    for (Language language : {Language::Epson, Language::Pcl}) {
        const Printout whole = PrintToText(kEveryCommand, {language, Paper::Letter});
        for (std::size_t cut = 0; cut < kEveryCommand.size(); ++cut) {
            const std::string part = kEveryCommand.substr(0, cut);
            const Printout out = PrintToText(part, {language, Paper::Letter});
            EXPECT_TRUE(out.error.empty());
            // What a cut input prints is never more than the whole prints.
            EXPECT_LE(out.bytes.size(), whole.bytes.size() + 1) << "cut at " << cut;
            if (!part.empty() && part.back() == '\x1b') {
                EXPECT_TRUE(HasNote(out, "the input ends with an ESC")) << "cut at " << cut;
            }
        }
    }
    const Printout pdf = PrintToPdf(kEveryCommand.substr(0, kEveryCommand.size() / 2), {});
    EXPECT_TRUE(pdf.error.empty());
}

TEST(Robustness, CommandsCutShortAreNamed) {
    struct Case {
        Language language;
        std::string bytes;
        std::string note;
    };
    const Case cases[] = {
        {Language::Epson, "AB\x1b-", "the input ends inside ESC -"},
        {Language::Epson, "AB\x1b$\x10", "the input ends inside ESC $"},
        {Language::Epson, "AB\x1b" "D\x04\x08", "the input ends inside ESC D"},
        {Language::Epson, "AB\x1b(U\x05\x00\x01"s, "the input ends inside ESC ("},
        {Language::Epson, "AB\x1bK\x10\x00\x01\x02"s, "the input ends inside the graphics of ESC K (16 columns announced)"},
        {Language::Pcl, "AB\x1b&l7.2", "the input ends inside ESC &l7.2"},
        {Language::Pcl, "AB\x1b*b10Wxyz", "the input ends inside the data of ESC *b10W"},
        {Language::Pcl, "AB\x1b", "the input ends with an ESC"},
    };
    for (const Case& c : cases) {
        const Printout out = PrintToText(c.bytes, {c.language, Paper::Letter});
        EXPECT_EQ(out.bytes, "AB\n") << c.note;
        EXPECT_TRUE(HasNote(out, c.note)) << c.note << (out.notes.empty() ? "" : "; got: " + out.notes.front());
    }
}

TEST(Robustness, HugeGraphicsCountsPrintWhatCameAndCutWhatRunsOffTheCarriage) {
    const Printout cut = PrintToPdf("\x1bL\xff\xff"s + std::string(100, '\xff'), {});
    EXPECT_TRUE(cut.error.empty());
    EXPECT_EQ(cut.pages, 1);
    EXPECT_TRUE(HasNote(cut, "the input ends inside the graphics of ESC L (65535 columns announced)"));

    // 65535 columns of 1/360 inch run 182 inches: the carriage ends at 24.
    const Printout wide = PrintToPdf("\x1b*\x28\xff\xff"s + std::string(65535 * 3, '\xff') + "\r\nnext line", {});
    EXPECT_TRUE(wide.error.empty());
    EXPECT_TRUE(HasNote(wide, "graphics beyond 24 inches"));
    const kwtest::PdfFile pdf(wide.bytes);
    EXPECT_EQ(pdf.pageSize(1), "1746 x 792") << "24 inches of carriage and a quarter-inch margin";
    EXPECT_NE(pdf.text().find("next line"), std::string::npos);

    const Printout text = PrintToText("\x1b&a32767C" + std::string(10, 'x'), {Language::Pcl, Paper::Letter});
    EXPECT_EQ(text.bytes, "") << "text sent past the carriage is not printed";
    EXPECT_TRUE(HasNote(text, "text beyond 24 inches or 1000 columns"));
    // Characters of no width all fall on one place, but each takes a column.
    const Printout narrow = PrintToText("\x1b&k0H" + std::string(1200, 'x'), {Language::Pcl, Paper::Letter});
    EXPECT_EQ(narrow.bytes, std::string(1000, 'x') + "\n");
    EXPECT_TRUE(HasNote(narrow, "text beyond 24 inches or 1000 columns"));
}

TEST(Robustness, FeedsWithoutEndStopAtTheLastPage) {
    // Zero line spacing: a hundred thousand line feeds stay on one page.
    const Printout still = PrintToText("\x1b" "3\x00"s + std::string(100000, '\n') + "X", {});
    EXPECT_EQ(still.pages, 1);
    EXPECT_EQ(still.bytes, std::string(Carriage::kMostLines, '\n') + "X\n") << "the line count stops growing";
    // A form of one line and feeds of 3.5 inches: 21 sheets a line feed.
    const Printout many = PrintToText("\x1b" "C\x01\x1b" "A\xff" + std::string(1000, '\n') + "X", {});
    EXPECT_EQ(many.pages, Carriage::kMostPages);
    EXPECT_TRUE(HasNote(many, "the printout stops after 10000 pages"));
    const Printout feeds = PrintToText(std::string(20000, '\f'), {Language::Pcl, Paper::Letter});
    EXPECT_EQ(feeds.pages, Carriage::kMostPages);
    // Overprinting without end.
    std::string again;
    for (int i = 0; i < 300000; ++i) again += "x\b";
    const Printout overprinted = PrintToText(again, {});
    EXPECT_EQ(overprinted.bytes, "x\n");
    EXPECT_TRUE(HasNote(overprinted, "a page holds more characters than can be printed on it"));
    // A value of a thousand digits is still one value.
    const Printout digits = PrintToText("\x1b&a" + std::string(1000, '9') + "CX", {Language::Pcl, Paper::Letter});
    EXPECT_TRUE(digits.error.empty());
    EXPECT_EQ(digits.bytes, "");
}
