#pragma once
// The link changes Modify person makes: new orders of children and
// spouses, a child taken out of a family, a marriage taken from a person.
// Records are never removed: each change only moves or blanks links and
// writes the records whose links changed.
#include <span>

#include "common/database/data_file_set.h"
#include "common/database/records.h"

namespace kw {

// The checks on a typed new order: every entry one of the numbers shown,
// and no number in two places.
bool AmongShown(int entry, std::span<const int> shown);
bool HasRepeat(std::span<const int> entries);

// Puts a new order of the linked children (or marriages) into the slots
// that held them; order must hold the same numbers as those slots.
void ReorderChildren(MarriageRecord& marriage, std::span<const int> order);
void ReorderMarriages(PersonRecord& person, std::span<const int> order);

// Rewrites the children of marriage marriageNumber in a new order.
Status WriteChildOrder(DataFileSet& files, int marriageNumber, std::span<const int> order);
// Rewrites the marriages of person personNumber in a new order.
Status WriteMarriageOrder(DataFileSet& files, int personNumber, std::span<const int> order);

// Takes link out of the slots: the later slots move up one place and the
// last becomes empty. False when no slot holds it.
bool RemoveChildSlot(MarriageRecord& marriage, int child);
bool RemoveSpouseSlot(PersonRecord& person, int marriage);

// Takes a child out of a marriage: the marriage loses the child's slot and
// is written, then the child's link naming the marriage is blanked and the
// child written. The child stays in the file. Fails, writing nothing, for
// a child the marriage does not list.
Status DeleteChildFromFamily(DataFileSet& files, int marriageNumber, int child);

struct MarriageDeletion {
    Status written;             // every record was written
    bool spouseListed = true;   // the spouse's record listed the marriage
};

// Takes a marriage from a person: out of the person's slots, out of the
// spouse's slots, and the children's links to it blanked. The marriage
// record stays in the file, named by nobody. A marriage the person does not
// list changes nothing (written fails).
MarriageDeletion DeleteMarriageFromPerson(DataFileSet& files, int personNumber, int marriageNumber);

}  // namespace kw
