#pragma once
// The links between persons and marriages: free slots, a marriage two persons
// already share, and the check made on every walk from a person to a marriage.
#include <optional>

#include "common/database/records.h"

namespace kw {

enum class Spouse { Husband, Wife };

// Index (0-based) of the first spouse slot holding no link; none when all 8 are used.
std::optional<std::size_t> firstEmptySpouseSlot(const PersonRecord& person);
// Index (0-based) of the first child slot holding no link; none when all 24 are used.
std::optional<std::size_t> firstEmptyChildSlot(const MarriageRecord& marriage);

// The marriage number found in a spouse slot of both persons; 0 when they share none.
int sharedMarriage(const PersonRecord& husband, const PersonRecord& wife);

// A marriage reached from person personNumber's spouse slot must name that
// person again in the husband field (for a husband) or the wife field (for a
// wife); when it does not, the files are damaged (kInvalidDataMessage).
bool marriageNamesSpouse(const MarriageRecord& marriage, Spouse role, int personNumber);

// The partner's link: the wife field for a husband, the husband field for a wife.
RecordRef otherSpouse(const MarriageRecord& marriage, Spouse role);

}  // namespace kw
