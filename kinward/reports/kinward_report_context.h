#pragma once
// What a KINWARD report works with: the shared report context, and what
// only this program keeps from one report to the next.
#include "common/reports/report_context.h"

namespace kw {

class CustomReport;
struct KinwardState;
struct PrintParameters;

struct KinwardReportContext : ReportContext {
    // The group sheet settings of PARAMETR.DTA, read at start.
    PrintParameters& printParameters;
    // The custom report's format, field lengths and page heading.
    CustomReport& custom;
};

KinwardReportContext ReportContextOf(KinwardState& st);

}  // namespace kw
