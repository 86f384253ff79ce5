#include "kinward/modify_links.h"

#include <algorithm>

#include "common/database/family_links.h"
#include "kinward/modify_family.h"

namespace kw {

namespace {

template <std::size_t N>
void Reorder(std::array<RecordRef, N>& slots, std::span<const int> order) {
    auto next = order.begin();
    for (RecordRef& slot : slots)
        if (!slot.none() && next != order.end()) slot = RecordRef::to(*next++);
}

template <std::size_t N>
bool RemoveSlot(std::array<RecordRef, N>& slots, int link) {
    auto found = std::find_if(slots.begin(), slots.end(), [&](const RecordRef& r) { return r.value() == link; });
    if (link == 0 || found == slots.end()) return false;
    std::move(found + 1, slots.end(), found);
    slots.back() = RecordRef();
    return true;
}

// Blanks the child's link that names the marriage and writes the child. A
// child whose links name another family keeps them, so that family is not
// broken as well; such a child, or a number past the end of the file, is
// not written.
Status UnlinkFromMarriage(DataFileSet& files, int childNumber, int marriageNumber) {
    PersonRecord child = files.readPerson(childNumber);
    if (child.parents.value() == marriageNumber)
        child.parents = RecordRef();
    else if (child.secondParents.value() == marriageNumber)
        child.secondParents = RecordRef();
    else
        return {};
    return files.writePerson(childNumber, child);
}

}  // namespace

bool AmongShown(int entry, std::span<const int> shown) {
    return std::find(shown.begin(), shown.end(), entry) != shown.end();
}

bool HasRepeat(std::span<const int> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i] == entries[j]) return true;
    return false;
}

void ReorderChildren(MarriageRecord& marriage, std::span<const int> order) { Reorder(marriage.children, order); }

void ReorderMarriages(PersonRecord& person, std::span<const int> order) { Reorder(person.spouses, order); }

Status WriteChildOrder(DataFileSet& files, int marriageNumber, std::span<const int> order) {
    MarriageRecord marriage = files.readMarriage(marriageNumber);
    ReorderChildren(marriage, order);
    return files.writeMarriage(marriageNumber, marriage);
}

Status WriteMarriageOrder(DataFileSet& files, int personNumber, std::span<const int> order) {
    PersonRecord person = files.readPerson(personNumber);
    ReorderMarriages(person, order);
    return files.writePerson(personNumber, person);
}

bool RemoveChildSlot(MarriageRecord& marriage, int child) { return RemoveSlot(marriage.children, child); }

bool RemoveSpouseSlot(PersonRecord& person, int marriage) { return RemoveSlot(person.spouses, marriage); }

Status DeleteChildFromFamily(DataFileSet& files, int marriageNumber, int child) {
    MarriageRecord marriage = files.readMarriage(marriageNumber);
    if (!RemoveChildSlot(marriage, child)) return Status::failure("not a child of the marriage");
    // The marriage lets the child go on the disk before the child lets it go:
    // cut short between the two, the child still reads his parents, and the
    // marriage lists no one who does not name it.
    Status written = files.writeMarriage(marriageNumber, marriage);
    written.update(files.flush());
    if (!written) return written;
    return UnlinkFromMarriage(files, child, marriageNumber);
}

MarriageDeletion DeleteMarriageFromPerson(DataFileSet& files, int personNumber, int marriageNumber) {
    MarriageDeletion result;
    PersonRecord person = files.readPerson(personNumber);
    if (!RemoveSpouseSlot(person, marriageNumber)) return {.written = Status::failure("not a marriage of the person")};
    result.written = files.writePerson(personNumber, person);

    const MarriageRecord marriage = files.readMarriage(marriageNumber);
    const int spouseNumber = OtherSpouse(marriage, RoleOf(person)).value();
    PersonRecord spouse = files.readPerson(spouseNumber);
    // A spouse who does not list the marriage is left as it is: rewriting a
    // record that was never there would add a blank person to the file.
    result.spouseListed = RemoveSpouseSlot(spouse, marriageNumber);
    if (result.spouseListed) result.written.update(files.writePerson(spouseNumber, spouse));
    // Once neither spouse lists the marriage on the disk, its children may let it go.
    result.written.update(files.flush());
    if (!result.written) return result;

    for (int childNumber : ChildrenOf(marriage))
        result.written.update(UnlinkFromMarriage(files, childNumber, marriageNumber));
    return result;
}

}  // namespace kw
