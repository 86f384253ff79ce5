/*
 * Tests output devices and the channels that carry report bytes. Devices cycle through printer,
 * screen and two disk kinds, each with menu labels and flags. A date gives the default output file
 * name. The printer ports come from the KINWARD_LPT1 and KINWARD_LPT2 environment variables of a
 * headless host, each naming a file or, after a leading '|', a command. FileChannel, the printer
 * channel and ConsoleChannel share write, flush, close, failed and error. Once a channel has
 * failed or closed, write and close return false, and error() explains why.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/console/output_channel.h"
#include "common/console/output_device.h"
#include "platform/headless_console.h"
#include "platform/host.h"
#include "support/test_support.h"

using namespace kw;

// The default device table cycles P, D, A, B and wraps back to P; the labels keep their leading
// blanks because the tests compare them exactly.
TEST(OutputDevice, F9CyclesThroughTheFourDevices) {
    struct Step {
        char letter;
        const char* menu;
        const char* action;
    };
    const Step steps[] = {
        {'P', "PRINTER", "  PRINT"},
        {'D', "SCREEN", "DISPLAY"},
        {'A', "  DISK with codes", "  PRINT"},
        {'B', "DISK without codes", "  PRINT"},
        {'P', "PRINTER", "  PRINT"},
    };
    OutputDevice device;
    for (const auto& s : steps) {
        EXPECT_EQ(device.letter(), s.letter);
        EXPECT_EQ(device.menuName(), s.menu);
        EXPECT_EQ(device.actionWord(), s.action);
        device.cycle();
    }
}

TEST(OutputDevice, KwreportsFourthDeviceIsADiskFileWithTabs) {
    // The kwreport table puts P and D labels at column 61 and A and B labels at 55. Its fourth
    // device writes to disk with tabs.
    OutputDevice device = OutputDevice::atStart(1, kKwreportDevices);
    std::string seen;
    for (int i = 0; i < 5; ++i, device.cycle())
        seen += std::string(1, device.letter()) + "=" + std::string(device.menuName()) + "@" +
                std::to_string(device.menuColumn()) + (device.facts().tabs ? " tabs" : "") + ";";
    EXPECT_EQ(seen, "P=PRINTER@61;D=SCREEN@61;A= DISK with codes  @55;B=DISK w/tabs for DTP@55 tabs;P=PRINTER@61;");
    EXPECT_FALSE(OutputDevice(kKwreportDevices, DeviceKind::DiskWithTabs).sendsPrinterCodes());
    EXPECT_TRUE(OutputDevice(kKwreportDevices, DeviceKind::DiskWithTabs).isDisk());
    // A kind the table lacks gives its first device.
    EXPECT_EQ(OutputDevice(kKwreportDevices, DeviceKind::DiskWithoutCodes).letter(), 'P');
}

TEST(OutputDevice, CodesGoToThePrinterAndTheDiskWithCodesOnly) {
    EXPECT_TRUE(OutputDevice(OutputDevice::Kind::Printer).sendsPrinterCodes());
    EXPECT_TRUE(OutputDevice(OutputDevice::Kind::DiskWithCodes).sendsPrinterCodes());
    EXPECT_FALSE(OutputDevice(OutputDevice::Kind::DiskWithoutCodes).sendsPrinterCodes());
    EXPECT_FALSE(OutputDevice(OutputDevice::Kind::Display).sendsPrinterCodes());
    EXPECT_TRUE(OutputDevice(OutputDevice::Kind::DiskWithoutCodes).isDisk());
    EXPECT_FALSE(OutputDevice(OutputDevice::Kind::Printer).isDisk());
}

TEST(OutputDevice, StartsOnTheScreenOnlyWhenOutputBeginsThere) {
    // Only 2 starts output on the screen; 1, 0 and any other value start on the printer.
    EXPECT_EQ(OutputDevice::atStart(2).letter(), 'D');
    EXPECT_EQ(OutputDevice::atStart(1).letter(), 'P');
    EXPECT_EQ(OutputDevice::atStart(0).letter(), 'P');
}

TEST(OutputDevice, DefaultFileNameFromTheDate) {
    struct Case {
        CivilDate date;
        const char* name;
    };
    // Names read day, three-letter month and two-digit year plus ".TXT", padded to 19 characters.
    // A month outside 1 to 12 gives "***".
    const Case cases[] = {
        {{2026, 12, 10}, "10Dec26.TXT        "},
        {{2001, 1, 5}, "05Jan01.TXT        "},
        {{1999, 9, 30}, "30Sep99.TXT        "},
        {{2026, 13, 10}, "10***26.TXT        "},
        {{2026, 0, 10}, "10***26.TXT        "},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultOutputFileName(c.date), c.name);
}

TEST(PrinterPorts, DestinationsFromTheEnvironment) {
    kwtest::TempDir dir;
    struct Case {
        int port;
        const char* lpt1;  // nullptr: unset
        const char* lpt2;
        PrinterDestination::Kind kind;
        std::string target;
    };
    const std::string file = dir.file("printer.out");
    const Case cases[] = {
        {1, nullptr, nullptr, PrinterDestination::Kind::File, "LPT1.PRN"},
        {0, nullptr, nullptr, PrinterDestination::Kind::File, "LPT1.PRN"},  // anything but 2 is LPT1
        {2, nullptr, nullptr, PrinterDestination::Kind::None, ""},
        {2, nullptr, file.c_str(), PrinterDestination::Kind::File, file},
        {1, "|lp -o raw", nullptr, PrinterDestination::Kind::Command, "lp -o raw"},
        {1, "", nullptr, PrinterDestination::Kind::None, ""},
        {1, "|  ", nullptr, PrinterDestination::Kind::None, ""},
    };
    for (const auto& c : cases) {
        HeadlessHost host;
        if (c.lpt1) host.environment["KINWARD_LPT1"] = c.lpt1;
        if (c.lpt2) host.environment["KINWARD_LPT2"] = c.lpt2;
        PrinterDestination d = PrinterFor(host, c.port);
        EXPECT_EQ(d.kind, c.kind) << c.port << " " << (c.lpt1 ? c.lpt1 : "-");
        EXPECT_EQ(d.target, c.target);
        // The port name follows the same rule: 2 is LPT2, anything else LPT1.
        EXPECT_EQ(d.port, c.port == 2 ? "LPT2" : "LPT1");
    }
}

TEST(PrinterPorts, StatusTest) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("existing.prn"), "old");
    struct Case {
        std::optional<std::string> lpt2;
        int status;
    };
    const Case cases[] = {
        {std::nullopt, kNoPrinter},
        {dir.file("new.prn"), kPrinterReady},
        {dir.file("existing.prn"), kPrinterReady},
        {dir.file("no/such/dir/x.prn"), kPrinterError},
        {dir.str(), kPrinterError},  // a directory is no printer
        {"|cat >/dev/null", kPrinterReady},
    };
    for (const auto& c : cases) {
        HeadlessHost host;
        if (c.lpt2) host.environment["KINWARD_LPT2"] = *c.lpt2;
        EXPECT_EQ(OutputDevice::printerReady(host, 2), c.status) << c.lpt2.value_or("(unset)");
    }
    EXPECT_TRUE(PrinterStatusReady(kPrinterReady));
    EXPECT_FALSE(PrinterStatusReady(kNoPrinter));
    EXPECT_FALSE(PrinterStatusReady(kPrinterError));
    // PrinterStatusReady also judges raw status numbers; these lists pin which values count as
    // ready and which do not.
    for (int ready : {0, 16, 80, 88, 144, 200, 208}) EXPECT_TRUE(PrinterStatusReady(ready)) << ready;
    for (int notReady : {24, 48, 72, 128, 136, 255}) EXPECT_FALSE(PrinterStatusReady(notReady)) << notReady;
}

TEST(FileChannel, CreatesThenAppendsOnTheNextOpen) {
    kwtest::TempDir dir;
    const std::string path = dir.file("REPORT.TXT");
    {
        // The first open creates the file; the block closes it before the second open.
        FileChannel first(path);
        ASSERT_FALSE(first.failed()) << first.error();
        EXPECT_TRUE(first.write("first report\r\n"));
        EXPECT_TRUE(first.close());
    }
    EXPECT_EQ(kwtest::readFile(path), "first report\r\n");
    FileChannel second(path);
    // The explicit length of 15 keeps the embedded NUL, and the second open appends after the
    // first report instead of truncating.
    EXPECT_TRUE(second.write(std::string("second\0report\r\n", 15)));
    EXPECT_TRUE(second.close());
    EXPECT_EQ(kwtest::readFile(path), std::string("first report\r\nsecond\0report\r\n", 29));
}

// A file gets its bytes in blocks: what is written waits until a block is
// full, a flush or the close.
TEST(FileChannel, BytesGoOutInBlocksAtAFlushAndAtTheClose) {
    kwtest::TempDir dir;
    const std::string path = dir.file("REPORT.TXT");
    FileChannel channel(path);
    EXPECT_TRUE(channel.write("page one\r\n\f"));
    // The 11 bytes stay buffered until flush.
    EXPECT_EQ(kwtest::readFile(path), "");
    EXPECT_TRUE(channel.flush());
    EXPECT_EQ(kwtest::readFile(path), "page one\r\n\f");
    const std::string block(40000, 'x');
    EXPECT_TRUE(channel.write(block));
    // A 40000-byte write goes out at once, so the file holds all 40011 bytes without another
    // flush.
    EXPECT_EQ(kwtest::readFile(path).size(), 11u + block.size());
    // These three bytes stay buffered until the close.
    EXPECT_TRUE(channel.write("end"));
    EXPECT_TRUE(channel.close());
    EXPECT_EQ(kwtest::readFile(path), "page one\r\n\f" + block + "end");
    // Nothing is taken after the close, and the channel keeps saying so.
    EXPECT_FALSE(channel.write("late"));
    EXPECT_EQ(channel.error(), "output closed");
    EXPECT_FALSE(channel.close());
    EXPECT_EQ(kwtest::readFile(path), "page one\r\n\f" + block + "end");
}

TEST(FileChannel, AnOpenThatFailsIsReportedAndNothingIsWritten) {
    kwtest::TempDir dir;
    const std::string path = dir.file("NOWHERE/REPORT.TXT");
    FileChannel channel(path);
    EXPECT_TRUE(channel.failed());
    // The error text names the path that could not be opened.
    EXPECT_NE(channel.error().find(path), std::string::npos) << channel.error();
    EXPECT_FALSE(channel.write("lost"));
    EXPECT_FALSE(channel.close());
}

TEST(PrinterChannel, AFilePortIsAppendedTo) {
    kwtest::TempDir dir;
    HeadlessHost host;
    host.environment["KINWARD_LPT1"] = dir.file("lpt1.out");
    // The existing content is kept, and the channel appends after it.
    kwtest::writeFile(dir.file("lpt1.out"), "before|");
    auto channel = OpenPrinterChannel(host, 1);
    // The escape byte and the text pass through raw.
    EXPECT_TRUE(channel->write("\x1b" "E bold"));
    EXPECT_TRUE(channel->close());
    EXPECT_EQ(kwtest::readFile(dir.file("lpt1.out")), "before|\x1b" "E bold");
}

TEST(PrinterChannel, APortWithoutPrinterFailsAtOnce) {
    HeadlessHost host;
    // Port 2 has no variable set, so the channel fails at once, and its error names KINWARD_LPT2.
    auto channel = OpenPrinterChannel(host, 2);
    EXPECT_TRUE(channel->failed());
    EXPECT_NE(channel->error().find("KINWARD_LPT2"), std::string::npos) << channel->error();
    EXPECT_FALSE(channel->write("x"));
}

TEST(PrinterChannel, AnUnwritableFilePortFails) {
    kwtest::TempDir dir;
    HeadlessHost host;
    // The variable names a file in a missing directory, so opening fails; close then reports
    // failure too.
    host.environment["KINWARD_LPT1"] = dir.file("missing/lpt1.out");
    auto channel = OpenPrinterChannel(host, 1);
    EXPECT_TRUE(channel->failed());
    EXPECT_FALSE(channel->close());
}

TEST(PrinterChannel, ACommandPortReceivesTheBytesOnItsInput) {
    kwtest::TempDir dir;
    HeadlessHost host;
    host.environment["KINWARD_LPT1"] = "|cat > '" + dir.file("piped.out") + "'";
    auto channel = OpenPrinterChannel(host, 1);
    // The length of 24 keeps the NUL byte; the test checks that every byte reaches the command's
    // input unchanged.
    const std::string bytes("line 1\r\n\x0f\x00 compressed\r\n\f", 24);
    EXPECT_TRUE(channel->write(bytes));
    EXPECT_TRUE(channel->close()) << channel->error();
    EXPECT_EQ(kwtest::readFile(dir.file("piped.out")), bytes);
}

TEST(PrinterChannel, ACommandThatExitsNonZeroIsReported) {
    HeadlessHost host;
    // The command reads all its input and then exits with status 3, so the writes succeed and only
    // close reports the failure.
    host.environment["KINWARD_LPT1"] = "|cat >/dev/null; exit 3";
    auto channel = OpenPrinterChannel(host, 1);
    EXPECT_TRUE(channel->write("page\r\n"));
    EXPECT_FALSE(channel->close());
    EXPECT_NE(channel->error().find("status 3"), std::string::npos) << channel->error();
}

TEST(PrinterChannel, ACommandThatStopsReadingFailsWithoutEndingTheProgram) {
    HeadlessHost host;
    // "true" exits without reading. The test process must survive writing into a pipe whose
    // reading end is gone, and see an error instead.
    host.environment["KINWARD_LPT1"] = "|true";
    auto channel = OpenPrinterChannel(host, 1);
    // Far more than a pipe holds, so the write meets the closed end.
    EXPECT_FALSE(channel->write(std::string(1 << 20, 'x')));
    EXPECT_TRUE(channel->failed());
    EXPECT_NE(channel->error().find("stopped reading"), std::string::npos) << channel->error();
    EXPECT_FALSE(channel->close());
}

TEST(PrinterChannel, ACommandThatEndsBeforeReadingIsReportedByHowItEnded) {
    struct Case {
        const char* command;
        const char* reason;
    };
    // Each Case is copied from the braced list. Status 127 comes from the shell failing to find
    // the program.
    for (const Case c : {Case{"|exit 3", "status 3"}, Case{"|no-such-printing-program-here", "status 127"}}) {
        HeadlessHost host;
        host.environment["KINWARD_LPT1"] = c.command;
        auto channel = OpenPrinterChannel(host, 1);
        // Far more than a pipe holds: the write meets the ended command.
        EXPECT_FALSE(channel->write(std::string(1 << 20, 'x'))) << c.command;
        EXPECT_NE(channel->error().find(c.reason), std::string::npos) << c.command << ": " << channel->error();
        EXPECT_FALSE(channel->close()) << c.command;
    }
}

TEST(PrinterChannel, AMissingCommandIsReportedAtClose) {
    HeadlessHost host;
    host.environment["KINWARD_LPT1"] = "|no-such-printing-program-here";
    auto channel = OpenPrinterChannel(host, 1);
    // Whether this small write fits in the pipe depends on timing, so only the close is checked.
    static_cast<void>(channel->write("x"));  // taken or not, the failure is told at close
    EXPECT_FALSE(channel->close());
    EXPECT_NE(channel->error().find("status 127"), std::string::npos) << channel->error();
}

TEST(ConsoleChannel, CarriageReturnEndsTheLine) {
    HeadlessConsole console;
    // Text is written in the attribute given to the constructor, and output starts at the page's
    // cursor, here row 1, column 1.
    ConsoleChannel channel(console, attr(15, 1));
    // CR alone, LF alone and CR LF each end one line.
    EXPECT_TRUE(channel.write("AB\rCD\r\nEF\nGH"));
    const Page& page = console.page();
    EXPECT_EQ(page.rowText(1), "AB");
    EXPECT_EQ(page.rowText(2), "CD");  // CR LF is one line end, not two
    EXPECT_EQ(page.rowText(3), "EF");
    EXPECT_EQ(page.rowText(4), "GH");
    EXPECT_EQ(page.at(1, 1).attr, attr(15, 1));
    // After "GH" on row 4, the cursor stands at column 3.
    EXPECT_EQ(page.cursorRow, 4);
    EXPECT_EQ(page.cursorCol, 3);
}

TEST(ConsoleChannel, StartsAtTheCursorAndScrollsAtRow25) {
    HeadlessConsole console;
    Page& page = console.page();
    page.put(2, 1, "scrolled away", kGreyOnBlack);
    page.put(3, 1, "third", kGreyOnBlack);
    page.cursorRow = 24;
    page.cursorCol = 5;
    ConsoleChannel channel(console, kGreyOnBlack);
    // "one" lands at row 24, column 5. Each line end at row 25 scrolls the page up by one: two
    // scrolls move "third" from row 3 to row 1, and "one" ends up on row 22.
    EXPECT_TRUE(channel.write("one\rtwo\rthree\r"));
    EXPECT_EQ(page.rowText(1), "third");  // two lines scrolled off the top
    EXPECT_EQ(page.rowText(22), "    one");
    EXPECT_EQ(page.rowText(23), "two");
    EXPECT_EQ(page.rowText(24), "three");
    EXPECT_EQ(page.rowText(25), "");
    EXPECT_EQ(page.cursorRow, 25);
    EXPECT_EQ(page.cursorCol, 1);
}

TEST(ConsoleChannel, AFullWidthLineIsNotDoubleSpacedAndLongerLinesWrap) {
    HeadlessConsole console;
    ConsoleChannel channel(console, kGreyOnBlack);
    // Exactly 80 characters fill the row, and the CR after them does not add a blank line. The
    // 81st '-' wraps onto the next row.
    EXPECT_TRUE(channel.write(std::string(80, '=') + "\r" + std::string(81, '-') + "\rnext"));
    const Page& page = console.page();
    EXPECT_EQ(page.rowText(1), std::string(80, '='));
    EXPECT_EQ(page.rowText(2), std::string(80, '-'));
    EXPECT_EQ(page.rowText(3), "-");
    EXPECT_EQ(page.rowText(4), "next");
}

TEST(ConsoleChannel, BellBeepsAndBackspaceStepsBack) {
    HeadlessConsole console;
    ConsoleChannel channel(console, kGreyOnBlack);
    // BEL only beeps; backspace steps back over 'c', so 'X' overwrites it.
    EXPECT_TRUE(channel.write("ab\x07" "c\bX"));
    EXPECT_EQ(console.beeps(), 1);
    EXPECT_EQ(console.page().rowText(1), "abX");
}
