// DADODORU: checks the family data files and repairs what it safely can.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "dadodoru/dadodoru.h"
#include "platform/real_host.h"
#include "platform/terminal/terminal_console.h"

int main() {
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
