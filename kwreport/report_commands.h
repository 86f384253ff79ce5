#pragma once
// The reports of this program on the command line: `kwreport report ...`.
#include <string>

#include "common/reports/report_command.h"

namespace kw {

// Every report the command line runs, with how it runs on the data of the
// options in programDirectory.
ReportProgram KwReportCommands(const std::string& programDirectory);

}  // namespace kw
