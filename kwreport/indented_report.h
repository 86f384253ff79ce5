#pragma once
#include "kwreport/kwreport_state.h"

namespace kw {

// The indented descendant report: every descendant of one person down to a
// chosen number of generations, as an outline, each child under his parent
// and before the parent's next child, each level five columns further in
// and numbered in its own style (I., A., 1., a., ...). Each entry is a short
// paragraph: name, reference, code number, birth, occupation, marriages
// with the spouses' details, death and burial, message lines. Paged output
// can carry page numbers, and then the sorted name index follows.
void IndentedReport(KwReportState& st);

}  // namespace kw
