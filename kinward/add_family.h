#pragma once
// Add family: one pass of the form enters a husband, a wife, their marriage
// and their children, each a new person or an existing one picked by number
// or name; then the form clears for the next family. A blank husband name
// returns to the main menu.
#include "kinward/family_entry.h"
#include "kinward/kinward_state.h"

namespace kw {

// Runs families until the user leaves. husband, when not 0, is the first
// family's husband (Modify hands a person over this way). Returns where to
// go next: the main menu or Modify.
FamilyHandover AddFamily(KinwardState& st, int husband = 0);

}  // namespace kw
