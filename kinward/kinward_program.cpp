/*
 * Runs one interactive session: builds the state, runs start-up, then the main menu loop.
 */
#include "kinward/kinward_program.h"

#include "kinward/main_menu.h"
#include "kinward/startup.h"

namespace kw {

void RunKinward(Console& console, Host& host, const std::string& programDirectory) {
    KinwardState state(console, host, programDirectory);
    StartUp(state);
    MainMenu(state);
}

}  // namespace kw
