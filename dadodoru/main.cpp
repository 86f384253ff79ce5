// DADODORU: checks the family data files and repairs what it safely can.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program/standard_options.h"
#include "dadodoru/dadodoru.h"
#include "platform/real_host.h"
#include "platform/terminal/terminal_console.h"

namespace {

constexpr std::string_view kUsage =
    "usage: dadodoru                 on the terminal, in the program directory\n"
    "       dadodoru --help | --version\n";

constexpr std::string_view kAbout =
    "\n"
    "Checks every data file of the family database and says in plain words what it\n"
    "finds; with your Y it repairs what can be repaired without guessing, after\n"
    "copying each file it changes to NAME.BK1 (.BK2 ... when that exists) beside it.\n"
    "\n"
    "Files: the program directory is the current directory; FOPTIONS.DT4 there names\n"
    "the data path, where FAMLFILE.DT4, MARRFILE.DT4, MESSFILE.DT4, LOCATEFL.DT4 and\n"
    "ALPHFILE.DT4 are.\n"
    "\n"
    "Exit status: 0 stopped, 1 failed, 2 a command line not understood.\n"
    "See dadodoru(1) and kinward-files(5).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = kw::AnswerStandardOption("dadodoru", arguments, std::string(kUsage) + std::string(kAbout)))
        return *answered;
    if (!arguments.empty()) {
        std::fprintf(stderr, "dadodoru: unknown argument %s\n%.*s", arguments.front().c_str(),
                     static_cast<int>(kUsage.size()), kUsage.data());
        return 2;
    }
    try {
        kw::RealHost host;
        kw::TerminalConsole console;
        kw::ProgramState state(console, host, std::filesystem::current_path().string());
        try {
            kw::Dadodoru(state);
        } catch (const kw::ProgramEnd& end) {
            return end.status;
        }
        state.screen.clear();
        console.present();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dadodoru: %s\n", e.what());
        return 1;
    }
    return 0;
}
