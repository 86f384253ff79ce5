#pragma once
// Menu choice L: a person and all his or her known ancestors in ahnentafel
// order (the person 1, the father of n 2n, the mother 2n + 1), each as one
// line of a custom report format after the ahnentafel number, generations
// set apart by a ruled line or a heading naming them.
//
// The questions fill an AhnentafelSettings; the list is printed from the
// settings alone (RunAhnentafel), so a run that did not come from the
// keyboard prints the same bytes.
#include <string>

#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

struct AhnentafelSettings {
    int person = 0;              // whose ancestors are listed
    bool relationships = true;   // generation headings; otherwise ruled lines
    CustomReportSettings custom;  // the line format and the page questions
};

// The list on the program's output device, opened with `open` once the
// settings have passed. A person outside the file is refused with the
// reason before anything is opened; a failed output is shown on row 25 and
// returned. The format is not offered for saving.
Status RunAhnentafel(const KinwardReportContext& st, const AhnentafelSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice: the output, the questions, the list, and the offer to
// save a format that is new.
void Ahnentafel(const KinwardReportContext& st);

// The heading of generation g (the person is generation 1): "Parents",
// "Grand Parents", "Great Grand Parents" ... and from generation 7 on
// "4th Great Grand Parents", "5th Great Grand Parents" ...
std::string GenerationLabel(int generation);

}  // namespace kw
