/*
 * Tests OpenReportOutput and LayoutFor. As the output device is cycled in a ProgramState, they
 * check which channel a report gets, how many lines make its page and whether printer codes are
 * sent. A second printer that is not there stops the report with one beep, and a disk file with
 * codes may have its own page length.
 */
#include <gtest/gtest.h>

#include "common/program/program_state.h"
#include "common/reports/report_context.h"
#include "common/reports/report_output.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

using namespace kw;

namespace {
struct Rig {
    kwtest::TempDir dir;
    HeadlessConsole console;
    HeadlessHost host;
    ProgramState st{console, host, dir.str()};
    // The default output name is padded with trailing blanks; the file the disk devices create
    // carries it without them.
    explicit Rig(KeyScript s = {}) : console(std::move(s)) { st.defaultOutputName = "10Dec26.TXT        "; }
};
}  // namespace

TEST(ReportOutput, EachDeviceGetsItsChannelAndPageLength) {
    {
        Rig rig;
        // The printer, the first device, is redirected to a file through this environment
        // variable; it takes the first page length, 54, and printer codes.
        rig.host.environment["KINWARD_LPT1"] = rig.dir.file("printer.out");
        ReportOutput out = OpenReportOutput(ReportContextOf(rig.st), 54, 20);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.linesPerPage, 54);
        EXPECT_TRUE(out.sendCodes);
        EXPECT_TRUE(out.channel->write("AB\r\n"));
        EXPECT_TRUE(out.channel->close());
        EXPECT_EQ(kwtest::readFile(rig.dir.file("printer.out")), "AB\r\n");
    }
    {
        Rig rig;
        rig.st.output.cycle();  // display
        ReportOutput out = OpenReportOutput(ReportContextOf(rig.st), 54, 20);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.linesPerPage, 20);
        EXPECT_FALSE(out.sendCodes);
    }
    for (int presses : {2, 3}) {
        // Two cycles give the disk with codes (printer length, codes sent) and three the disk
        // without codes (30000 lines, no codes); the scripted Enter is taken during opening, and
        // the file appears under the default name.
        Rig rig(KeyScript().press(keys::Enter));
        for (int i = 0; i < presses; ++i) rig.st.output.cycle();
        ReportOutput out = OpenReportOutput(ReportContextOf(rig.st), 54, 20);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.linesPerPage, presses == 2 ? 54 : 30000);
        EXPECT_EQ(out.sendCodes, presses == 2);
        EXPECT_TRUE(out.channel->write("x"));
        EXPECT_TRUE(out.channel->close());
        EXPECT_EQ(kwtest::readFile(rig.dir.file("10Dec26.TXT")), "x");
    }
}

TEST(ReportOutput, AMissingSecondPrinterIsReportedAndTheReportDoesNotStart) {
    Rig rig;
    Options o = NewOptions(true, "");
    // Port 2 has no mapping in the host environment, so opening fails and the user hears one beep.
    o.setNumber(Setting::PrinterPort, 2);
    rig.st.options = o;
    ReportOutput out = OpenReportOutput(ReportContextOf(rig.st), 54, 20);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(rig.console.beeps(), 1);
}

TEST(ReportOutput, ADiskFileWithCodesMayHaveItsOwnPageLength) {
    struct Case {
        DeviceKind kind;
        int lines;
    };
    // The list is in the order printer, screen, disk without codes, disk with codes; given only
    // the first two, as the test does next, the disk with codes falls back to the printer's 58.
    const PageLengths lists{58, 22, kNoPageBreaks, 54};
    for (const Case c : {Case{DeviceKind::Printer, 58}, Case{DeviceKind::DiskWithCodes, 54},
                         Case{DeviceKind::DiskWithoutCodes, kNoPageBreaks}, Case{DeviceKind::Display, 22}})
        EXPECT_EQ(LayoutFor(OutputDevice(c.kind), lists, "\r\n").linesPerPage, c.lines);
    EXPECT_EQ(LayoutFor(OutputDevice(DeviceKind::DiskWithCodes), {58, 22}, "\r\n").linesPerPage, 58);
}
