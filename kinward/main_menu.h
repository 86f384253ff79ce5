#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// The main menu loop: draws the menu, reads a choice, runs it and comes
// back, until Stop (which throws ProgramEnd).
void MainMenu(KinwardState& st);

// Stop: the closing screen, then the program ends.
[[noreturn]] void Stop(KinwardState& st);

}  // namespace kw
