#pragma once
// Menu choice D: a person and all his descendants as an indented outline,
// one entry per person with dates and spouses, optionally with code numbers,
// the Ref field, message lines and each person's relationship to a chosen
// person; on the screen, the printer or a disk file.
#include "kinward/kinward_state.h"

namespace kw {

void DescendantReport(KinwardState& st);

}  // namespace kw
