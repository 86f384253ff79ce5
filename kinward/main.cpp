// KINWARD: the family database's main program.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "kinward/main_menu.h"
#include "kinward/startup.h"
#include "platform/real_host.h"
#include "platform/terminal/terminal_console.h"

int main() {
    int status = 0;
    try {
        kw::RealHost host;
        kw::TerminalConsole console;
        kw::KinwardState state(console, host, std::filesystem::current_path().string());
        try {
            kw::StartUp(state);
            kw::MainMenu(state);
        } catch (const kw::ProgramEnd& end) {
            status = end.status;
        }
        console.present();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinward: %s\n", e.what());
        return 1;
    }
    return status;
}
