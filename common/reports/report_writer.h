#pragma once
// The report writer: everything a report prints goes through one of these,
// over the channel its output was opened on (report_output.h).
//
// It knows the device's line end, sends the printer style codes only where
// the device takes them, makes emphasised text stand out as the device can,
// follows the column a line has got to, counts lines and pages, ends a page
// as the device takes it (the screen's pause, a form feed, the wait for the
// next sheet), looks for Esc at every line end, and keeps the first failure
// of the channel (after which nothing more is written). Where pages end is
// each report's own business: it asks pageFull() and writes its own break
// and heading, then calls newPage().
//
//   ReportOutput out = OpenReportOutput(report, {54, 17});
//   if (!out.ok()) return;
//   ReportWriter w(report, out);
//   w.style(PrintStyle::Compressed);
//   for (...; w.ok(); ...) {
//       if (w.pageFull()) { w.formFeed(); w.newPage(); heading(w); }
//       w.line(text);
//   }
//   if (w.interrupted()) w.line("- PRINTOUT INTERRUPTED -");
//   w.finish();  // closes; a failure is shown on row 25
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/console/screen.h"
#include "common/reports/page_pause.h"
#include "common/reports/report_context.h"
#include "common/reports/report_output.h"
#include "common/settings/options.h"
#include "platform/console.h"
#include "platform/status.h"

namespace kw {

// How a report's pages end on each output.
struct PageEnd {
    // When the printer waits for the next sheet.
    enum class NextSheet {
        AfterEachPage,  // as the options say (pause after each page)
        Asked,          // always: the report asked for its own pause
        Never,
    };

    PagePause onScreen;
    PagePause nextSheet;  // on the printer, when it waits
    int lineEndsOnScreen = 0;  // the screen takes these line ends before its pause
    int lineEndsOnPaper = 0;   // paper and disk take these line ends before the form feed
    bool returnWithCodes = false;  // an output with codes takes a carriage return before the form feed
    bool formFeed = true;          // paper and disk: a page ends with a form feed (a card ends with its line ends)
    NextSheet sheets = NextSheet::AfterEachPage;
    bool escWhileWritingStops = false;  // on the screen, Esc pressed while the page was written answers its pause
};

// How emphasised text (a name that is to stand out) is written.
enum class Emphasis {
    Plain,       // as it is
    Highlight,   // in the screen's highlight colour
    Bold,        // between the printer's bold-on and bold-off codes
    Overstrike,  // written, backed over and written again
};

class ReportWriter {
public:
    // REQUIRES: output.ok() (a report does not start on a failed output).
    ReportWriter(const ReportContext& report, ReportOutput& output);
    // The parts, for a writer that has no screen to tell a failure on
    // (finish() then only closes).
    ReportWriter(Console& console, const Options& options, OutputChannel& channel, const ReportLayout& layout);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Text as it is, no line end.
    void text(std::string_view bytes);
    // Pieces of text one after another, no line end, sent together.
    void text(std::initializer_list<std::string_view> pieces);
    // The device's line end; the line counter goes up one, and the keyboard
    // is looked at once: Esc marks the report interrupted.
    void endLine();
    // Text and the line end, sent together.
    void line(std::string_view bytes);
    // The form feed byte (12), as it is: the report adds a line end if it
    // wants one. On the printer the page is then sent on, so the printer has
    // it all before the report pauses for the next sheet; a disk file takes
    // its pages a block at a time.
    void formFeed();
    // A tab on a device whose columns are tab-separated; otherwise the blanks given.
    void tabOr(std::string_view blanks) { text(layout_.tabs ? std::string_view("\t") : blanks); }
    // Printer style codes (regular, compressed, bold on, bold off) on the
    // printer and a disk file with codes; nothing elsewhere.
    void style(PrintStyle style);
    // The style's codes go out and are not empty (a printer that has bold, say).
    bool hasStyle(PrintStyle style) const;
    // The colour of what follows on the screen; nothing elsewhere.
    void colour(std::uint8_t attribute);

    // Emphasised text, as the output allows: on an output with printer codes
    // in bold where the printer has bold, else struck twice where it can
    // backspace; plain on the others, unless the report gives the screen a
    // highlight colour.
    // `after` follows it plainly on paper, and inside the highlight on the
    // screen (the blank after a highlighted name).
    void emphasized(std::string_view text, std::string_view after = {});
    Emphasis emphasis() const { return emphasis_; }
    // The report's own rule for bold on an output with codes: bold (its
    // codes, even when empty) when `bold`, else struck twice where the
    // printer can backspace.
    void boldWhen(bool bold);
    // On the screen, emphasised text in `highlight`, then back to `normal`.
    void highlightOnScreen(std::uint8_t highlight, std::uint8_t normal);

    // The column the line being written has got to: characters since the
    // line end, less those backed over.
    int column() const { return column_; }
    // Ends the line and starts the next at `column` (blanks up to it).
    void wrapTo(int column);
    // The print head can go back over the line to print on it: an output
    // with codes whose printer returns without a line feed or backspaces.
    bool canGoBack() const;
    // The printer can backspace over what it printed on this output.
    bool canBackspace() const { return layout_.sendCodes && canBackspace_; }
    // The bytes that bring the head back to the start of the line: a
    // carriage return where the printer returns without a line feed, else
    // `backspaces` backspaces.
    std::string backToStart(int backspaces) const;
    // Back to the start of the line (backToStart).
    void goBack(int backspaces);

    // The end of a page as the output takes it: on the screen its line ends
    // and its pause, elsewhere the line ends, the form feed and, on a printer
    // that waits for sheets (after each page, or as the report asked), the
    // wait for the next sheet. False when the user stopped the report there.
    bool endPage(const PageEnd& end);
    // The output is laid out in pages of paper: a page after a page end
    // starts with the report's top margin and heading, and pages are
    // numbered (paper and disk). The screen's pages run on after the pause.
    bool headsPages() const { return !layout_.screen; }
    // The printer waits for the next sheet after each page (the options say so).
    bool waitsForSheets() const { return layout_.paper && pauseAfterPage_; }
    // A pause of the report's own; false when the user stopped it there.
    bool pause(const PagePause& pause) { return Pause(*screen_, pause); }

    // The line counter: lines ended on this page. On the screen it counts
    // rows: a line wider than the screen takes a row for each screenful of
    // it. Some reports count lines they reserve or print themselves: addLines.
    int lines() const { return lines_; }
    void addLines(int n) { lines_ += n; }
    int linesPerPage() const { return layout_.linesPerPage; }
    bool pageFull() const { return lines_ >= layout_.linesPerPage; }
    // The page being written, from 1.
    int page() const { return page_; }
    // The report has begun a new page: page + 1, line counter 0.
    void newPage() {
        ++page_;
        lines_ = 0;
    }

    const ReportLayout& layout() const { return layout_; }
    bool toScreen() const { return layout_.screen; }
    // Looks at the keyboard once, as endLine does, for a report that checks
    // between persons; ok() after it.
    bool checkKeyboard();
    // Esc was pressed at a line end or a check (the report writes its own words for it).
    bool interrupted() const { return interrupted_; }
    // Marks the report stopped by the user at a page prompt.
    void interrupt() { interrupted_ = true; }
    // The first failure of the channel; ok while everything was written.
    const Status& status() const { return channel_.status(); }
    // Neither failed nor interrupted: the report goes on.
    bool ok() const { return status().ok() && !interrupted_; }

    // Closes the channel (a printing command is waited for) and shows the
    // first failure, if any, on row 25. Later calls do nothing.
    Status finish();

private:
    std::optional<ReportPrompt> prompt_;  // where a failure is told
    Console& console_;
    Screen ownScreen_;
    Screen* screen_;  // the program's screen, or ownScreen_ without one
    OutputChannel& channel_;
    ReportLayout layout_;
    // The bytes of each print style (regular, compressed, bold on, bold off).
    std::array<std::string, 4> styleBytes_;
    // Pieces gathered to go out together; kept, so a line costs no new string.
    std::string gathered_;
    Emphasis emphasis_ = Emphasis::Plain;
    bool canBackspace_ = false;
    bool crWithoutLf_ = false;
    bool pauseAfterPage_ = false;
    std::uint8_t highlight_ = 0;
    std::uint8_t normal_ = 0;
    int lines_ = 0;
    int column_ = 0;
    int page_ = 1;
    bool interrupted_ = false;
    bool finished_ = false;

    // A line has ended: counted, and the keyboard looked at.
    void lineEnded();
    // Bytes to the channel, as they are.
    void send(std::string_view bytes);
    // Where the line being written has got to.
    void followColumn(std::string_view bytes);
};

}  // namespace kw
