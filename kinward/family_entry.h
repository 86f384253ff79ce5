#pragma once
// Menu A: Add family, and the hand-overs between Add family and Modify
// person until one of them returns to the main menu.
#include "kinward/family_form.h"
#include "kinward/kinward_state.h"

namespace kw {

void RunFamilyEntry(KinwardState& st, FamilyHandover handover);

}  // namespace kw
