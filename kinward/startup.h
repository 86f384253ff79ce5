#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// From the title screen to the moment the main menu may be shown: the
// options file (created on the first run), the data path checks, the data
// files, the name index, the ALT keys and the first-run screen.
void StartUp(KinwardState& st);

// The second half of start-up, run again after the options screens: reads
// the options, checks the data path, opens the files and reloads the index.
// False when the data path was not found and the whole start must be repeated.
bool Initialise(KinwardState& st);

}  // namespace kw
