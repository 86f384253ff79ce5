#pragma once
// Menu choice anCestors: a bracketed pedigree of one person and that
// person's ancestors in one of eight formats (A to H) on paper or in a disk
// file, or a four-generation ancestor display on the screen.
#include "kinward/kinward_state.h"

namespace kw {

void AncestorChart(KinwardState& st);

}  // namespace kw
