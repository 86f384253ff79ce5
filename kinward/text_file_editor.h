#pragma once
#include <string>

#include "kinward/kinward_state.h"

namespace kw {

// The full-screen editor of a text file of at most 24 lines of 78
// characters. defaultName (a DOS name, 35 characters) fills the name field.
void EditTextFile(KinwardState& st, const std::string& defaultName);

}  // namespace kw
