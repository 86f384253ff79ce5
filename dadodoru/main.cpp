// DADODORU: checks the family data files and repairs what it safely can.
#include <filesystem>
#include <memory>

#include "common/program/program_run.h"
#include "dadodoru/dadodoru.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
    return kw::ProgramMain(
        "dadodoru", argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) {
            kw::ProgramState state(console, host, std::filesystem::current_path().string());
            kw::Dadodoru(state);
            state.screen.clear();
        });
}
