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

// A disk file without codes is plain text, one line a line: formats A, B
// and H come as for a printer that can neither backspace nor return without
// a line feed (the same chart a file with codes gets for such a printer,
// without the codes), and no carriage return or backspace stands alone.
TEST(AncestorChart, WithoutCodesAChartIsWrittenAsForAPrinterThatCannotGoBack) {
    const std::string compressed = std::string("\x0f") + std::string(6, '\0');
    const std::string regular = std::string("\x12") + std::string(6, '\0');
    for (const char* answers : {"AN\r", "AS\r", "B\r\r", "HS", "H\r"}) {
        SCOPED_TRACE(answers);
        const std::string plain = RunChart({"", Overprinting, answers}, DeviceKind::DiskWithoutCodes);
        std::string withCodes = RunChart({"", NoOverprint, answers}, DeviceKind::DiskWithCodes);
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

std::size_t LineEnds(std::string_view text) {
    std::size_t n = 0;
    for (auto at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++n;
    return n;
}

// Double spacing gives each row four lines: format E's main chart fills
// two sheets of 64 lines (three empty lines, 31 rows, the last line), and
// its later generations the same 128 lines; F's sheets take no more each.
TEST(AncestorChart, DoubleSpacedChartsFitTheirSheets) {
    const std::string e = RunChart({"", Overprinting, "E"}, DeviceKind::DiskWithCodes);
    const auto firstFeed = e.find('\f');
    ASSERT_NE(firstFeed, std::string::npos);
    EXPECT_EQ(LineEnds(std::string_view(e).substr(0, firstFeed)), 128u);
    EXPECT_EQ(LineEnds(std::string_view(e).substr(firstFeed + 1)), 128u);
    const std::string f = RunChart({"", Overprinting, "F"}, DeviceKind::DiskWithCodes);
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
    rig.type("E6\r");
    rig.keys().press(keys::Esc);  // at the first pause
    kw::AncestorChart(rig.st());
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
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type(std::string("A\r\r\r") + root + "\r");
        kw::AncestorChart(rig.st());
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
        kw::AncestorChart(rig.st());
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
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
        rig.type(std::string(format) + "6\r");
        kw::AncestorChart(rig.st());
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
