#pragma once
#include <string>

#include "kinward/kinward_state.h"

namespace kw {

// The full-screen editor of a text file linked from a message line; defaultName fills its file-name field.
void EditTextFile(KinwardState& st, const std::string& defaultName);

}  // namespace kw
