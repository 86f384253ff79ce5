// KWREPORT: the extra reports of the family database.
#include <filesystem>
#include <memory>

#include "common/program/program_run.h"
#include "kwreport/kwreport_program.h"
#include "kwreport/report_commands.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
    const std::string programDirectory = std::filesystem::current_path().string();
    const kw::ProgramCommand reports{
        "report", "       kwreport report --list | NAME --help | NAME [options]   a report without a terminal\n",
        [&programDirectory](const std::vector<std::string>& arguments, kw::Host& host) {
            return kw::RunReportCommand(kw::KwReportCommands(programDirectory), arguments, host);
        }};
    return kw::ProgramMain(
        "kwreport", argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [&programDirectory](kw::Console& console, kw::Host& host) {
            kw::RunKwReport(console, host, programDirectory);
        },
        {reports});
}
