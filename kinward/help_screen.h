#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// One screen of instructions, until Enter. The data files stay as they are.
void Help(KinwardState& st);

}  // namespace kw
