// KWREPORT: the extra reports of the family database.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/program/program_run.h"
#include "kwreport/kwreport_program.h"
#include "kwreport/report_commands.h"
#include "platform/terminal/terminal_console.h"

namespace {

constexpr std::string_view kAbout =
    "The extra reports of the family database: the register report, the indented\n"
    "report, 3 by 5 cards and the sorted name index, to the printer, the screen or a\n"
    "disk file. It only reads the data.\n"
    "\n"
    "Files: the program directory is the current directory; FOPTIONS.DT4 there names\n"
    "the data path, where the data files are. A disk file is named when a report\n"
    "starts (offered: today's date, as 10DEC26.TXT, in the program directory).\n"
    "KWINDEX1.DTA and KWINDEX2.DTA are the sorted index's work files in the data path.\n"
    "Printouts go to LPT1.PRN in the program directory unless KINWARD_LPT1 names a\n"
    "file or a |command.\n"
    "\n"
    "Exit status: 0 stopped, 1 failed, 2 a command line or script of keys not\n"
    "understood, 3 the script's keys ran out while the program waited for one.\n"
    "See kwreport(1), kinward-keys(5) and kinward-files(5).\n";

// The program directory, asked for only by a run that uses it: --help and
// --version answer even in a directory that has been removed.
std::string ProgramDirectory() { return std::filesystem::current_path().string(); }

}  // namespace

// There are two ways to run: the interactive menu on a terminal console, or the "report" command,
// which runs one named report from its arguments without a terminal.
int main(int argc, char** argv) {
    // The report command and its usage line; the command list is built only when the command runs,
    // so the current directory is read at that moment.
    const kw::ProgramCommand reports{
        "report", "       kwreport report --list | NAME --help | NAME [options]   a report without a terminal\n",
        [](const std::vector<std::string>& arguments, kw::Host& host) {
            // Builds the commands for the current directory on each call and leaves it to
            // RunReportCommand to pick the report the arguments name and run it.
            return kw::RunReportCommand(kw::KwReportCommands(ProgramDirectory()), arguments, host);
        }};
    // ProgramMain gets the program's name, the about text, the raw arguments, a factory for the
    // terminal console, the interactive run and the extra commands; what it returns is the
    // process's exit status.
    return kw::ProgramMain(
        "kwreport", kAbout, argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) { kw::RunKwReport(console, host, ProgramDirectory()); },
        {reports});
}
