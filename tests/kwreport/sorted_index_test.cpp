#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kwreport/kwreport_fixture.h"
#include "kwreport/register_report.h"
#include "kwreport/sorted_index.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

TEST(SortedIndex, FromTheMenuInThreeColumns) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // A paged register report to disk writes and sorts the index, then
    // leaves it unprinted (an answer that is neither R nor C).
    fx.st.output.select(DeviceKind::DiskWithCodes);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line("1");
    fx.acceptRegisterQuestions();
    keys.line("Y").press(keys::Enter).type("X");
    RegisterReport(fx.st);
    EXPECT_EQ(fx.dataFile("KWINDEX2.DTA").size(), 14u * 37);
    std::filesystem::remove(fx.programFile("10DEC26.TXT"));

    // The menu's "P" prints it, compressed, in three columns.
    keys.line("Y").press(keys::Enter).type("C");
    SortedIndexFromMenu(fx.st);
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    KwReportFixture::expectGolden("index_three_columns.txt", kwtest::readFile(fx.programFile("10DEC26.TXT")));
}

TEST(SortedIndex, WithoutASortedFileOnePageOfBlankRows) {
    KwReportFixture fx;
    fx.st.output.select(DeviceKind::DiskWithTabs);
    fx.console.script().line("y").press(keys::Enter).type("2");
    SortedIndexFromMenu(fx.st);
    EXPECT_TRUE(fx.console.everShown(2, 1, "This routine allows you to print an index which you have just sorted."));
    std::string page = "\r\n\r\n";
    for (int row = 0; row < 55; ++row) page += std::string(79, ' ') + "\r\n";
    EXPECT_EQ(kwtest::readFile(fx.programFile("10DEC26.TXT")), page + "\f");
    // The missing file is made, empty.
    EXPECT_TRUE(std::filesystem::exists(fx.programFile("KWINDEX2.DTA")));
    EXPECT_EQ(fx.dataFile("KWINDEX2.DTA"), "");
}

TEST(SortedIndex, AnswersThatEndIt) {
    struct Case {
        const char* first;   // "Have you sorted the index ...?"
        const char* columns;  // "R/C", when asked
    };
    const Case cases[] = {{"N", ""}, {"", ""}, {"Y", "X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.columns);
        KwReportFixture fx;
        fx.st.output.select(DeviceKind::DiskWithTabs);
        fx.console.script().line(c.first);
        if (*c.columns) fx.console.script().press(keys::Enter).type(c.columns);
        SortedIndexFromMenu(fx.st);
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        EXPECT_EQ(kwtest::readFile(fx.programFile("10DEC26.TXT")), "");
        EXPECT_EQ(fx.console.beeps(), *c.columns ? 1 : 0);
    }
}
