#include "kinward/family_entry.h"

#include "kinward/add_family.h"

namespace kw {

void RunFamilyEntry(KinwardState& st, FamilyHandover handover) {
    while (handover.to != FamilyHandover::To::Menu) {
        if (handover.to == FamilyHandover::To::Add) {
            handover = AddFamily(st, handover.husband);
            continue;
        }
        st.screen.timedMessage(kRows, 1, " Modify is not available in this version.  ", st.colours().reversed(), 2000);
        handover = {};
    }
}

}  // namespace kw
