#pragma once
// The group sheet options form: the 15 print parameters and the page length
// of the output device, F1 to go on, F5 to save them in PARAMETR.DTA first.
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/print_parameters.h"

namespace kw {

// What the form leaves for the run besides the parameters it edits.
struct SheetFormResult {
    int linesPerPage = 0;
    int firstPage = 1;
};

// The page length a run starts from: the device's stored value when it is
// above 10, else 60 on paper and disk with codes, 5000 in a disk file
// without codes, 21 on the screen.
int RunLinesPerPage(const PrintParameters& parameters, DeviceKind device);

// Shows the form, edits the parameters in st.printParameters and returns the
// page length and first page number chosen.
SheetFormResult EditSheetOptions(const KinwardReportContext& st);

}  // namespace kw
