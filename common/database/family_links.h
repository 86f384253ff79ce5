#pragma once
// Family links: the one step from a person or a marriage to the records its
// links name, for every routine of both programs. The links in slot order,
// free slots, a marriage two persons already share, the role (husband or
// wife) a person plays in his marriages, the check made on every step from a
// person to a marriage (it must name him back), whose adoption flag a child
// carries, the date that stands for a person's birth, a person's parents and
// marriages through checked links, and the relatives around one person.
//
// Walks that follow these links over generations (descendants, ancestors)
// are the reports' and live in common/reports/family_walk.h.
//
// The record-level helpers take records as read; the others read what they
// need from the data files. A link to no record (blank, 0, or past the end of
// its file) reads as a blank record (see DataFileSet); the checked forms
// (PersonInFile and those after it) tell such a link from a link to a record.
#include <optional>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/records.h"

namespace kw {

enum class Spouse { Husband, Wife };

// The links held in non-empty slots, in slot order.
std::vector<int> MarriagesOf(const PersonRecord& person);
std::vector<int> ChildrenOf(const MarriageRecord& marriage);

// The field of the person's marriages that names the person: the husband
// field for sex "M", the wife field otherwise.
Spouse RoleOf(const PersonRecord& person);

// Index (0-based) of the first spouse slot holding no link; none when all 8 are used.
std::optional<std::size_t> FirstEmptySpouseSlot(const PersonRecord& person);
// Index (0-based) of the first child slot holding no link; none when all 24 are used.
std::optional<std::size_t> FirstEmptyChildSlot(const MarriageRecord& marriage);

// The marriage number found in a spouse slot of both persons; 0 when they share none.
int SharedMarriage(const PersonRecord& husband, const PersonRecord& wife);

// A marriage reached from person personNumber's spouse slot must name that
// person again in the husband field (for a husband) or the wife field (for a
// wife); when it does not, the files are damaged (kInvalidDataMessage).
bool MarriageNamesSpouse(const MarriageRecord& marriage, Spouse role, int personNumber);

// The partner's link: the wife field for a husband, the husband field for a wife.
RecordRef OtherSpouse(const MarriageRecord& marriage, Spouse role);

// True when the child's adopted flag belongs to this marriage: the flag at
// offset 223 with the parents link naming it, or at 224 with the second
// parents link naming it.
bool AdoptedInto(const PersonRecord& child, int marriageNumber);

// The event whose date stands for the person's birth: Born when its date is
// not blank, else Baptized when that is not blank, else Died.
PersonRecord::Event BirthOrFallback(const PersonRecord& person);

// The person number when it names a record of the person file, else 0.
int PersonInFile(const NextNumbers& next, int n);
// The marriage number when it names a record of the marriage file, else 0.
int MarriageInFile(const NextNumbers& next, int n);

// A person's parents through a checked parents link; 0 for each one unknown.
struct Parents {
    int marriage = 0;
    int father = 0;
    int mother = 0;
};
Parents ParentsOf(const DataFileSet& files, const NextNumbers& next, const PersonRecord& person);
// The same from the parents' marriage already read (marriage number `number`).
Parents ParentsIn(const NextNumbers& next, int number, const MarriageRecord& marriage);

// One of a person's marriages, read through a checked link.
struct LinkedMarriage {
    int slot = 0;    // the spouse slot, 1 to 8
    int number = 0;  // the marriage record's number
    MarriageRecord record;
};
// A person's marriages in slot order; links to no record are left out.
std::vector<LinkedMarriage> MarriagesInFile(const DataFileSet& files, const NextNumbers& next,
                                            const PersonRecord& person);

// The relatives around one person, read from the files.
struct FamilyContext {
    int father = 0;  // 0: unknown
    int mother = 0;
    int olderSibling = 0;    // the child slot before the person's in the parents' marriage
    int youngerSibling = 0;  // the slot after it
    std::vector<int> marriages;  // the person's marriage numbers, in slot order
    // A marriage of the person does not name the person back: the files are
    // damaged and nothing more may be written.
    bool damaged = false;
};

FamilyContext ReadFamilyContext(const DataFileSet& files, int personNumber, const PersonRecord& person);

}  // namespace kw
