#pragma once
// What a report of this program works with: the shared report context, and
// the pages each person appeared on in the last paged report.
#include "common/reports/report_context.h"
#include "kwreport/page_index.h"

namespace kw {

struct KwReportState;

struct KwReportContext : ReportContext {
    PageIndex& pageIndex;
};

KwReportContext ReportContextOf(KwReportState& st);

}  // namespace kw
