/*
 * Builds a KINWARD report context from the program state: the shared context, plus its print
 * parameters and custom report.
 */
#include "kinward/reports/kinward_report_context.h"

#include "kinward/kinward_state.h"

namespace kw {

KinwardReportContext ReportContextOf(KinwardState& st) {
    // The cast picks the shared ProgramState overload; without it the call would resolve to this
    // function again.
    return {ReportContextOf(static_cast<ProgramState&>(st)), st.printParameters(), st.custom()};
}

}  // namespace kw
