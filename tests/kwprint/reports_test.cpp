// What the programs print today, printed once through kwprint: the printer
// test of options screen 2, the codes of the print-strings menu, and every
// report of both programs' menus on the sample family.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/console/output_channel.h"
#include "common/settings/options.h"
#include "common/program/program_run.h"
#include "common/settings/printer_codes.h"
#include "kinward/kinward_program.h"
#include "kinward/print_strings.h"
#include "kinward/sample_family.h"
#include "kinward/utility_rig.h"
#include "kwprint/poppler.h"
#include "kwprint/printout.h"
#include "kwreport/kwreport_program.h"

using namespace kw::printer;

namespace {

// Keeps what a routine sends, as the printer would receive it.
class CaptureChannel : public kw::OutputChannel {
public:
    std::string bytes;

private:
    void send(std::string_view b) override { bytes += b; }
};

std::string PrinterTestBytes() {
    CaptureChannel out;
    EXPECT_TRUE(kw::PrinterTest(kw::Options{}, out));
    return out.bytes;
}

}  // namespace

TEST(PrintedThroughKwprint, ThePrinterTestReadsAsOnAPrinterThatCanBackspaceAndReturn) {
    const std::string gap = "\n\n\n\n\n";
    const std::string expected = " If this prints in 2 different places, your printer can NOT backspace." + gap +
                                 " If this line prints as 2 lines, your printer can NOT CR without LF." + gap +
                                 " The word bold should print bold." + gap + " This line should be compressed." +
                                 gap + " The word bold will print bold and compressed if possible." + gap;
    const Printout text = PrintToText(PrinterTestBytes(), {});
    EXPECT_EQ(text.bytes, expected);
    EXPECT_TRUE(text.notes.empty());

    const Printout pdf = PrintToPdf(PrinterTestBytes(), {});
    ASSERT_TRUE(pdf.error.empty());
    const kwtest::PdfFile file(pdf.bytes);
    EXPECT_EQ(file.pages(), 1);
    const std::string read = file.text();
    for (const char* line : {"If this prints in 2 different places, your printer can NOT backspace.",
                             "If this line prints as 2 lines, your printer can NOT CR without LF.",
                             "The word bold should print bold.", "This line should be compressed."})
        EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;

    // The word "bold" on the third test line has more ink than "word" before
    // it; on the compressed fifth line too.
    const kwtest::GreyPage page = file.image(1, 144);
    const auto ink = [&](int line, int from, int to, double pitch) {
        return page.darkIn(0.25 + from * pitch, line / 6.0, 0.25 + to * pitch, (line + 1) / 6.0);
    };
    EXPECT_GT(ink(10, 10, 14, 0.1), ink(10, 5, 9, 0.1) * 6 / 5);
    EXPECT_GT(ink(20, 10, 14, 7.0 / 120), ink(20, 5, 9, 7.0 / 120) * 6 / 5);
    // The compressed line is 32 characters of 7/120 inch.
    EXPECT_NEAR(page.rightmostInk(15 / 6.0, 16 / 6.0), 0.25 + 32 * 7.0 / 120, 0.03);
}

TEST(PrintedThroughKwprint, EveryPrintStringsCommandIsUnderstoodByBothPrinters) {
    kwtest::UtilityRig rig;
    const std::string lpt1 = rig.dir.file("lpt1.prn");
    rig.host.environment["KINWARD_LPT1"] = lpt1;
    kw::KeyScript keys;
    for (int n = 4; n <= 13; ++n) keys.line(std::to_string(n));
    keys.line("");
    kw::PrintStrings(rig.start(keys));
    const std::string sent = kwtest::readFile(lpt1) + "X\r\n";
    ASSERT_EQ(sent.substr(0, 4), "\x1b@\x1b" "E");

    const Printout hp = PrintToText(sent, {Language::Pcl, Paper::Letter});
    EXPECT_EQ(hp.bytes, "X\n");
    EXPECT_TRUE(hp.notes.empty()) << hp.notes.front();

    // The Epson printer knows the first two; the LaserJet codes are passed
    // over, and so many of them bring the hint on the printer language.
    const Printout epson = PrintToText(sent, {Language::Epson, Paper::Letter});
    EXPECT_EQ(epson.bytes, "X\n");
    ASSERT_EQ(epson.notes.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NE(epson.notes[i].find("is a LaserJet code; it was skipped"), std::string::npos) << epson.notes[i];
    EXPECT_EQ(epson.notes.back(), "many of these codes are LaserJet codes: was the printout made for --printer hp?");
}

namespace {

kw::ProgramBody Kinward(const std::string& directory) {
    return [directory](kw::Console& console, kw::Host& host) { kw::RunKinward(console, host, directory); };
}
kw::ProgramBody KwReport(const std::string& directory) {
    return [directory](kw::Console& console, kw::Host& host) { kw::RunKwReport(console, host, directory); };
}

struct ReportPrintout {
    const char* report;
    const char* keys;  // from the title's prompt back to the main menu
    // Lines each page shows, one list per page, as the text printout has them.
    std::vector<std::vector<std::string>> pages;
    kw::ProgramBody (*program)(const std::string& directory) = Kinward;
};

// What the printer port receives when the keys run a report of the sample
// family, the output left on the printer as the program starts.
std::string Printed(const ReportPrintout& r) {
    kwtest::TempDir dir;
    std::string problem;
    if (!kw::WriteSampleFamily(dir.str(), problem)) throw std::runtime_error(problem);
    kw::HeadlessHost host;
    host.environment["KINWARD_LPT1"] = dir.file("printer.out");
    const kw::KeyNotation keys = kw::ReadKeyNotation(r.keys);
    EXPECT_TRUE(keys.ok()) << keys.error;
    const kw::ScriptedRun run = kw::RunScripted(keys.keys, host, r.program(dir.str()));
    // The report ended and the menu waits again (both menus show the count of names there).
    EXPECT_TRUE(run.keysRanOut);
    EXPECT_NE(run.lastPage.text(21).find("21 names in file"), std::string::npos) << kw::PageText(run.lastPage);
    return kwtest::readFile(dir.file("printer.out"));
}

// The text with each run of blanks made one: pdftotext lays a page out by
// the glyphs' positions, so the blanks it puts between words vary.
std::string OneBlankApart(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

const ReportPrintout kReports[] = {
    {"names in number order", "{Enter}n1{Enter}n{Enter}{Enter}",
     {{"Number        Name", "1      Josiah Ezra Hollister                     14-Mar-1841",
       "20     Josiah Hollister Jr."}}},
    {"custom report in number order",
     "{Enter}n2{Enter}1{Enter}6{Enter}2{Enter}25{Enter}5{Enter}{Enter}{F1}R{Enter}n{Enter}Everyone{Enter}n{Enter}",
     {{"Everyone", "Num    Name                      Birth date", "2      Abigail Ruth Denning       3-Jun-1845"}}},
    {"alphabetical list", "{Enter}n3{Enter}{Enter}{Enter}4n{Enter}{Enter}",
     {{"Denning, Abigail Ruth                    2     3-Jun-1845", "Whitcomb, Clara May"}}},
    {"birthday list", "{Enter}n6y{Enter}y{Enter}{Enter}{Enter}{Enter}7n{Enter}y{Enter}t{Enter}{Enter}",
     {{"(Ages as of today)", "February", "8  Susan Clara Hollister  age 76"}}},
    {"ahnentafel", "{Enter}l17{Enter}y{Enter}2{Enter}25{Enter}5{Enter}{Enter}{F1}R{Enter}n{Enter}Ancestors{Enter}n{Enter}",
     {{"Ancestors", "1      Walter Sayre Hollister", "Parents", "Grand Parents", "3-Jun-1845"}}},
    {"word search", "{Enter}w1ohio{Enter}{Enter}", {{"Entries which match \"ohio\"", "17     Walter Sayre Hollister"}}},
    // Twelve lines to a page: the outline takes two.
    {"descendants", "{Enter}d1{Enter}Y{Enter 5}{Esc}12{Enter}{Enter 4}",
     {{"DESCENDANTS OF: Josiah Ezra Hollister                     10-Dec-2026   PAGE 1",
       "* Josiah Ezra Hollister #1"},
      {"PAGE 2"}}},
    // Format A of person 17: five generations on one sheet, the names of
    // the parents' line underlined.
    {"ancestor chart", "{Enter}cA{Enter 3}17{Enter}",
     {{"Walter Sayre Hollister", "Born 15-Sep-1947       17", "_Robert_Walter_Hollister_______|", "Abigail_Ruth_Denning"}}},
    // The sheet of Walter Samuel Hollister, his wife and their children.
    {"group sheet", "{Enter}g{F1}8{Enter}{Enter}",
     {{"Walter Samuel Hollister", "Edith Louise Pruitt", "Robert Walter Hollister"}}},
    {"tree of descendants", "{Enter}t1{Enter}{Enter 3}Y{Enter 2}RN",
     {{"Josiah Ezra Hollister #1", "Samuel Josiah Hollister #3", "Susan Clara Hollister #18"}}},
    // The report program's, each to the printer with its answers as offered:
    // page numbers, so the index follows on a page of its own.
    {"register report", "{Enter}r1{Enter}{Enter 16}Y{Enter}{Enter}{Enter}",
     {{"1. Josiah Ezra Hollister b. 14-Mar-1841, Millbrook, Ohio, m. 10-Sep-1865, in Harlow, Pennsylvania",
       "children", "2.     i Samuel Josiah b. 22-Aug-1866.", "Second Generation",
       "ii Susan Clara Hollister b. 8-Feb-1950, Columbus, Ohio.", "-1-"},
      {"Denning, Abigail Ruth . . . . . . 1", "Whitcomb, Clara May . . . . . . . 1"}},
     KwReport},
    {"indented report", "{Enter}i1{Enter}{Enter 12}Y{Enter}{Enter}{Enter}",
     {{"Josiah Ezra Hollister b. 14-Mar-1841, Millbrook, Ohio, m. Abigail Ruth Denning",
       "I.   Samuel Josiah Hollister b. 22-Aug-1866", "a.   Walter Sayre Hollister b. 15-Sep-1947",
       "IV.  Edward Lyle Hollister b. 18-Oct-1872", "-1-"},
      {"Hollister, Edward Lyle  . . . . . 1", "Voss, Harold Clement  . . . . . . 1"}},
     KwReport},
    // Cards of persons 1 to 4, a pause after each; on continuous paper the
    // fourth runs over the first page.
    {"3 by 5 cards", "{Enter}3{Enter 3}R{Enter}2{Enter}{Esc}4{Enter}{Enter 4}{Enter}",
     {{"HOLLISTER, Josiah Ezra", "pb. Millbrook, Ohio", "M.  Denning, Abigail Ruth", "DENNING, Abigail Ruth",
       "HOLLISTER, Samuel Josiah", "pr. Hollister, Josiah Ezra", "WHITCOMB, Clara May",
       "sp. pr. Hollister, Josiah Ezra"},
      {"Denning, Abigail Ruth"}},
     KwReport},
};

TEST(PrintedThroughKwprint, EveryReportOfBothProgramsHasItsPagesAndItsText) {
    for (const ReportPrintout& r : kReports) {
        SCOPED_TRACE(r.report);
        const std::string printed = Printed(r);
        ASSERT_FALSE(printed.empty());
        const Printout text = PrintToText(printed, {});
        EXPECT_TRUE(text.notes.empty()) << text.notes.front();
        const Printout pdf = PrintToPdf(printed, {});
        ASSERT_TRUE(pdf.error.empty()) << pdf.error;
        const kwtest::PdfFile file(pdf.bytes);
        ASSERT_EQ(file.pages(), static_cast<int>(r.pages.size())) << text.bytes;
        EXPECT_EQ(pdf.pages, file.pages());
        for (std::size_t page = 0; page < r.pages.size(); ++page) {
            const std::string read = OneBlankApart(file.text(static_cast<int>(page) + 1));
            for (const std::string& line : r.pages[page]) {
                EXPECT_NE(text.bytes.find(line), std::string::npos) << line << " in\n" << text.bytes;
                EXPECT_NE(read.find(OneBlankApart(line)), std::string::npos)
                    << "page " << page + 1 << ": " << line << " in\n" << read;
            }
        }
    }
}

}  // namespace
