#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// Rebuilds the name index from the person file, after asking.
void ReconstructIndex(KinwardState& st);

}  // namespace kw
