/*
 * Answers single-step family questions over person and marriage records: slot lists in order, free
 * slots, shared marriages, roles, adoption and the date standing for birth. The record-level
 * helpers work only on records already read. ParentsOf, MarriagesInFile and ReadFamilyContext read
 * marriages through DataFileSet. The checked forms keep a link only when it is below the counter
 * in NextNumbers.
 */
#include "common/database/family_links.h"

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

template <std::size_t N>
std::optional<std::size_t> FirstEmpty(const std::array<RecordRef, N>& slots) {
    for (std::size_t i = 0; i < N; ++i)
        if (slots[i].none()) return i;
    return std::nullopt;
}

template <std::size_t N>
std::vector<int> LinkedValues(const std::array<RecordRef, N>& slots) {
    std::vector<int> values;
    for (const RecordRef& slot : slots)
        if (!slot.none()) values.push_back(slot.value());
    return values;
}

}  // namespace

std::vector<int> MarriagesOf(const PersonRecord& person) { return LinkedValues(person.spouses); }

std::vector<int> ChildrenOf(const MarriageRecord& marriage) { return LinkedValues(marriage.children); }

// Any sex other than 'M', blank included, plays the wife.
Spouse RoleOf(const PersonRecord& person) { return person.sex == 'M' ? Spouse::Husband : Spouse::Wife; }

std::optional<std::size_t> FirstEmptySpouseSlot(const PersonRecord& person) { return FirstEmpty(person.spouses); }

std::optional<std::size_t> FirstEmptyChildSlot(const MarriageRecord& marriage) {
    return FirstEmpty(marriage.children);
}

int SharedMarriage(const PersonRecord& husband, const PersonRecord& wife) {
    // Links of 0 or less are skipped, so 0 is returned only when no marriage is shared. The first
    // match in husband slot order wins.
    for (const auto& h : husband.spouses) {
        if (h.value() <= 0) continue;
        for (const auto& w : wife.spouses)
            if (w.value() == h.value()) return h.value();
    }
    return 0;
}

bool MarriageNamesSpouse(const MarriageRecord& marriage, Spouse role, int personNumber) {
    const RecordRef& named = role == Spouse::Husband ? marriage.husband : marriage.wife;
    return named.value() == personNumber;
}

RecordRef OtherSpouse(const MarriageRecord& marriage, Spouse role) {
    return role == Spouse::Husband ? marriage.wife : marriage.husband;
}

bool AdoptedInto(const PersonRecord& child, int marriageNumber) {
    return (child.adopted == 'A' && child.parents.value() == marriageNumber) ||
           (child.secondAdopted == 'A' && child.secondParents.value() == marriageNumber);
}

PersonRecord::Event BirthOrFallback(const PersonRecord& person) {
    if (!IsBlank(person.events[PersonRecord::Born].date)) return PersonRecord::Born;
    if (!IsBlank(person.events[PersonRecord::Baptized].date)) return PersonRecord::Baptized;
    // Died is returned even when its date is blank too.
    return PersonRecord::Died;
}

// next.person is the next free number. With next.person 11, numbers 1 to 10 pass and 11 gives 0.
int PersonInFile(const NextNumbers& next, int n) { return n >= 1 && n < next.person ? n : 0; }

int MarriageInFile(const NextNumbers& next, int n) { return n >= 1 && n < next.marriage ? n : 0; }

Parents ParentsIn(const NextNumbers& next, int number, const MarriageRecord& marriage) {
    return {number, PersonInFile(next, marriage.husband.value()), PersonInFile(next, marriage.wife.value())};
}

Parents ParentsOf(const DataFileSet& files, const NextNumbers& next, const PersonRecord& person) {
    const int marriage = MarriageInFile(next, person.parents.value());
    // A parents link outside the file gives all zeros without reading any record.
    return marriage == 0 ? Parents{} : ParentsIn(next, marriage, files.readMarriage(marriage));
}

std::vector<LinkedMarriage> MarriagesInFile(const DataFileSet& files, const NextNumbers& next,
                                            const PersonRecord& person) {
    std::vector<LinkedMarriage> marriages;
    // The slot number is 1-based and keeps its place when others are dropped. Spouses {4, 99, 7}
    // with next.marriage 50 give slots 1 and 3.
    for (std::size_t slot = 0; slot < person.spouses.size(); ++slot)
        if (const int m = MarriageInFile(next, person.spouses[slot].value()); m != 0)
            marriages.push_back({static_cast<int>(slot) + 1, m, files.readMarriage(m)});
    return marriages;
}

FamilyContext ReadFamilyContext(const DataFileSet& files, int personNumber, const PersonRecord& person) {
    FamilyContext context;
    if (!person.parents.none()) {
        // This link is not checked against the counters. One past the end reads as a blank
        // marriage.
        const MarriageRecord parents = files.readMarriage(person.parents.value());
        context.father = parents.husband.value();
        context.mother = parents.wife.value();
        const auto& slots = parents.children;
        // Only the first slot naming the person counts. The first slot has no older sibling and
        // the last no younger one.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].value() != personNumber) continue;
            if (i > 0) context.olderSibling = slots[i - 1].value();
            if (i + 1 < slots.size()) context.youngerSibling = slots[i + 1].value();
            break;
        }
    }
    context.marriages = MarriagesOf(person);
    // Each marriage is read again. One that does not name the person back in his role sets
    // damaged, but the whole list is still returned.
    for (int m : context.marriages)
        if (!MarriageNamesSpouse(files.readMarriage(m), RoleOf(person), personNumber)) context.damaged = true;
    return context;
}

}  // namespace kw
