#pragma once
#include "kwreport/kwreport_state.h"

namespace kw {

// The menu loop: draws the menu, takes a choice, runs it and comes back,
// until Stop (which throws ProgramEnd).
void ReportMenu(KwReportState& st);

// Stop: the closing screen, then the program ends.
[[noreturn]] void StopReports(KwReportState& st);

}  // namespace kw
