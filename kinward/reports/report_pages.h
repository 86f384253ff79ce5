#pragma once
// What the lists and the custom report do between pages and lines: the
// pause at the end of a screen page, the wait for the next sheet on a
// printer that pauses after each page, and the look for Esc.
#include <string>

#include "common/reports/report_output.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/kinward_report_context.h"
#include "platform/console.h"

namespace kw {

// The output a run from settings opens on the menu's device (OpenOutput).
ReportOutput OpenMenuOutput(const ReportContext& st, const PageLengths& pages);

// The reason an output did not open, for a run from settings.
Status OutputNotOpened(const ReportOutput& output);

// The end of a page of the lists, the word search and the custom report: on
// the screen "Push Enter to continue or ESC to quit " at row 25, column 40,
// and one key (Esc stops the report; otherwise the prompt is blanked and the
// cursor put back); on a printer that pauses after each page "Insert next
// page and push <enter> " on the prompt line until Enter.
PageEnd ListPageEnd(const KinwardReportContext& st);
// What a report's person prompt names: the number read from the first 5
// characters; when that is 0 and more than 2 characters were typed, the
// person picked by that name, or kNobodyPicked when the user picked nobody.
constexpr int kNobodyPicked = -1;
int ReportPerson(const KinwardReportContext& st, const std::string& typed);

// A key is waiting and it is Esc (any other waiting key is taken too).
bool EscWaiting(Console& console);

}  // namespace kw
