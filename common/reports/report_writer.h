#pragma once
// The report writer: everything a report prints goes through one of these,
// over the channel its output was opened on (report_output.h).
//
// It knows the device's line end, sends the printer style codes only where
// the device takes them, counts lines and pages, looks for Esc at every line
// end, and keeps the first failure of the channel (after which nothing more
// is written). Where pages end is each report's own business: it asks
// pageFull() and writes its own break and heading, then calls newPage().
//
//   ReportOutput out = OpenReportOutput(st, {54, 17});
//   if (!out.ok()) return;
//   ReportWriter w(st, out);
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
#include <string>
#include <string_view>

#include "common/reports/report_output.h"
#include "common/settings/options.h"
#include "platform/console.h"
#include "platform/status.h"

namespace kw {

struct ProgramState;

class ReportWriter {
public:
    // REQUIRES: output.ok() (a report does not start on a failed output).
    ReportWriter(ProgramState& st, ReportOutput& output);
    // The parts, for a writer that has no program state to tell a failure to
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
    ProgramState* st_ = nullptr;
    Console& console_;
    OutputChannel& channel_;
    ReportLayout layout_;
    // The bytes of each print style (regular, compressed, bold on, bold off).
    std::array<std::string, 4> styleBytes_;
    // Pieces gathered to go out together; kept, so a line costs no new string.
    std::string gathered_;
    int lines_ = 0;
    int screenColumn_ = 0;  // on the screen: characters of the line being written
    int page_ = 1;
    bool interrupted_ = false;
    bool finished_ = false;

    // A line has ended: counted, and the keyboard looked at.
    void lineEnded();
    // Bytes to the channel, as they are.
    void send(std::string_view bytes);
    // On the screen, where the line being written has got to.
    void followScreenColumn(std::string_view bytes);
};

}  // namespace kw
