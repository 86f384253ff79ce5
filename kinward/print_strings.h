#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// Sends printer control codes straight to the first printer port: the three
// printer strings of the options, or one of ten fixed printer commands.
void PrintStrings(KinwardState& st);

}  // namespace kw
