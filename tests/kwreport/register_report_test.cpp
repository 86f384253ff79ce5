#include <gtest/gtest.h>

#include <string>

#include "kwreport/kwreport_fixture.h"
#include "kwreport/register_report.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// The answers of a paged register report to a disk file with codes: the
// default file name, person 1, then the questions one by one.
void RegisterAnswers(KeyScript& keys) {
    keys.press(keys::Enter);         // the output file's default name
    keys.line("1");                  // Descendants of: 1
    keys.press(keys::Enter);         // children's names: first and middle
    keys.press(keys::Enter);         // abbreviations
    keys.type("A");                  // every message line
    keys.type("Y");                  // spouse messages too
    keys.press(keys::Enter);         // generation words
    keys.type("R");                  // regular print
    keys.line("2");                  // margin 2: the width offered becomes 78
    keys.line("60");                 // 60 characters a line
    keys.line("30");                 // 30 lines a page
    keys.press(keys::Enter);         // page numbers
    keys.press(keys::Enter);         // from page 1
    keys.type("Y");                  // code numbers
    keys.press(keys::Enter);         // no baptism
    keys.type("Y").line("Ref.");     // the reference, after "Ref."
    keys.type("Y").line("occ.");     // the occupation, after "occ."
    keys.line("THE SMITH FAMILY");   // the heading
    keys.press(keys::Enter);         // one blank line of top margin
}

// The index after the report: yes, sort, two columns.
void IndexAnswers(KeyScript& keys, char columns) {
    keys.line("Y");
    keys.press(keys::Enter);
    keys.type(std::string(1, columns));
}

}  // namespace

TEST(RegisterReport, FourGenerationsToDiskWithEachLineEnd) {
    const char* goldens[] = {"register_crlf.txt", "register_lfcr.txt", "register_cr.txt", "register_lf.txt"};
    for (int setting = 0; setting < 4; ++setting) {
        SCOPED_TRACE(setting);
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::LineEnd, setting); });
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithCodes);
        RegisterAnswers(fx.console.script());
        IndexAnswers(fx.console.script(), 'R');
        RegisterReport(fx.st);
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        KwReportFixture::expectGolden(goldens[setting], kwtest::readFile(fx.programFile("10DEC26.TXT")));
    }
}

TEST(RegisterReport, TabsForDesktopPublishingWithUnformattedLines) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::DiskWithTabs);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line("1");
    keys.press(keys::Enter);         // first and middle names
    keys.type("W");                  // born, died, buried
    keys.type("U").type("Y");        // unformatted message lines, spouses' too
    keys.type("N");                  // only "Next"
    keys.press(keys::Enter);         // unchanged print
    keys.press(keys::Enter);         // no margin
    keys.press(keys::Enter);         // 9999 characters a line
    keys.press(keys::Enter);         // 9999 lines a page
    keys.press(keys::Enter);         // no page numbers
    keys.press(keys::Enter);         // no code numbers
    keys.type("I").line("bapt.");    // baptism when the birth is not known
    keys.press(keys::Enter);         // no reference
    keys.press(keys::Enter);         // no occupation
    keys.press(keys::Enter);         // no heading
    keys.press(keys::Enter);         // one line of top margin
    RegisterReport(fx.st);
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    KwReportFixture::expectGolden("register_tabs.txt", kwtest::readFile(fx.programFile("10DEC26.TXT")));
}
