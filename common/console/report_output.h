#pragma once
// Opening a report's output for the device chosen on the menu.
#include <memory>

#include "common/console/output_channel.h"

namespace kw {

struct ProgramState;

struct ReportOutput {
    std::unique_ptr<OutputChannel> channel;  // null, or failed, when the report must not start
    int linesPerPage = 0;
    bool sendCodes = false;  // printer control codes go out (printer, disk with codes)
    bool ok() const { return channel && !channel->failed(); }
};

// The printer port of the options, the screen as a teletype, or a disk file
// named by the user (created, then appended to). printerLines is the
// report's page length on paper (also used for a disk file with codes),
// screenLines its page on the screen; a disk file without codes has no page
// breaks. When the output cannot be opened the user has been told.
ReportOutput OpenReportOutput(ProgramState& st, int printerLines, int screenLines);

// A channel that failed while a report ran: tells the user on row 25.
void ReportOutputFailure(ProgramState& st, const OutputChannel& channel);

}  // namespace kw
