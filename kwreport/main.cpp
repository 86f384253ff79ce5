// KWREPORT: the extra reports of the family database.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "kwreport/report_menu.h"
#include "kwreport/startup.h"
#include "platform/real_host.h"
#include "platform/terminal/terminal_console.h"

int main() {
    int status = 0;
    try {
        kw::RealHost host;
        kw::TerminalConsole console;
        kw::KwReportState state(console, host, std::filesystem::current_path().string());
        try {
            kw::StartUp(state);
            kw::ReportMenu(state);
        } catch (const kw::ProgramEnd& end) {
            status = end.status;
        }
        console.present();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kwreport: %s\n", e.what());
        return 1;
    }
    return status;
}
