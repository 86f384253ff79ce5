#pragma once
// The data directory's lock as a program takes it at start-up, and again
// when it has the terminal back from a program it started: while another
// program holds the data, the user is told which one and chooses between
// trying again and stopping.
#include <string_view>

#include "common/program/program_state.h"

namespace kw {

// Takes the lock for program. While another program holds the data the
// screen says which, and why this one waits (a writer waits for everyone, a
// reader for a writer); Enter tries again, S ends the program (status 1).
// Returns the lock taken, or why none could be tried, for the caller to tell.
DataLock::Result LockDataOrWait(ProgramState& st, DataLock::Access access, std::string_view program);

}  // namespace kw
