#pragma once
// Menu A: Add family, and the hand-overs between Add family and Modify
// person until one of them returns to the main menu.
#include "kinward/kinward_state.h"

namespace kw {

// Where a family-form routine goes when it ends: back to the main menu, or
// over to Modify person or Add family (with husband as the first husband,
// 0 for none).
struct FamilyHandover {
    enum class To { Menu, Modify, Add } to = To::Menu;
    int husband = 0;
};

void RunFamilyEntry(KinwardState& st, FamilyHandover handover);

}  // namespace kw
