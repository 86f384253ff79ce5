#pragma once
#include "kwreport/kwreport_state.h"

namespace kw {

// 3 by 5 cards: one index card per person (18 lines at 6 lines an inch):
// the surname-first name, birth and death with places, parents, and the
// spouse of the first marriage with the marriage and the spouse's parents.
// For one person, a range of numbers (a card a person or a couple), all the
// descendants or all the ancestors of a person, until the prompt is left
// empty.
void ThreeByFiveCards(KwReportState& st);

}  // namespace kw
