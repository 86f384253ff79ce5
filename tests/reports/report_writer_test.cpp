#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/program/program_state.h"
#include "common/reports/report_writer.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Keeps what a report sends, as the device would receive it; fails (for
// good) at the write numbered failAt, 0 for never.
class CaptureChannel : public OutputChannel {
public:
    explicit CaptureChannel(int failAt = 0) : failAt_(failAt) {}
    std::string bytes;

private:
    void send(std::string_view b) override {
        if (++writes_ == failAt_) {
            fail("disk full");
            return;
        }
        bytes += b;
    }
    int failAt_;
    int writes_ = 0;
};

// A keyboard that is empty but for Esc at the k-th look (0: never).
class EscAtLook : public HeadlessConsole {
public:
    explicit EscAtLook(int k) : k_(k) {}
    std::optional<Key> pollKey() override {
        if (++looks_ == k_) return keys::Esc;
        return std::nullopt;
    }

private:
    int k_;
    int looks_ = 0;
};

Options WithCompressedCode(bool on) {
    Options o;
    o.setNumber(Setting::Compressed1, on ? 15 : 0);
    for (int i = 1; i < 7; ++i) o.setNumber(static_cast<int>(Setting::Compressed1) + i, 256);
    return o;
}

// A report as they are all made: compressed print and a heading on each
// page, its lines, a page break when the page is full, and its own words
// when Esc stops it.
std::string RunSmallReport(const ReportLayout& layout, const Options& options, int lines, int escAt) {
    CaptureChannel channel;
    EscAtLook console(escAt);
    ReportWriter w(console, options, channel, layout);
    const auto heading = [&] {
        w.style(PrintStyle::Compressed);
        w.line("PAGE " + std::to_string(w.page()));
    };
    heading();
    for (int n = 1; n <= lines && w.ok(); ++n) {
        if (w.pageFull()) {
            w.formFeed();
            w.newPage();
            heading();
        }
        w.line("line " + std::to_string(n));
    }
    if (w.interrupted()) w.line("-INT-");
    EXPECT_TRUE(w.finish());
    return channel.bytes;
}

}  // namespace

TEST(ReportWriter, DevicePageLengthEscAndCodesGiveTheBytes) {
    const OutputDevice printer(kKinwardDevices, DeviceKind::Printer);
    const OutputDevice screen(kKinwardDevices, DeviceKind::Display);
    const OutputDevice withCodes(kKinwardDevices, DeviceKind::DiskWithCodes);
    const OutputDevice plain(kKinwardDevices, DeviceKind::DiskWithoutCodes);
    const OutputDevice tabs(kKwreportDevices, DeviceKind::DiskWithTabs);
    struct Case {
        const char* what;
        const OutputDevice& device;
        std::string lineEnd;  // the program's line end on paper and disk
        int printerLines;
        int screenLines;
        bool codes;
        int escAt;  // the line end at which Esc is pressed, 0 never
        std::string bytes;
    };
    const Case cases[] = {
        {"printer, 3 a page", printer, "\r\n", 3, 2, true, 0,
         "\x0fPAGE 1\r\nline 1\r\nline 2\r\n\f\x0fPAGE 2\r\nline 3\r\nline 4\r\n"},
        {"printer, codes off", printer, "\r\n", 3, 2, false, 0,
         "PAGE 1\r\nline 1\r\nline 2\r\n\fPAGE 2\r\nline 3\r\nline 4\r\n"},
        {"printer, Esc at the 2nd line end", printer, "\r\n", 3, 2, true, 2, "\x0fPAGE 1\r\nline 1\r\n-INT-\r\n"},
        // The report looks at ok() before each line: the line after the heading still goes out.
        {"printer, Esc on the heading of page 2", printer, "\r\n", 3, 2, true, 4,
         "\x0fPAGE 1\r\nline 1\r\nline 2\r\n\f\x0fPAGE 2\r\nline 3\r\n-INT-\r\n"},
        {"screen: CR alone, its own page length, no codes", screen, "\r\n", 3, 2, true, 0,
         "PAGE 1\rline 1\r\fPAGE 2\rline 2\r\fPAGE 3\rline 3\r\fPAGE 4\rline 4\r"},
        {"disk with codes pages as the printer", withCodes, "\r\n", 3, 2, true, 0,
         "\x0fPAGE 1\r\nline 1\r\nline 2\r\n\f\x0fPAGE 2\r\nline 3\r\nline 4\r\n"},
        {"disk without codes: one endless page", plain, "\r\n", 3, 2, true, 0,
         "PAGE 1\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\n"},
        {"KWREPORT disk with tabs: its line end, no codes", tabs, "\n\r", 4, 2, true, 0,
         "PAGE 1\n\rline 1\n\rline 2\n\rline 3\n\r\fPAGE 2\n\rline 4\n\r"},
        {"KWREPORT disk with tabs, Esc at once", tabs, "\r", 4, 2, true, 1, "PAGE 1\r-INT-\r"},
    };
    for (const Case& c : cases) {
        const ReportLayout layout = LayoutFor(c.device, {c.printerLines, c.screenLines}, c.lineEnd);
        EXPECT_EQ(RunSmallReport(layout, WithCompressedCode(c.codes), 4, c.escAt), c.bytes) << c.what;
    }
}

TEST(ReportWriter, TabsOnlyWhereTheDeviceSeparatesColumnsWithThem) {
    for (const auto& [device, bytes] : {std::pair{OutputDevice(kKwreportDevices, DeviceKind::DiskWithTabs), "a\tb\r\n"},
                                        std::pair{OutputDevice(kKwreportDevices, DeviceKind::DiskWithCodes), "a   b\r\n"}}) {
        CaptureChannel channel;
        HeadlessConsole console;
        Options options;
        ReportWriter w(console, options, channel, LayoutFor(device, {60, 20}, "\r\n"));
        w.text("a");
        w.tabOr("   ");
        w.line("b");
        ASSERT_TRUE(w.finish());
        EXPECT_EQ(channel.bytes, bytes);
    }
}

// A page is sent at its form feed, so the printer has it before the report
// pauses for paper; a look at the keyboard between persons sees Esc.
TEST(ReportWriter, AFormFeedSendsThePageAndEscIsSeenBetweenPersons) {
    kwtest::TempDir dir;
    const std::string path = dir.file("OUT.TXT");
    FileChannel channel(path);
    EscAtLook console(2);
    const OutputDevice printer(kKinwardDevices, DeviceKind::Printer);
    ReportWriter w(console, Options(), channel, LayoutFor(printer, {60, 20}, "\r\n"));
    w.line("first page");  // the keyboard's first look
    EXPECT_EQ(kwtest::readFile(path), "");
    w.formFeed();
    EXPECT_EQ(kwtest::readFile(path), "first page\r\n\f");
    EXPECT_FALSE(w.checkKeyboard());
    EXPECT_TRUE(w.interrupted());
    EXPECT_TRUE(w.finish());
}

TEST(ReportWriter, TheFirstFailureIsKeptNothingMoreIsWrittenAndTheUserIsTold) {
    kwtest::TempDir dir;
    HeadlessConsole console;
    HeadlessHost host;
    ProgramState st(console, host, dir.str());
    ReportOutput out;
    static_cast<ReportLayout&>(out) = LayoutFor(st.output, {60, 20}, "\r\n");
    out.channel = std::make_unique<CaptureChannel>(2);  // the second write (a whole line) fails
    auto& channel = static_cast<CaptureChannel&>(*out.channel);
    {
        ReportWriter w(st, out);
        for (int n = 1; n <= 5 && w.ok(); ++n) w.line("line");
        EXPECT_FALSE(w.ok());
        EXPECT_EQ(w.status().reason(), "disk full");
        w.line("more");
        EXPECT_EQ(channel.bytes, "line\r\n");
        EXPECT_EQ(console.beeps(), 0);
        EXPECT_FALSE(w.finish());
        EXPECT_EQ(console.beeps(), 1);  // the failure, shown once on row 25
        EXPECT_FALSE(w.finish());
    }
    EXPECT_EQ(console.beeps(), 1);  // and not again when the writer goes
}

TEST(ReportWriter, OnTheScreenLinesAreRowsAndColoursShow) {
    kwtest::TempDir dir;
    HeadlessConsole console;
    HeadlessHost host;
    ProgramState st(console, host, dir.str());
    st.output.select(DeviceKind::Display);
    ReportOutput out = OpenReportOutput(st, {54, 17});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.linesPerPage, 17);
    ReportWriter w(st, out);
    EXPECT_TRUE(w.toScreen());
    w.colour(attr(15, 0));
    w.text("Name");
    w.colour(kGreyOnBlack);
    w.line(" rest");
    w.line("second");
    ASSERT_TRUE(w.finish());
    EXPECT_EQ(console.page().rowText(1), "Name rest");
    EXPECT_EQ(console.page().rowText(2), "second");
    EXPECT_EQ(console.page().at(1, 1).attr, attr(15, 0));
    EXPECT_EQ(console.page().at(1, 6).attr, kGreyOnBlack);
    EXPECT_EQ(w.lines(), 2);
}
