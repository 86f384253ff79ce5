#pragma once
// Modify person, the main menu's M: choose a person by number or name, look
// at the person with parents, one marriage at a time and its children,
// correct the fields, walk to relatives, reorder children and spouses, take
// a child out of a family or a marriage from a person, or hand a couple
// over to Add family.
#include "kinward/family_entry.h"
#include "kinward/kinward_state.h"

namespace kw {

// Runs until an empty entry at the choosing prompt (back to the menu) or F6
// (over to Add family with the couple: the person as husband when the sex
// is "M", else the spouse). Every change is on disk when it returns.
FamilyHandover ModifyPerson(KinwardState& st);

}  // namespace kw
