#pragma once
// What the ancestor charts and the group sheets share around their output:
// the pause between sheets, the interruption lines, and the overprint return.
#include <functional>
#include <string>

#include "common/reports/report_writer.h"
#include "kinward/reports/kinward_report_context.h"

namespace kw {

// The output chosen can be printed over a line printed on it, asked before
// it is opened (the writer knows it after): the printer, or a disk file with
// its codes, when the printer can go back. A disk file without codes is
// plain text, one line a line.
bool CanOverprint(const Options& options, DeviceKind device);

// "Insert next page and push Enter (or Esc to quit)", before the next sheet
// of the charts and the group sheets; a key typed before it shows does not
// answer it.
PagePause NextSheetOrQuit(const KinwardReportContext& st);

// A person named at a chart's or a sheet's prompt.
struct PersonAnswer {
    enum class Kind {
        None,      // the answer was empty: the run ends
        AskAgain,  // a name the picker found nobody for
        Number,    // a code number, typed or picked (not yet checked)
    };
    Kind kind = Kind::None;
    int number = 0;
};
// Reads a typed answer (right-trimmed): empty is None; a number when it is
// at most 2 characters long or its first 5 characters read as a number
// other than 0; else a name for the person picker. beforePicker, when
// given, runs before the picker searches.
PersonAnswer ReadPersonAnswer(const KinwardReportContext& st, std::string_view answer,
                              const std::function<void()>& beforePicker = {});
// Edits a blank field of `width` at (row, col) and reads the answer.
PersonAnswer AskPerson(const KinwardReportContext& st, int row, int col, int width, const std::function<void()>& beforePicker = {});

// A chart or a run of sheets stopped by Esc: the printer gets an empty line,
// " - Printout interrupted -" and a form feed.
void WriteInterruption(ReportWriter& out);

}  // namespace kw
