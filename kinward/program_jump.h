#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// The Jump menu: replaces this program with another of the family, or runs
// a command shell and comes back. A program that cannot be started brings
// the user back to the menu with the reason.
void Jump(KinwardState& st);

}  // namespace kw
