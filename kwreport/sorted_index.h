#pragma once
// The sorted name index of a paged report: every person who appeared, with
// the pages he appeared on, written to KWINDEX1.DTA in person order, sorted
// on the name into KWINDEX2.DTA, and printed from there in two or three
// columns. The menu's "P" prints an index sorted earlier.
#include "common/reports/report_writer.h"
#include "kwreport/kwreport_state.h"

namespace kw {

// After a paged register or indented report, on its still open output.
void PrintIndexAfterReport(KwReportState& st, ReportWriter& out);

// The menu's "P": prints KWINDEX2.DTA as it is on the menu's device.
void SortedIndexFromMenu(KwReportState& st);

}  // namespace kw
