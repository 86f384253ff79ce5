#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/program/program_state.h"
#include "common/reports/report_writer.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// The next-sheet prompt answered with a typed line, its row blanked after.
constexpr NextSheetPrompt kTypedLineThenBlank{
    .answer = PagePause::Answer::Line, .afterwards = PagePause::Afterwards::BlankRow, .typedInPromptColour = true};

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
        ReportWriter w(ReportContextOf(st), out);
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
    ReportOutput out = OpenReportOutput(ReportContextOf(st), {54, 17});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.linesPerPage, 17);
    ReportWriter w(ReportContextOf(st), out);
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

namespace {

// Printer options: bold codes (ESC E / ESC F) or none, and what the printer
// can do to go back over a line.
Options PrinterOptions(bool bold, bool backspace, bool crWithoutLf = false, bool pauseAfterPage = false) {
    Options o;
    const int on[] = {27, 'E'}, off[] = {27, 'F'};
    for (int i = 0; i < 7; ++i) {
        o.setNumber(static_cast<int>(Setting::BoldOn1) + i, !bold ? 0 : i < 2 ? on[i] : 256);
        o.setNumber(static_cast<int>(Setting::BoldOff1) + i, !bold ? 0 : i < 2 ? off[i] : 256);
    }
    o.setNumber(Setting::CanBackspace, backspace ? 1 : 0);
    o.setNumber(Setting::CrWithoutLf, crWithoutLf ? 1 : 0);
    o.setNumber(Setting::PauseAfterPage, pauseAfterPage ? 1 : 0);
    return o;
}

// A keyboard that notes the screen's bottom rows whenever a key is read.
class RowsAtKey : public HeadlessConsole {
public:
    using HeadlessConsole::HeadlessConsole;
    std::vector<std::string> seen;  // rows 23 and 25 without trailing blanks, "|" between
    Key readKey() override {
        seen.push_back(RightTrimmed(page().rowText(23)) + "|" + RightTrimmed(page().rowText(25)));
        return HeadlessConsole::readKey();
    }
};

const OutputDevice& Device(DeviceKind kind) {
    static const OutputDevice printer(kKinwardDevices, DeviceKind::Printer);
    static const OutputDevice screen(kKinwardDevices, DeviceKind::Display);
    static const OutputDevice withCodes(kKinwardDevices, DeviceKind::DiskWithCodes);
    static const OutputDevice plain(kKinwardDevices, DeviceKind::DiskWithoutCodes);
    static const OutputDevice tabs(kKwreportDevices, DeviceKind::DiskWithTabs);
    switch (kind) {
        case DeviceKind::Printer: return printer;
        case DeviceKind::Display: return screen;
        case DeviceKind::DiskWithCodes: return withCodes;
        case DeviceKind::DiskWithoutCodes: return plain;
        case DeviceKind::DiskWithTabs: return tabs;
    }
    return plain;
}

}  // namespace

TEST(ReportWriter, EmphasisFollowsTheDeviceAndThePrinterOptions) {
    using K = DeviceKind;
    struct Case {
        K device;
        bool bold, backspace;
        std::optional<bool> boldWhen;  // the report's own bold rule, when it has one
        Emphasis emphasis;
        std::string bytes;
    };
    const Case cases[] = {
        {K::Printer, true, true, {}, Emphasis::Bold, "a \x1b" "EAl\x1b" "F! b\r\n"},
        {K::Printer, false, true, {}, Emphasis::Overstrike, "a Al\b\bAl! b\r\n"},
        {K::Printer, false, false, {}, Emphasis::Plain, "a Al! b\r\n"},
        {K::DiskWithCodes, true, false, {}, Emphasis::Bold, "a \x1b" "EAl\x1b" "F! b\r\n"},
        {K::DiskWithCodes, false, true, {}, Emphasis::Overstrike, "a Al\b\bAl! b\r\n"},
        {K::DiskWithoutCodes, true, true, {}, Emphasis::Plain, "a Al! b\r\n"},
        {K::DiskWithTabs, true, true, {}, Emphasis::Plain, "a Al! b\r\n"},
        {K::Display, true, true, {}, Emphasis::Plain, "a Al! b\r"},
        // The report's rule: bold where it says, even with no bold codes;
        // otherwise struck twice where the printer backspaces.
        {K::Printer, false, true, true, Emphasis::Bold, "a Al! b\r\n"},
        {K::Printer, true, true, false, Emphasis::Overstrike, "a Al\b\bAl! b\r\n"},
        {K::Printer, true, false, false, Emphasis::Plain, "a Al! b\r\n"},
        {K::DiskWithoutCodes, true, true, true, Emphasis::Plain, "a Al! b\r\n"},
    };
    for (const Case& c : cases) {
        CaptureChannel channel;
        HeadlessConsole console;
        ReportWriter w(console, PrinterOptions(c.bold, c.backspace), channel, LayoutFor(Device(c.device), {60, 20}, "\r\n"));
        if (c.boldWhen) w.boldWhen(*c.boldWhen);
        w.text("a ");
        w.emphasized("Al", "!");  // "!" follows plainly
        EXPECT_EQ(w.column(), 5);
        w.line(" b");
        ASSERT_TRUE(w.finish());
        EXPECT_EQ(w.emphasis(), c.emphasis) << static_cast<int>(c.device);
        EXPECT_EQ(channel.bytes, c.bytes) << static_cast<int>(c.device) << c.bold << c.backspace;
    }
}

TEST(ReportWriter, AHighlightShowsOnlyOnTheScreen) {
    kwtest::TempDir dir;
    HeadlessConsole console;
    HeadlessHost host;
    ProgramState st(console, host, dir.str());
    st.output.select(DeviceKind::Display);
    ReportOutput out = OpenReportOutput(ReportContextOf(st), {54, 17});
    ASSERT_TRUE(out.ok());
    {
        ReportWriter w(ReportContextOf(st), out);
        w.highlightOnScreen(attr(15, 0), kGreyOnBlack);
        EXPECT_EQ(w.emphasis(), Emphasis::Highlight);
        w.text("x ");
        w.emphasized("Name", " ");
        w.line("rest");
        ASSERT_TRUE(w.finish());
    }
    EXPECT_EQ(console.page().rowText(1), "x Name rest");
    EXPECT_EQ(console.page().at(1, 1).attr, kGreyOnBlack);
    EXPECT_EQ(console.page().at(1, 3).attr, attr(15, 0));
    EXPECT_EQ(console.page().at(1, 7).attr, attr(15, 0));  // the blank after the name is highlighted too
    EXPECT_EQ(console.page().at(1, 8).attr, kGreyOnBlack);

    CaptureChannel channel;
    ReportWriter paper(console, PrinterOptions(false, false), channel, LayoutFor(Device(DeviceKind::Printer), {60, 20}, "\r\n"));
    paper.highlightOnScreen(attr(15, 0), kGreyOnBlack);
    EXPECT_EQ(paper.emphasis(), Emphasis::Plain);
}

// Codes take no column, a backspace takes one back, a carriage return or a
// line end starts again; a wrap ends the line and blanks up to the column.
TEST(ReportWriter, TheColumnIsFollowedAndAWrapStartsTheNextLineThere) {
    CaptureChannel channel;
    HeadlessConsole console;
    ReportWriter w(console, PrinterOptions(true, true), channel, LayoutFor(Device(DeviceKind::Printer), {60, 20}, "\r\n"));
    w.style(PrintStyle::BoldOn);
    EXPECT_EQ(w.column(), 0);
    w.text("abcd");
    EXPECT_EQ(w.column(), 4);
    w.text("\b\b");
    EXPECT_EQ(w.column(), 2);
    w.text("\b\b\b");
    EXPECT_EQ(w.column(), 0);
    w.text({"xy", "\r", "z"});
    EXPECT_EQ(w.column(), 1);
    w.wrapTo(3);
    EXPECT_EQ(w.column(), 3);
    EXPECT_EQ(w.lines(), 1);
    w.text("q");
    EXPECT_EQ(w.column(), 4);
    w.endLine();
    EXPECT_EQ(w.column(), 0);
    ASSERT_TRUE(w.finish());
    EXPECT_EQ(channel.bytes, "\x1b" "Eabcd\b\b\b\b\bxy\rz\r\n   q\r\n");
}

TEST(ReportWriter, GoingBackOverALineIsACarriageReturnOrBackspacesOnPaperOnly) {
    using K = DeviceKind;
    struct Case {
        K device;
        bool backspace, crWithoutLf;
        bool canGoBack;
        std::string bytes;  // of text("abcdef"), goBack(4), text("d")
    };
    const Case cases[] = {
        {K::Printer, false, true, true, "abcdef\rd"},
        {K::Printer, true, true, true, "abcdef\rd"},
        {K::Printer, true, false, true, "abcdef\b\b\b\bd"},
        {K::Printer, false, false, false, ""},
        {K::DiskWithCodes, true, false, true, "abcdef\b\b\b\bd"},
        {K::DiskWithoutCodes, true, true, false, ""},
        {K::Display, true, true, false, ""},
    };
    for (const Case& c : cases) {
        CaptureChannel channel;
        HeadlessConsole console;
        ReportWriter w(console, PrinterOptions(false, c.backspace, c.crWithoutLf), channel,
                       LayoutFor(Device(c.device), {60, 20}, "\r\n"));
        EXPECT_EQ(w.canGoBack(), c.canGoBack) << static_cast<int>(c.device);
        EXPECT_EQ(w.canBackspace(), c.canGoBack && c.backspace) << static_cast<int>(c.device);
        if (!w.canGoBack()) continue;
        EXPECT_EQ(w.backToStart(2), c.crWithoutLf ? "\r" : "\b\b");
        w.text("abcdef");
        w.goBack(4);
        EXPECT_EQ(w.column(), 0);  // the report's backspaces are taken to reach the start
        w.text("d");
        ASSERT_TRUE(w.finish());
        EXPECT_EQ(channel.bytes, c.bytes);
    }
}

// The end of a page: the screen pauses (Esc stops the report there), paper
// takes a form feed, and a printer that pauses after each page waits for
// the next sheet.
TEST(ReportWriter, APageEndsAsTheDeviceTakesIt) {
    using K = DeviceKind;
    struct Case {
        K device;
        bool pauseAfterPage;
        bool lineEnd;      // a line end before the form feed on paper
        bool returnFirst;  // a carriage return before it where codes go
        Key key;           // the key given to whatever waits, if anything does
        bool goesOn;
        std::string bytes;
        std::string rows;  // rows 23 and 25 while the key is read ("" if nothing waits)
    };
    const std::string quit = "|" + std::string(39, ' ') + "Push Enter to continue or ESC to quit";
    const Case cases[] = {
        {K::Display, false, true, false, keys::Enter, true, "", quit},
        {K::Display, false, true, false, keys::Esc, false, "", quit},
        {K::Printer, false, false, false, keys::Enter, true, "\f", ""},
        {K::Printer, true, true, false, keys::Enter, true, "\r\n\f", "|Insert next page and push <enter>"},
        {K::DiskWithCodes, true, true, false, keys::Enter, true, "\r\n\f", ""},
        {K::DiskWithoutCodes, true, false, false, keys::Enter, true, "\f", ""},
        {K::DiskWithCodes, false, false, true, keys::Enter, true, "\r\f", ""},
        {K::DiskWithoutCodes, false, false, true, keys::Enter, true, "\f", ""},
        {K::Display, false, true, true, keys::Enter, true, "", quit},
    };
    for (const Case& c : cases) {
        CaptureChannel channel;
        RowsAtKey console(KeyScript().press(c.key));
        ReportWriter w(console, PrinterOptions(false, false, false, c.pauseAfterPage), channel,
                       LayoutFor(Device(c.device), {60, 20}, "\r\n"));
        EXPECT_EQ(w.endPage({.onScreen = ContinueOrQuit(kGreyOnBlack),
                             .nextSheet = InsertNextPage(kGreyOnBlack, kTypedLineThenBlank),
                             .lineEndsOnPaper = c.lineEnd ? 1 : 0,
                             .returnWithCodes = c.returnFirst}),
                  c.goesOn)
            << static_cast<int>(c.device);
        EXPECT_EQ(channel.bytes, c.bytes);
        EXPECT_EQ(console.seen, c.rows.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rows})
            << static_cast<int>(c.device);
        // Answered, the prompt is gone; Esc leaves the screen's prompt standing.
        EXPECT_EQ(RightTrimmed(console.page().rowText(25)), c.goesOn ? "" : c.rows.substr(1));
        ASSERT_TRUE(w.finish());
    }
}

// A page end of a report's own shape: line ends of its own count on each
// device, no form feed, and a wait for the next sheet that the report asked
// for (or not) whatever the options say, on the printer only.
TEST(ReportWriter, APageEndOfItsOwnShapeTakesItsLineEndsAndItsWait) {
    using K = DeviceKind;
    using Sheets = PageEnd::NextSheet;
    struct Case {
        K device;
        bool pauseAfterPage;
        Sheets sheets;
        Key key;
        bool goesOn;
        std::string bytes;
        std::string rows;  // rows 23 and 25 while the key is read ("" if nothing waits)
    };
    const std::string enter = "|" + std::string(64, ' ') + "Push Enter";
    const std::string nextSheet = std::string(21, ' ') + "Insert next page and push Enter (or Esc to quit)|";
    const std::string twoLines = "\r\n\r\n";
    const Case cases[] = {
        {K::Display, false, Sheets::Never, keys::Enter, true, "\r\r\r", enter},
        {K::Display, true, Sheets::Asked, keys::Esc, false, "\r\r\r", enter},
        {K::Printer, false, Sheets::Asked, keys::Enter, true, twoLines, nextSheet},
        {K::Printer, false, Sheets::Asked, keys::Esc, false, twoLines, nextSheet},
        {K::Printer, true, Sheets::Never, keys::Enter, true, twoLines, ""},
        {K::Printer, true, Sheets::AfterEachPage, keys::Enter, true, twoLines, nextSheet},
        {K::Printer, false, Sheets::AfterEachPage, keys::Enter, true, twoLines, ""},
        {K::DiskWithCodes, true, Sheets::Asked, keys::Enter, true, twoLines, ""},
        {K::DiskWithTabs, false, Sheets::Asked, keys::Enter, true, twoLines, ""},
    };
    for (const Case& c : cases) {
        CaptureChannel channel;
        RowsAtKey console(KeyScript().press(c.key));
        ReportWriter w(console, PrinterOptions(false, false, false, c.pauseAfterPage), channel,
                       LayoutFor(Device(c.device), {60, 20}, "\r\n"));
        PageEnd end{.onScreen = PushEnter(kGreyOnBlack),
                    .nextSheet = InsertNextPageOrQuit(kGreyOnBlack),
                    .lineEndsOnScreen = 3,
                    .lineEndsOnPaper = 2,
                    .formFeed = false,
                    .sheets = c.sheets};
        end.onScreen.escStops = true;
        EXPECT_EQ(w.endPage(end), c.goesOn) << static_cast<int>(c.device) << static_cast<int>(c.sheets);
        EXPECT_EQ(channel.bytes, c.bytes) << static_cast<int>(c.device);
        EXPECT_EQ(console.seen, c.rows.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rows})
            << static_cast<int>(c.device) << static_cast<int>(c.sheets);
        ASSERT_TRUE(w.finish());
    }
}

// The pauses the reports make: what answers each, and what is left of it.
TEST(PagePause, EachPromptIsAnsweredAndTakenAwayAsItsReportNeeds) {
    struct Case {
        const char* what;
        PagePause pause;
        KeyScript keys;
        bool goesOn;
        std::size_t keysLeft;
        std::string row25After;
        std::string seen;  // rows 23 and 25 at the first key
    };
    PagePause enterOrEsc = ContinueOrQuit(kGreyOnBlack);
    enterOrEsc.answer = PagePause::Answer::EnterOrEsc;
    const PagePause enterOnly =
        InsertNextPage(kGreyOnBlack, {.answer = PagePause::Answer::Enter, .afterwards = PagePause::Afterwards::BlankRow});
    PagePause restore = ContinueOrQuit(kGreyOnBlack);
    restore.afterwards = PagePause::Afterwards::RestorePage;
    PagePause clear = ContinueOrQuit(kGreyOnBlack);
    clear.answer = PagePause::Answer::EnterOrEsc;
    clear.afterwards = PagePause::Afterwards::ClearScreen;
    PagePause dropTyped = InsertNextPageOrQuit(kGreyOnBlack);
    dropTyped.dropTypedKey = true;
    const std::string withQuit = "last line" + std::string(30, ' ') + "Push Enter to continue or ESC to quit";
    const std::string row23 = std::string(21, ' ') + "Insert next page and push Enter (or Esc to quit)";
    const Case cases[] = {
        {"any key goes on", ContinueOrQuit(kGreyOnBlack), KeyScript().type("x"), true, 0, "last line", "|" + withQuit},
        {"keys until Enter or Esc", enterOrEsc, KeyScript().type("xy").press(keys::Esc).type("z"), false, 1, withQuit,
         "|" + withQuit},
        {"keys until Enter, Esc among them", enterOnly, KeyScript().press(keys::Esc).press(keys::Enter), true, 0, "",
         "|Insert next page and push <enter>"},
        {"a typed line", InsertNextPage(kGreyOnBlack, kTypedLineThenBlank), KeyScript().line("ab"), true, 0, "",
         "|Insert next page and push <enter>"},
        {"the screen cleared for the next page", clear, KeyScript().type("x").press(keys::Enter), true, 0, "",
         "|" + withQuit},
        {"the page put back", restore, KeyScript().press(keys::Enter), true, 0, "last line", "|" + withQuit},
        {"row 23, Esc blanks it too", InsertNextPageOrQuit(kGreyOnBlack), KeyScript().press(keys::Esc), false, 0,
         "last line", row23 + "|last line"},
        {"a key typed ahead is dropped", dropTyped, KeyScript().interrupt(keys::Esc).press(keys::Enter), true, 0,
         "last line", row23 + "|last line"},
    };
    for (const Case& c : cases) {
        RowsAtKey console(c.keys);
        Screen screen(console);
        screen.at(kRows, 1, "last line", kGreyOnBlack);
        screen.locate(kRows, 10);
        EXPECT_EQ(Pause(screen, c.pause), c.goesOn) << c.what;
        EXPECT_EQ(console.keysLeft(), c.keysLeft) << c.what;
        EXPECT_EQ(RightTrimmed(console.page().rowText(kRows)), c.row25After) << c.what;
        ASSERT_FALSE(console.seen.empty()) << c.what;
        EXPECT_EQ(console.seen.front(), c.seen) << c.what;
        if (c.goesOn && c.pause.afterwards != PagePause::Afterwards::BlankRow &&
            c.pause.afterwards != PagePause::Afterwards::ClearScreen) {
            EXPECT_EQ(console.page().cursorRow, kRows) << c.what;
            EXPECT_EQ(console.page().cursorCol, 10) << c.what;
        }
    }
}
