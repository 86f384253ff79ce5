#pragma once
// Menu choice Group sheets: family group sheets for one person, a range of
// code numbers, the descendants or the male ancestors of a person, as the
// options form (kept in PARAMETR.DTA) asks them to be printed.
//
// The form and the personal message fill a GroupSheetSettings, and each
// answer to "family group sheet for:" adds whom to print; the sheets are
// printed from the settings alone (RunGroupSheets), so a run that did not
// come from the keyboard prints the same bytes.
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/bottom_message.h"
#include "kinward/reports/print_parameters.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

struct GroupSheetSettings {
    enum class Whom { Person, Range, Descendants, Ancestors };

    PrintParameters parameters = PrintParameters::defaults();  // as the form left them
    int linesPerPage = 60;  // the form's page length, 5 fewer with the personal message
    int firstPage = 1;
    BottomMessage message;  // printed at each page end when element 13 is "Y"

    Whom whom = Whom::Person;
    int person = 0;            // the one person, or whose descendants or ancestors
    bool perMarriage = true;   // a range: one sheet a marriage, not one a spouse
    int start = 1;             // a range: the first and last code numbers
    int stop = 0;
};

// The sheets of one answer, as if the user then ended the report, on the
// program's output device opened with `open` once the settings have passed.
// A number outside the file, a range that is not within it, and a
// descendants' run from a person without a spouse are refused with the
// reason before anything is opened; a failed output is shown on row 25 and
// returned.
Status RunGroupSheets(const KinwardReportContext& st, const GroupSheetSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice: the output, the form, then answers and their sheets
// until the user ends the report.
void GroupSheets(const KinwardReportContext& st);

}  // namespace kw
