#pragma once
// The reports of this program on the command line: `kwreport report ...`.
#include <string>

#include "common/reports/report_command.h"
#include "kwreport/kwreport_state.h"

namespace kw {

// Every report the command line runs, with how it runs on the data of the
// options in programDirectory.
ReportProgram KwReportCommands(const std::string& programDirectory);

// The start of a run without a terminal: the options file as it is, the
// data files read under a reader's lock, the name index. Fails, saying why,
// where the terminal's start would ask the user.
ReportOutcome OpenDataForCommand(KwReportState& st);

}  // namespace kw
