#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
    RegisterReport(fx.report());
    EXPECT_EQ(fx.dataFile("KWINDEX2.DTA").size(), 14u * 37);
    std::filesystem::remove(fx.programFile("10DEC26.TXT"));

    // The menu's "P" prints it, compressed, in three columns.
    keys.line("Y").press(keys::Enter).type("C");
    SortedIndexFromMenu(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    KwReportFixture::expectGolden("index_three_columns.txt", kwtest::readFile(fx.programFile("10DEC26.TXT")));
}

TEST(SortedIndex, WithoutASortedFileOnePageOfBlankRows) {
    KwReportFixture fx;
    fx.st.output.select(DeviceKind::DiskWithTabs);
    fx.console.script().line("y").press(keys::Enter).type("2");
    SortedIndexFromMenu(fx.report());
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
        SortedIndexFromMenu(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        EXPECT_EQ(kwtest::readFile(fx.programFile("10DEC26.TXT")), "");
        EXPECT_EQ(fx.console.beeps(), *c.columns ? 1 : 0);
    }
}

// The index is in the order of the names as read, capitals or not: a
// surname with a small prefix word ("de Vries") sorts among the D's, not
// after Z.
TEST(SortedIndex, NamesSortWithoutRegardToCapitals) {
    KwReportFixture fx;
    kwtest::FamilyTree& t = fx.tree;
    const int pieter = t.person("Pieter Zwart", 'M', "1850");
    const int anna = t.person("Anna de Vries", 'F', "1852");
    const int jan = t.person("Jan Zwart", 'M', "1880");
    const int zoe = t.person("Zoe van Dam", 'F', "1882");
    const int kees = t.person("Kees Zwart", 'M', "1910");
    const int bram = t.person("Bram Adams", 'M', "1905");
    const int lies = t.person("Lies Zwart", 'F', "1907");
    t.marry(pieter, anna, {jan});
    t.marry(jan, zoe, {kees, lies});
    t.marry(bram, lies);
    fx.reload();

    fx.st.output.select(DeviceKind::DiskWithCodes);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line(std::to_string(pieter));
    fx.acceptRegisterQuestions();
    // The index is written and sorted, and left unprinted.
    keys.line("Y").press(keys::Enter).type("X");
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);

    const std::string sorted = fx.dataFile("KWINDEX2.DTA");
    std::vector<std::string> names;
    for (std::size_t at = 0; at + 37 <= sorted.size(); at += 37) {
        const std::string line = sorted.substr(at, 35);
        const std::string name = line.substr(0, line.find(" ."));
        names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Adams, Bram", "de Vries, Anna", "van Dam, Zoe", "Zwart, Jan",
                                               "Zwart, Kees", "Zwart, Lies", "Zwart, Pieter"}));
}
