// KWREPORT: the extra reports of the family database.
#include <filesystem>
#include <memory>

#include "common/program/program_run.h"
#include "kwreport/kwreport_program.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
    return kw::ProgramMain(
        "kwreport", argc, argv, [] { return std::make_unique<kw::TerminalConsole>(); },
        [](kw::Console& console, kw::Host& host) {
            kw::RunKwReport(console, host, std::filesystem::current_path().string());
        });
}
