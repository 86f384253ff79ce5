// The ancestor charts: every format printed to a disk file with and without
// printer codes, the line-buffered charts of printers that cannot overprint,
// the display on the screen, damaged links and Esc.
#include <gtest/gtest.h>

#include <filesystem>

#include "kinward/reports/ancestor_chart.h"
#include "lineage_family.h"

namespace {

using kw::DeviceKind;
using kwtest::ExpectGolden;
using kwtest::ReportRig;
namespace keys = kw::keys;

void Overprinting(kw::Options& o) { kwtest::RenamedLabels(o); }
void NoOverprint(kw::Options& o) {
    kwtest::RenamedLabels(o);
    o.setNumber(kw::Setting::CrWithoutLf, 0);
    o.setNumber(kw::Setting::CanBackspace, 0);
}
void BackspaceOnly(kw::Options& o) {
    NoOverprint(o);
    o.setNumber(kw::Setting::CanBackspace, 1);
}

struct ChartCase {
    const char* golden;
    void (*options)(kw::Options&);
    // The format letter and the answers up to the root's prompt ("\r" is Enter).
    const char* keys;
};

const ChartCase kCharts[] = {
    {"chart_a.txt", Overprinting, "A\r\r\r"},                // code numbers, today's date
    {"chart_b.txt", Overprinting, "BS\rY" "Compiled by A. Person\r12 Long Road\r\r\r\r"},  // numbers S, a message
    {"chart_c.txt", Overprinting, "C"},
    {"chart_d.txt", Overprinting, "D"},
    {"chart_e.txt", Overprinting, "E"},
    {"chart_f.txt", Overprinting, "F"},
    {"chart_g.txt", Overprinting, "G\rN\r"},                 // no date
    {"chart_h.txt", Overprinting, "HS"},
    {"chart_h_backspace.txt", BackspaceOnly, "H\r"},       // names underlined by backing over them
    {"chart_a_buffered.txt", NoOverprint, "AN\r"},           // no numbers, no message question
    {"chart_b_buffered.txt", NoOverprint, "B\r\r"},
    {"chart_b_backspace.txt", BackspaceOnly, "B\rN\r"},   // 200 backspaces return the head
};

std::string RunChart(const ChartCase& c, DeviceKind device) {
    ReportRig rig(c.options);
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, device);
    rig.type(std::string(c.keys) + "6\r");
    kw::AncestorChart(rig.st());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.output();
}

TEST(AncestorChart, EachFormatToDiskWithCodesMatchesItsGoldenFile) {
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(RunChart(c, DeviceKind::DiskWithCodes), c.golden);
    }
}

// Without codes a chart is the same chart without the compressed and
// regular print codes (default codes: 15 and 18, each with six zeros).
TEST(AncestorChart, WithoutCodesTheSameChartLacksOnlyThePrinterCodes) {
    const std::string compressed = std::string("\x0f") + std::string(6, '\0');
    const std::string regular = std::string("\x12") + std::string(6, '\0');
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.golden);
        std::string withCodes = RunChart(c, DeviceKind::DiskWithCodes);
        for (const std::string& code : {compressed, regular})
            for (auto at = withCodes.find(code); at != std::string::npos; at = withCodes.find(code))
                withCodes.erase(at, code.size());
        EXPECT_EQ(RunChart(c, DeviceKind::DiskWithoutCodes), withCodes);
    }
}

}  // namespace

namespace {

const std::string kInterrupted = "\r\n - Printout interrupted -\r\n\f";

TEST(AncestorChart, EscStopsThePrintoutBetweenLinesAndThePrinterIsTold) {
    const ChartCase a{"", Overprinting, "A\r\r\r"};
    std::string full;
    {
        ReportRig rig(a.options);
        kwtest::SmithFamily(rig);
        rig.toPrinter();
        rig.type(std::string(a.keys) + "6\r");
        kw::AncestorChart(rig.st());
        full = rig.printed();
    }
    for (int poll : {1, 9, 40}) {
        SCOPED_TRACE(poll);
        ReportRig rig(a.options);
        kwtest::SmithFamily(rig);
        rig.toPrinter();
        rig.type(std::string(a.keys) + "6\r");
        rig.fx.console.escAtPoll = poll;
        kw::AncestorChart(rig.st());
        const std::string out = rig.printed();
        ASSERT_GT(out.size(), kInterrupted.size());
        ASSERT_EQ(out.substr(out.size() - kInterrupted.size()), kInterrupted);
        const std::string printed = out.substr(0, out.size() - kInterrupted.size());
        // What came before is the chart as far as it went, ended at a line end.
        EXPECT_LT(printed.size(), full.size() / 2);
        EXPECT_EQ(printed, full.substr(0, printed.size()));
        if (poll > 1) {
            EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n");
        }
    }
}

TEST(AncestorChart, PauseBetweenSheetsWaitsForTheNextPageAndEscThereStops) {
    const auto pausing = [](kw::Options& o) { o.setNumber(kw::Setting::PauseAfterPage, 1); };
    struct Case {
        kw::Key answer;
        bool secondSheet;
    };
    for (const Case c : {Case{keys::Enter, true}, {keys::Esc, false}}) {
        ReportRig rig(pausing);
        kwtest::SmithFamily(rig);
        rig.toPrinter();
        rig.type("B\r\r\r6\r");
        rig.keys().press(c.answer);
        kw::AncestorChart(rig.st());
        EXPECT_TRUE(rig.fx.console.everShown(23, 22, "Insert next page and push Enter (or Esc to quit)"));
        const std::string out = rig.printed();
        EXPECT_EQ(out.find("Henry Smith") != std::string::npos, c.secondSheet);
        EXPECT_EQ(out.ends_with(kInterrupted), !c.secondSheet);
    }
}

TEST(AncestorChart, FormatsThatOverprintAreRefusedToAPrinterThatCannot) {
    for (const char* format : {"C", "G"}) {
        ReportRig rig(NoOverprint);
        kwtest::SmithFamily(rig);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type(format);
        const auto before = rig.fx.console.clockMs();
        kw::AncestorChart(rig.st());
        EXPECT_EQ(rig.fx.screenText(13, 1, 70),
                  "A, B & H are the only routines for printers that don't backspace or CR");
        EXPECT_EQ(rig.fx.console.clockMs() - before, 5000);
        EXPECT_EQ(rig.output(), "");
    }
}

TEST(AncestorChart, ARootOutsideThePersonFileBeepsAndPrintsNothing) {
    for (const char* root : {"99", "0", "ab"}) {
        ReportRig rig;
        kwtest::SmithFamily(rig);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
        rig.type(std::string("A\r\r\r") + root + "\r");
        kw::AncestorChart(rig.st());
        EXPECT_EQ(rig.fx.console.beeps(), 1) << root;
        EXPECT_EQ(rig.output(), "") << root;
    }
}

TEST(AncestorChart, ARootNamedByNameIsPickedFromTheIndex) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
    rig.type("A\r\r\rRobert Smith\r");
    rig.keys().press(keys::F1);  // the one match is the person
    kw::AncestorChart(rig.st());
    const std::string out = rig.output();
    EXPECT_NE(out.find("Robert Smith"), std::string::npos);
    EXPECT_NE(out.find("William Smith"), std::string::npos);
}

// Links that lead nowhere or round in a circle: the chart prints every row
// it can and ends.
TEST(AncestorChart, DamagedLinksPrintWhatCanBePrinted) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    // Henry's parents' link points past the end of the marriage file; Robert
    // is recorded as the husband of his grandparents' marriage (a loop); Mary's
    // parents' marriage names a wife past the end of the person file.
    rig.tree.edit(11, [](kw::PersonRecord& p) { p.parents = kw::RecordRef::to(99); });
    rig.tree.editMarriage(1, [](kw::MarriageRecord& m) { m.husband = kw::RecordRef::to(6); });
    rig.tree.editMarriage(4, [](kw::MarriageRecord& m) { m.wife = kw::RecordRef::to(500); });
    rig.ready();
    for (const char* format : {"A\r\r\r", "E", "H\r"}) {
        SCOPED_TRACE(format);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
        rig.type(std::string(format) + "6\r");
        kw::AncestorChart(rig.st());
        const std::string out = rig.output();
        EXPECT_NE(out.find("Robert Smith"), std::string::npos);
        EXPECT_EQ(out.find("Martha Hill"), std::string::npos);
        EXPECT_EQ(out.find("Richard Smith"), std::string::npos);
        EXPECT_TRUE(out.ends_with("\f")) << "the chart ran to its end";
        std::filesystem::remove(rig.outputPath());
    }
}

TEST(AncestorChart, DisplayOnTheScreenShowsFourGenerations) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.toDevice(DeviceKind::Display);
    rig.type("6\r\r");
    kw::AncestorChart(rig.st());
    struct Spot {
        int row, col;
        std::string text;
    };
    const Spot spots[] = {
        {1, 2, "Display Ancestors of"},
        {13, 3, "Robert Smith             "},
        {14, 5, "#6 "},
        {15, 3, "Born: 2 Feb 1910     "},
        {16, 3, "Died:                 "},
        {7, 3, "William Smith"},
        {9, 3, "Born: 6 Jun 1880"},
        {19, 3, "Anna Brown"},
        {4, 29, "John Albert Smith"},
        {5, 31, "#1 "},
        {10, 29, "Mary Ellen Jones"},
        {2, 55, "Henry Smith"},
        {3, 57, "#11 "},
        {4, 55, "1820"},
        {11, 55, "Martha Hill"},
        {13, 55, "1830"},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(rig.fx.screenText(s.row, s.col, static_cast<int>(s.text.size())), s.text) << s.row << "," << s.col;
    // The unknown father of Mary stands with his number, without a name.
    EXPECT_EQ(rig.fx.screenText(8, 55, 25), std::string(25, ' '));
    EXPECT_EQ(rig.fx.screenText(9, 57, 3), "#9 ");
    // Robert has no spouse: nothing on rows 2 to 4 at the left.
    EXPECT_EQ(rig.fx.screenText(4, 2, 20), std::string(20, ' '));
}

TEST(AncestorChart, DisplayNamesTheSpouseAndTheChildren) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    // John's first marriage loses its children: those of the second are shown.
    rig.tree.editMarriage(1, [](kw::MarriageRecord& m) { m.children = {}; });
    rig.ready();
    rig.toDevice(DeviceKind::Display);
    rig.type("3\r1\r\r");
    kw::AncestorChart(rig.st());
    EXPECT_TRUE(rig.fx.console.everShown(4, 2, "Spouse of # 3 is # 5 "));
    EXPECT_TRUE(rig.fx.console.everShown(2, 2, "Descendants of # 3 are:"));
    EXPECT_TRUE(rig.fx.console.everShown(3, 2, " 6 "));
    EXPECT_EQ(rig.fx.screenText(4, 2, 21), "Spouse of # 1 is # 2 ");
    EXPECT_EQ(rig.fx.screenText(3, 2, 6), " 8    ");
}

}  // namespace
