/*
 * Runs the report program once: one state is built from the console, host and directory, then
 * start-up runs, then the report menu.
 */
#include "kwreport/kwreport_program.h"

#include "kwreport/report_menu.h"
#include "kwreport/startup.h"

namespace kw {

void RunKwReport(Console& console, Host& host, const std::string& programDirectory) {
    KwReportState state(console, host, programDirectory);
    StartUp(state);
    ReportMenu(state);
}

}  // namespace kw
