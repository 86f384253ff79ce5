#pragma once
#include "kwreport/kwreport_state.h"

namespace kw {

// The register report: the descendants of one person as a numbered family
// register, generation by generation. Each descendant with children heads a
// numbered paragraph of running text followed by the list of his children;
// a child with children of his own is announced by the number of his
// paragraph in the next generation, a child without is written out in full
// in the list. Paged output can carry page numbers, and then the sorted name
// index follows.
void RegisterReport(KwReportState& st);

}  // namespace kw
