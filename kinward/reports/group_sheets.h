#pragma once
// Menu choice Group sheets: family group sheets for one person, a range of
// code numbers, the descendants or the male ancestors of a person, as the
// options form (kept in PARAMETR.DTA) asks them to be printed.
#include "kinward/kinward_state.h"

namespace kw {

void GroupSheets(KinwardState& st);

}  // namespace kw
