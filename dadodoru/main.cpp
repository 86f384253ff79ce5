// DADODORU: checks the family data files and repairs what it safely can.
#include <filesystem>
#include <memory>

#include "common/program/program_run.h"
#include "dadodoru/dadodoru.h"
#include "platform/terminal/terminal_console.h"

namespace {

// The program's help text, handed to ProgramMain; it names the files and the exit statuses 0 to 3.
constexpr std::string_view kAbout =
    "Checks every data file of the family database and says in plain words what it\n"
    "finds; with your Y it repairs what can be repaired without guessing, after\n"
    "copying each file it changes to NAME.BK1 (.BK2 ... when that exists) beside it.\n"
    "\n"
    "Files: the program directory is the current directory; FOPTIONS.DT4 there names\n"
    "the data path, where FAMLFILE.DT4, MARRFILE.DT4, MESSFILE.DT4, LOCATEFL.DT4 and\n"
    "ALPHFILE.DT4 are.\n"
    "\n"
    "Exit status: 0 stopped, 1 failed, 2 a command line or script of keys not\n"
    "understood, 3 the script's keys ran out while the program waited for one.\n"
    "See dadodoru(1), kinward-keys(5) and kinward-files(5).\n";

}  // namespace

int main(int argc, char** argv) {
    // ProgramMain gets a factory for the terminal console and the body to run with the console and
    // host it sets up; what it returns is the exit status.
    return kw::ProgramMain(
        "dadodoru", kAbout, argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) {
            // The current directory is the program directory, where FOPTIONS.DT4 is looked for.
            kw::ProgramState state(console, host, std::filesystem::current_path().string());
            kw::Dadodoru(state);
            // The screen is cleared once Dadodoru returns, after Stop or after the message that
            // the options file is missing.
            state.screen.clear();
        });
}
