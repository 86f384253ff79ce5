#pragma once
// How the descendant reports of this program begin: the output opened for
// the menu's device (the printer looked at first), then the person asked
// for by number or name.
#include "common/reports/report_output.h"
#include "kwreport/report_context.h"

namespace kw {

// The printer status, and while it is not a ready one "Be sure printer is
// ready - push Enter " on row 20 until Enter.
void WaitForPrinter(const KwReportContext& st);

// The output for the menu's device, opened as every report of this program
// opens it: the printer checked first, a disk file asked for by name.
ReportOutput OpenKwReportOutput(const KwReportContext& st);

struct StartingPerson {
    ReportOutput output;
    int person = 0;  // 0: the report ends (the user has been told why)
};

// The action word and " Descendants of: ", a number or a name typed at row
// 2, column 25; a name searched (no choice opens the output again); a
// number outside the file refused; a person without a first marriage
// refused. The page index is emptied.
StartingPerson AskDescendantsOf(const KwReportContext& st);

}  // namespace kw
