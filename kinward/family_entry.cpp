/*
 * Runs Add family and Modify person in turn; each returns a hand-over that picks the next routine,
 * until one of them hands back to the main menu.
 */
#include "kinward/family_entry.h"

#include "kinward/add_family.h"
#include "kinward/modify_person.h"

namespace kw {

void RunFamilyEntry(KinwardState& st, FamilyHandover handover) {
    while (handover.to != FamilyHandover::To::Menu) {
        if (handover.to == FamilyHandover::To::Add) {
            handover = AddFamily(st, handover.husband);
            continue;
        }
        handover = ModifyPerson(st);
    }
}

}  // namespace kw
