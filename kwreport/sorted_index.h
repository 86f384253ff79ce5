#pragma once
// The sorted name index of a paged report: every person who appeared, with
// the pages he appeared on, written to KWINDEX1.DTA in person order, sorted
// on the name into KWINDEX2.DTA, and printed from there in two or three
// columns. The menu's "P" prints an index sorted earlier.
#include "common/reports/report_command.h"
#include "common/reports/report_writer.h"
#include "kwreport/report_context.h"

namespace kw {

// The index's columns: two in regular print, three compressed.
enum class IndexColumns { Regular, Compressed };

// How the index after a paged report is had: asked for on the screen when
// the report is done (the menu's run), or given beforehand (no index, or one
// sorted and printed without a question).
enum class IndexAfterReport { Ask, None, Regular, Compressed };

// After a paged register or indented report, on its still open output.
void PrintIndexAfterReport(const KwReportContext& st, ReportWriter& out, IndexAfterReport index);
// The command-line option for it.
ReportOption IndexOption();
IndexAfterReport IndexGiven(const ReportArguments& arguments);

// The menu's "P": prints KWINDEX2.DTA as it is on the menu's device.
void SortedIndexFromMenu(const KwReportContext& st);

// What the menu's "P" asks once the index is said to be sorted.
struct SortedIndexSettings {
    IndexColumns columns = IndexColumns::Regular;
};
// Prints KWINDEX2.DTA on an opened output.
void RunSortedIndex(const KwReportContext& st, ReportOutput& output, const SortedIndexSettings& settings);
// The menu's "P" on the command line.
ReportDescription SortedIndexDescription();
ReportOutcome SortedIndexSettingsGiven(const KwReportContext& st, const ReportArguments& arguments,
                                       SortedIndexSettings& settings);

}  // namespace kw
