#pragma once
// Opening a report's output for the device chosen on the menu: the channel,
// the page length the report is to use, whether printer codes go out, and
// the line end of its lines. What a report writes then goes through a
// ReportWriter (report_writer.h).
#include <functional>
#include <memory>
#include <string>

#include "common/console/output_channel.h"
#include "common/console/output_device.h"

namespace kw {

struct ReportContext;
struct ReportPrompt;

// A page length that never ends a page: plain disk output.
constexpr int kNoPageBreaks = 30000;

// A report's page lengths: on paper (also a disk file with codes, unless
// codesFile gives that file its own), on the screen, and in a disk file
// whose device has no page breaks.
struct PageLengths {
    int printer = 0;
    int screen = 0;
    int endless = kNoPageBreaks;
    int codesFile = 0;  // 0: as on paper
};

// How a report's lines are laid down on a device.
struct ReportLayout {
    int linesPerPage = 0;
    bool sendCodes = false;         // printer control codes go out (printer, disk with codes)
    std::string lineEnd = "\r\n";   // a carriage return alone on the screen
    bool tabs = false;              // columns separated by tabs (KWREPORT's desktop-publishing file)
    bool screen = false;            // the display: pages wait for the user, colours show
    bool paper = false;             // the printer: each page is sent on at its form feed
};

// The layout of a device: paperLineEnd is the program's line end on paper
// and disk (CR LF in KINWARD; KWREPORT's end-of-line option).
ReportLayout LayoutFor(const OutputDevice& device, const PageLengths& pages, const std::string& paperLineEnd);

// An opened output: the channel and how lines are laid down on it.
struct ReportOutput : ReportLayout {
    std::unique_ptr<OutputChannel> channel;  // null, or failed, when the report must not start
    bool ok() const { return channel && !channel->failed(); }
};

// The printer port of the options, the screen as a teletype, or a disk file
// named by the user (created, then appended to). When the output cannot be
// opened the user has been told.
ReportOutput OpenReportOutput(const ReportContext& report, const PageLengths& pages);
// printerLines on paper and a disk file with codes, screenLines on the screen.
ReportOutput OpenReportOutput(const ReportContext& report, int printerLines, int screenLines);

// How a run from settings opens its output once its settings have passed:
// on the menu's device (asking a disk file's name), or on the file or
// printer a command line names.
using OpenOutput = std::function<ReportOutput(const ReportContext&, const PageLengths&)>;

// A channel that failed while a report ran: tells the user on row 25.
void ReportOutputFailure(const ReportPrompt& prompt, const OutputChannel& channel);

}  // namespace kw
