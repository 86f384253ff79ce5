// The ancestor charts: every format printed to a disk file with and without
// printer codes, the line-buffered charts of printers that cannot overprint,
// the display on the screen, damaged links and Esc.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/reports/report_output.h"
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

using Settings = kw::AncestorChartSettings;
using Numbering = kw::AncestorChartSettings::Numbering;

// The chart of Robert Smith (person 6).
constexpr int kRobert = 6;

struct ChartCase {
    const char* golden;
    void (*options)(kw::Options&);
    Settings settings;  // the person aside
};

Settings Chart(char format, Numbering numbering = Numbering::Code, bool date = true) {
    return {.format = format, .numbering = numbering, .date = date, .person = kRobert};
}

// Format B with standardized numbers and a message under the chart.
Settings ChartBWithMessage() {
    Settings s = Chart('B', Numbering::Standardized);
    s.message = true;
    s.bottom.lines = {"Compiled by A. Person", "12 Long Road", "", ""};
    return s;
}

const ChartCase kCharts[] = {
    {"chart_a.txt", Overprinting, Chart('A')},  // code numbers, today's date
    {"chart_b.txt", Overprinting, ChartBWithMessage()},
    {"chart_c.txt", Overprinting, Chart('C')},
    {"chart_d.txt", Overprinting, Chart('D')},
    {"chart_e.txt", Overprinting, Chart('E')},
    {"chart_f.txt", Overprinting, Chart('F')},
    {"chart_g.txt", Overprinting, Chart('G', Numbering::Code, false)},
    {"chart_h.txt", Overprinting, Chart('H', Numbering::Standardized)},
    {"chart_h_backspace.txt", BackspaceOnly, Chart('H')},  // names underlined by backing over them
    {"chart_a_buffered.txt", NoOverprint, Chart('A', Numbering::None)},
    {"chart_b_buffered.txt", NoOverprint, Chart('B')},
    {"chart_b_backspace.txt", BackspaceOnly, Chart('B', Numbering::Code, false)},  // 200 backspaces return the head
};

std::string RunChart(const ChartCase& c, DeviceKind device) {
    ReportRig rig(c.options);
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, device);
    EXPECT_TRUE(kw::RunAncestorChart(rig.report(), c.settings));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.output();
}

// The chart menu's questions fill the settings the chart is printed from.
TEST(AncestorChart, TheQuestionsFillTheSettings) {
    struct Case {
        void (*options)(kw::Options&);
        const char* keys;  // the format letter, the answers and the root ("\r" is Enter)
        Settings expected;
    };
    const Case cases[] = {
        {Overprinting, "A\r\r\r6\r", Chart('A')},
        {Overprinting, "BS\rY" "Compiled by A. Person\r12 Long Road\r\r\r\r6\r", ChartBWithMessage()},
        {Overprinting, "E6\r", Chart('E')},
        {Overprinting, "G\rN\r6\r", Chart('G', Numbering::Code, false)},
        {Overprinting, "HS6\r", Chart('H', Numbering::Standardized)},
        {NoOverprint, "AN\r6\r", Chart('A', Numbering::None)},
        {BackspaceOnly, "B\rN\r6\r", Chart('B', Numbering::Code, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ReportRig rig(c.options);
        kwtest::SmithFamily(rig);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type(c.keys);
        // The output file is named before the questions.
        kw::ReportOutput output = kw::OpenReportOutput(rig.report(), 60, 21);
        std::optional<Settings> asked = kw::AskAncestorChart(rig.report());
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        ASSERT_TRUE(asked.has_value());
        for (std::string& line : asked->bottom.lines) line = kw::RightTrimmed(line);
        EXPECT_TRUE(*asked == c.expected);
    }
}

// The menu's run and the run from settings write the same bytes.
TEST(AncestorChart, TheKeyedRunAndTheRunFromSettingsWriteTheSameBytes) {
    ReportRig rig(Overprinting);
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
    rig.type("BS\rY" "Compiled by A. Person\r12 Long Road\r\r\r\r6\r");
    kw::AncestorChart(rig.report());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    const std::string keyed = rig.output();
    EXPECT_NE(keyed.find("12 Long Road"), std::string::npos);
    EXPECT_EQ(RunChart({"", Overprinting, ChartBWithMessage()}, DeviceKind::DiskWithCodes), keyed);
}

TEST(AncestorChart, ARunFromSettingsRefusesWithTheReason) {
    struct Case {
        void (*options)(kw::Options&);
        Settings settings;
        std::string reason;
    };
    for (const Case& c : {Case{NoOverprint, Chart('C'), "A, B & H are the only routines for printers that don't backspace or CR"},
                          Case{Overprinting, Chart('Z'), "no chart format Z"},
                          Case{Overprinting, {.format = 'A', .person = 99}, "INVALID NUMBER"},
                          Case{Overprinting, {.format = 'A', .person = 0}, "INVALID NUMBER"}}) {
        ReportRig rig(c.options);
        kwtest::SmithFamily(rig);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        EXPECT_EQ(kw::RunAncestorChart(rig.report(), c.settings).reason(), c.reason);
        EXPECT_FALSE(std::filesystem::exists(rig.outputPath()));
    }
}

TEST(AncestorChart, EachFormatToDiskWithCodesMatchesItsGoldenFile) {
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(RunChart(c, DeviceKind::DiskWithCodes), c.golden);
    }
}

// A disk file without codes is plain text, one line a line: formats A, B
// and H come as for a printer that can neither backspace nor return without
// a line feed (the same chart a file with codes gets for such a printer,
// without the codes), and no carriage return or backspace stands alone.
TEST(AncestorChart, WithoutCodesAChartIsWrittenAsForAPrinterThatCannotGoBack) {
    const std::string compressed = std::string("\x0f") + std::string(6, '\0');
    const std::string regular = std::string("\x12") + std::string(6, '\0');
    for (const Settings& chart : {Chart('A', Numbering::None), Chart('A', Numbering::Standardized), Chart('B'),
                                  Chart('H', Numbering::Standardized), Chart('H')}) {
        SCOPED_TRACE(chart.format);
        const std::string plain = RunChart({"", Overprinting, chart}, DeviceKind::DiskWithoutCodes);
        std::string withCodes = RunChart({"", NoOverprint, chart}, DeviceKind::DiskWithCodes);
        for (const std::string& code : {compressed, regular})
            for (auto at = withCodes.find(code); at != std::string::npos; at = withCodes.find(code))
                withCodes.erase(at, code.size());
        EXPECT_EQ(plain, withCodes);
        EXPECT_NE(plain.find("Robert Smith"), std::string::npos);
        EXPECT_EQ(plain.find('\b'), std::string::npos);
        for (auto at = plain.find('\r'); at != std::string::npos; at = plain.find('\r', at + 1))
            ASSERT_EQ(plain[at + 1], '\n') << "a carriage return alone at " << at;
    }
}

}  // namespace

namespace {

const std::string kInterrupted = "\r\n - Printout interrupted -\r\n\f";

TEST(AncestorChart, EscStopsThePrintoutBetweenLinesAndThePrinterIsTold) {
    std::string full;
    {
        ReportRig rig(Overprinting);
        kwtest::SmithFamily(rig);
        rig.toPrinter();
        EXPECT_TRUE(kw::RunAncestorChart(rig.report(), Chart('A')));
        full = rig.printed();
    }
    for (int poll : {1, 9, 40}) {
        SCOPED_TRACE(poll);
        ReportRig rig(Overprinting);
        kwtest::SmithFamily(rig);
        rig.toPrinter();
        rig.fx.console.escAtPoll = poll;
        EXPECT_TRUE(kw::RunAncestorChart(rig.report(), Chart('A')));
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
        rig.keys().press(c.answer);
        EXPECT_TRUE(kw::RunAncestorChart(rig.report(), Chart('B')));
        EXPECT_TRUE(rig.fx.console.everShown(23, 22, "Insert next page and push Enter (or Esc to quit)"));
        const std::string out = rig.printed();
        EXPECT_EQ(out.find("Henry Smith") != std::string::npos, c.secondSheet);
        EXPECT_EQ(out.ends_with(kInterrupted), !c.secondSheet);
    }
}

std::size_t LineEnds(std::string_view text) {
    std::size_t n = 0;
    for (auto at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++n;
    return n;
}

// Double spacing gives each row four lines: format E's main chart fills
// two sheets of 64 lines (three empty lines, 31 rows, the last line), and
// its later generations the same 128 lines; F's sheets take no more each.
TEST(AncestorChart, DoubleSpacedChartsFitTheirSheets) {
    const std::string e = RunChart({"", Overprinting, Chart('E')}, DeviceKind::DiskWithCodes);
    const auto firstFeed = e.find('\f');
    ASSERT_NE(firstFeed, std::string::npos);
    EXPECT_EQ(LineEnds(std::string_view(e).substr(0, firstFeed)), 128u);
    EXPECT_EQ(LineEnds(std::string_view(e).substr(firstFeed + 1)), 128u);
    const std::string f = RunChart({"", Overprinting, Chart('F')}, DeviceKind::DiskWithCodes);
    std::size_t sheets = 0;
    for (std::size_t at = 0, feed; (feed = f.find('\f', at)) != std::string::npos; at = feed + 1, ++sheets)
        EXPECT_LE(LineEnds(std::string_view(f).substr(at, feed - at)), 128u) << "sheet " << sheets;
    EXPECT_EQ(sheets, 3u);
}

// With "Pause after each page" the double-spaced chart stops between rows
// 15 and 16, at the end of the first sheet: 3 empty lines and 15 rows of 4.
TEST(AncestorChart, TheDoubleSpacedChartPausesAtTheEndOfItsFirstSheet) {
    const auto pausing = [](kw::Options& o) {
        Overprinting(o);
        o.setNumber(kw::Setting::PauseAfterPage, 1);
    };
    ReportRig rig(pausing);
    kwtest::SmithFamily(rig);
    rig.toPrinter();
    rig.keys().press(keys::Esc);  // at the first pause
    EXPECT_TRUE(kw::RunAncestorChart(rig.report(), Chart('E')));
    const std::string out = rig.printed();
    ASSERT_TRUE(out.ends_with(kInterrupted));
    EXPECT_EQ(LineEnds(std::string_view(out).substr(0, out.size() - kInterrupted.size())), 3u + 15u * 4u);
}

TEST(AncestorChart, FormatsThatOverprintAreRefusedToAPrinterThatCannot) {
    struct Case {
        const char* format;
        void (*options)(kw::Options&);
        DeviceKind device;
    };
    for (const Case c : {Case{"C", NoOverprint, DeviceKind::DiskWithCodes}, {"G", NoOverprint, DeviceKind::DiskWithCodes},
                         {"D", Overprinting, DeviceKind::DiskWithoutCodes}, {"E", Overprinting, DeviceKind::DiskWithoutCodes}}) {
        SCOPED_TRACE(c.format);
        const char* format = c.format;
        ReportRig rig(c.options);
        kwtest::SmithFamily(rig);
        kwtest::ToDiskFile(rig, c.device);
        rig.type(format);
        const auto before = rig.fx.console.clockMs();
        kw::AncestorChart(rig.report());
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
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type(std::string("A\r\r\r") + root + "\r");
        kw::AncestorChart(rig.report());
        EXPECT_EQ(rig.fx.console.beeps(), 1) << root;
        EXPECT_EQ(rig.output(), "") << root;
    }
}

// A chart given up at its root question has written nothing: the file it
// made for its output is not left behind, and a file that was there already
// stays as it was.
TEST(AncestorChart, AChartGivenUpBeforeItsFirstLineLeavesNoFile) {
    for (const char* before : {"", "an earlier report\r\n"}) {
        SCOPED_TRACE(before);
        ReportRig rig;
        kwtest::SmithFamily(rig);
        if (*before) kwtest::writeFile(rig.outputPath(), before);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type("A\r\r\r\r");  // the root's answer left empty
        kw::AncestorChart(rig.report());
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        EXPECT_EQ(std::filesystem::exists(rig.outputPath()), *before != '\0');
        EXPECT_EQ(rig.output(), before);
    }
}

TEST(AncestorChart, ARootNamedByNameIsPickedFromTheIndex) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
    rig.type("A\r\r\rRobert Smith\r");
    rig.keys().press(keys::F1);  // the one match is the person
    kw::AncestorChart(rig.report());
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
    for (const char format : {'A', 'E', 'H'}) {
        SCOPED_TRACE(format);
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        EXPECT_TRUE(kw::RunAncestorChart(rig.report(), Chart(format)));
        const std::string out = rig.output();
        EXPECT_NE(out.find("Robert Smith"), std::string::npos);
        EXPECT_EQ(out.find("Martha Hill"), std::string::npos);
        EXPECT_EQ(out.find("Richard Smith"), std::string::npos);
        // The chart ran to its end: the form feed, then the regular print codes.
        EXPECT_TRUE(out.ends_with("\f\x12" + std::string(6, '\0')));
        std::filesystem::remove(rig.outputPath());
    }
}

TEST(AncestorChart, DisplayOnTheScreenShowsFourGenerations) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.toDevice(DeviceKind::Display);
    rig.type("6\r\r");
    kw::AncestorChart(rig.report());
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
    kw::AncestorChart(rig.report());
    EXPECT_TRUE(rig.fx.console.everShown(4, 2, "Spouse of # 3 is # 5 "));
    EXPECT_TRUE(rig.fx.console.everShown(2, 2, "Descendants of # 3 are:"));
    EXPECT_TRUE(rig.fx.console.everShown(3, 2, " 6 "));
    EXPECT_EQ(rig.fx.screenText(4, 2, 21), "Spouse of # 1 is # 2 ");
    EXPECT_EQ(rig.fx.screenText(3, 2, 6), " 8    ");
}

}  // namespace
