// KINWARD: the family database's main program.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/program/program_run.h"
#include "kinward/kinward_program.h"
#include "kinward/report_commands.h"
#include "platform/terminal/terminal_console.h"

namespace {

// Passed to ProgramMain as the program's description; the files and exit statuses it lists are not
// handled in this file.
constexpr std::string_view kAbout =
    "The family database: people, marriages and children typed into forms on an\n"
    "80 x 25 text terminal, with searches, lists, charts and reports.\n"
    "\n"
    "Files: the program directory is the current directory. FOPTIONS.DT4 there holds\n"
    "the options (made on the first run) and names the data path, where the data files\n"
    "FAMLFILE.DT4, MARRFILE.DT4, MESSFILE.DT4, LOCATEFL.DT4 and ALPHFILE.DT4 live (blank:\n"
    "the program directory), with ALTKEYS.DT4, REPORTS.DT4 and the lock KINWARD.LCK.\n"
    "Printouts go to the file LPT1.PRN in the program directory unless KINWARD_LPT1\n"
    "names a file or a |command. KINWARD_DRIVE_A ... KINWARD_DRIVE_Z map DOS drive\n"
    "letters to directories.\n"
    "\n"
    "Exit status: 0 stopped, 1 failed, 2 a command line or script of keys not\n"
    "understood, 3 the script's keys ran out while the program waited for one.\n"
    "See kinward(1), kinward-keys(5) and kinward-files(5).\n";

// The program directory, asked for only by a run that uses it: --help and
// --version answer even in a directory that has been removed.
std::string ProgramDirectory() { return std::filesystem::current_path().string(); }

}  // namespace

// Hands the run to ProgramMain with two ways in: the interactive program on a terminal console,
// and the report command for runs without one.
int main(int argc, char** argv) {
    // The report command: the first text is its name, the second its usage line. Its handler
    // receives the argument list and the host.
    const kw::ProgramCommand reports{
        "report", "       kinward report --list | NAME --help | NAME [options]   a report without a terminal\n",
        [](const std::vector<std::string>& arguments, kw::Host& host) {
            // The report table is built inside the handler, so the current directory is read only
            // when a report actually runs.
            return kw::RunReportCommand(kw::KinwardReportCommands(ProgramDirectory()), arguments, host);
        }};
    // The console factory is a lambda, so a TerminalConsole is made only if ProgramMain calls it.
    // The working directory is likewise read only inside the run lambda.
    return kw::ProgramMain(
        "kinward", kAbout, argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) { kw::RunKinward(console, host, ProgramDirectory()); },
        {reports});
}
