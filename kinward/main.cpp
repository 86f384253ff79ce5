// KINWARD: the family database's main program.
#include <filesystem>
#include <memory>

#include "common/program/program_run.h"
#include "kinward/kinward_program.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
    return kw::ProgramMain(
        "kinward", argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) {
            kw::RunKinward(console, host, std::filesystem::current_path().string());
        });
}
