#pragma once
// The reports of this program on the command line: `kinward report ...`.
#include <string>

#include "common/reports/report_command.h"
#include "kinward/kinward_state.h"

namespace kw {

// Every report the command line runs, with how it runs on the data of the
// options in programDirectory.
ReportProgram KinwardReportCommands(const std::string& programDirectory);

// The start of a run without a terminal: the options file as it is, the
// group sheet settings, the data files read under a reader's lock, the name
// index. Fails, saying why, where the terminal's start would ask the user.
ReportOutcome OpenKinwardDataForCommand(KinwardState& st);

}  // namespace kw
