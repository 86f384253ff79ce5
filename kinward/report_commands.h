#pragma once
// The reports of this program on the command line: `kinward report ...`.
#include <string>

#include "common/reports/report_command.h"

namespace kw {

// Every report the command line runs, with how it runs on the data of the
// options in programDirectory.
ReportProgram KinwardReportCommands(const std::string& programDirectory);

}  // namespace kw
