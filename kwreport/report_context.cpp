/*
 * Adds the program's page index to the shared report context it builds.
 */
#include "kwreport/report_context.h"

#include "kwreport/kwreport_state.h"

namespace kw {

KwReportContext ReportContextOf(KwReportState& st) {
    return {ReportContextOf(static_cast<ProgramState&>(st)), st.pageIndex};
}

}  // namespace kw
