#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// The Jump menu: replaces this program with another of the family, or runs
// a command shell and comes back. A program that cannot be started brings
// the user back to the menu with the reason. The data files are closed and
// their lock let go while the other program or the shell has the terminal;
// back here, the lock is taken again before the menu.
void Jump(KinwardState& st);

}  // namespace kw
