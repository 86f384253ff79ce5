#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kwreport/indented_report.h"
#include "kwreport/kwreport_fixture.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// Henry with eight marriages: one child from each of the first seven, 24
// from the eighth, so his row of children is full at 30 and one is left out.
struct HenryFamily {
    int henry;
    explicit HenryFamily(KwReportFixture& fx) {
        kwtest::FamilyTree& t = fx.tree;
        henry = t.person("Henry Tudor", 'M', "1491");
        t.edit(henry, [](PersonRecord& p) { p.reference = FitField("K-8", 15); });
        for (int w = 1; w <= 8; ++w) {
            const int wife = t.person("Wife" + std::to_string(w) + " Tudor", 'F');
            std::vector<int> children;
            const int count = w < 8 ? 1 : 24;
            for (int c = 1; c <= count; ++c)
                children.push_back(t.person("Kid" + std::to_string(w) + "x" + std::to_string(c) + " Tudor", c % 2 ? 'M' : 'F'));
            const int m = t.marry(henry, wife);
            t.editMarriage(m, [&](MarriageRecord& rec) {
                for (std::size_t i = 0; i < children.size(); ++i) rec.children[i] = RecordRef::to(children[i]);
            });
            fx.married(m, std::to_string(1508 + w), "");
        }
        fx.reload();
    }
};

}  // namespace

TEST(IndentedReport, SmithFamilyOnEachDeviceAndLineEnd) {
    struct Case {
        DeviceKind device;
        int lineEnd;
        const char* golden;
        const char* file;  // where the output lands
    };
    const Case cases[] = {
        {DeviceKind::DiskWithCodes, 0, "indented_crlf.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithCodes, 1, "indented_lfcr.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithCodes, 2, "indented_cr.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithCodes, 3, "indented_lf.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithTabs, 0, "indented_tabs.txt", "10DEC26.TXT"},
        {DeviceKind::Printer, 0, "indented_printer.txt", "LPT1.PRN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::LineEnd, c.lineEnd); });
        SmithFamily family(fx);
        fx.st.output.select(c.device);
        fx.host.environment["KINWARD_LPT1"] = fx.programFile("LPT1.PRN");
        KeyScript& keys = fx.console.script();
        if (c.device != DeviceKind::Printer) keys.press(keys::Enter);  // the file's name
        keys.line("1");
        keys.press(keys::Enter);          // abbreviations
        keys.type("A");                   // every message line
        keys.type("R");                   // regular print
        keys.line("2");                   // margin 2
        keys.line("60");                  // 60 characters a line
        keys.line("30");                  // 30 lines a page
        keys.press(keys::Enter);          // page numbers (and the index)
        keys.press(keys::Enter);          // from page 1
        keys.type("Y");                   // code numbers
        keys.type("Y");                   // the reference
        keys.type("Y");                   // the occupation
        keys.press(keys::Enter);          // nine generations
        // The index, sorted, in two columns: not for a file with tabs, whose
        // one endless page never ends.
        if (c.device != DeviceKind::DiskWithTabs) keys.line("Y").press(keys::Enter).type("R");
        IndentedReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        KwReportFixture::expectGolden(c.golden, kwtest::readFile(fx.programFile(c.file)));
    }
}

TEST(IndentedReport, EightMarriagesAndAFullRowOfChildren) {
    KwReportFixture fx;
    HenryFamily family(fx);
    fx.st.output.select(DeviceKind::DiskWithTabs);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line("1");
    keys.press(keys::Enter, 6);           // abbreviations, messages, size, margin, width, length
    keys.press(keys::Enter);              // page numbers: yes, even in a file with tabs
    keys.press(keys::Enter);              // from page 1
    keys.press(keys::Enter);              // no code numbers
    keys.type("Y").press(keys::Enter);    // the reference; no occupation
    keys.line("1");                       // one generation is too few: nine, so the children are there
    IndentedReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    KwReportFixture::expectGolden("indented_henry.txt", kwtest::readFile(fx.programFile("10DEC26.TXT")));
}

TEST(IndentedReport, OnTheScreenAndCancelledBetweenEntries) {
    {
        KwReportFixture fx;
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::Display);
        // Person 1, every question on the screen answered by default, the last pause.
        fx.console.script().line("1").press(keys::Enter, 10).press(keys::Enter);
        IndentedReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        EXPECT_TRUE(fx.everShownAnywhere("I.   William Henry Smith b. 1826, m. Jane Doe, b. 1828."));
        EXPECT_TRUE(fx.everShownAnywhere("          1.   Alice Smith b. 1881."));
        EXPECT_TRUE(fx.console.everShown(25, 65, "Push Enter "));
    }
    {
        KwReportFixture fx;
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithTabs);
        fx.console.script().press(keys::Enter).line("1").press(keys::Enter, 12).interrupt(keys::Esc);
        IndentedReport(fx.report());
        const std::string text = kwtest::readFile(fx.programFile("10DEC26.TXT"));
        EXPECT_TRUE(text.starts_with("John Smith b. 04-MAY-1801, Boston, m. (1) Mary Jones,"));
        EXPECT_TRUE(text.ends_with("\r\n\r\nPRINTOUT CANCELLED"));
        EXPECT_EQ(text.find("William"), std::string::npos);
    }
}

// Ten generations, two children at each level: every level from the
// children down has its own numbering, the first child's numeral and the
// second's, each five columns further in.
TEST(IndentedReport, TenGenerationsEachNumberedInItsOwnStyle) {
    KwReportFixture fx;
    kwtest::FamilyTree& t = fx.tree;
    int parent = t.person("Gen1 Deep", 'M');
    for (int level = 2; level <= 11; ++level) {
        const int first = t.person("Gen" + std::to_string(level) + " Deep", 'M');
        const int second = t.person("Gen" + std::to_string(level) + "b Deep", 'F');
        t.marry(parent, 0, {first, second});
        parent = first;
    }
    fx.reload();
    IndentedSettings set;
    set.person = 1;
    // Regular print, no margin, 100 characters a line, one long page without numbers.
    set.page = PageAnswersFrom({'R', 0, 100, 9999, false, 1, false}, DeviceKind::DiskWithCodes, fx.st.options, 10000);
    set.generations = 10;
    ReportOutput out = fx.diskOutput(DeviceKind::DiskWithCodes);
    RunIndentedReport(fx.report(), out, set);
    const std::string text = kwtest::readFile(fx.programFile("OUT.TXT"));

    const struct {
        int level;
        const char* first;
        const char* second;
    } levels[] = {
        {2, "I.", "II."}, {3, "A.", "B."},   {4, "1.", "2."},   {5, "a.", "b."},   {6, "(1)", "(2)"},
        {7, "(a)", "(b)"}, {8, "[1]", "[2]"}, {9, "(A)", "(B)"}, {10, "i.", "ii."},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        const std::string indent(static_cast<std::size_t>(5 * (l.level - 2)), ' ');
        const std::string gen = "Gen" + std::to_string(l.level);
        EXPECT_NE(text.find("\r\n" + indent + FitField(l.first, 5) + gen + " Deep"), std::string::npos) << text;
        EXPECT_NE(text.find("\r\n" + indent + FitField(l.second, 5) + gen + "b Deep"), std::string::npos) << text;
    }
    // The eleventh generation is past the ten asked for.
    EXPECT_EQ(text.find("Gen11"), std::string::npos);
}

// On the printer with "pause after each page" set, each full page waits for
// the next sheet, and the index's pages too; what is printed is the same.
TEST(IndentedReport, OnThePrinterEachPageWaitsForTheNextSheetWhenAsked) {
    std::string printed[2];
    int pages = 0;
    for (const int pause : {0, 1}) {
        SCOPED_TRACE(pause);
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::PauseAfterPage, pause); });
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::Printer);
        fx.host.environment["KINWARD_LPT1"] = fx.programFile("LPT1.PRN");
        KeyScript& keys = fx.console.script();
        keys.line("1").press(keys::Enter).type("A").type("R");
        keys.line("2").line("60").line("10");   // margin 2, 60 characters, 10 lines a page
        keys.press(keys::Enter, 2).type("Y").type("Y").type("Y").press(keys::Enter);
        // A sheet for each page of the report but the index's.
        if (pause == 1) keys.press(keys::Enter, pages - 1);
        keys.line("Y").press(keys::Enter).type("R");
        if (pause == 1) keys.press(keys::Enter);  // the index's one page
        IndentedReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        printed[pause] = kwtest::readFile(fx.programFile("LPT1.PRN"));
        if (pause == 0) {
            pages = static_cast<int>(std::count(printed[0].begin(), printed[0].end(), '\f'));
            ASSERT_GE(pages, 3) << "the report fills at least two pages before the index";
            EXPECT_FALSE(fx.console.everShown(25, 1, "Insert next page"));
        } else {
            EXPECT_TRUE(fx.console.everShown(25, 1, "Insert next page and push <enter> "));
            EXPECT_TRUE(fx.console.everShown(24, 40, "Load next page and push enter "));
        }
    }
    EXPECT_EQ(printed[1], printed[0]);
}
