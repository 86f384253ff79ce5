/*
 * Walks the family links for the reports. DescendantWalk keeps one Level per generation plus one:
 * each row holds the children of the person open one level up, and its index marks the open slot,
 * so the open slots of levels 0 to level_ form the line of descent. next() goes down when the open
 * person has children within the generation limit, otherwise takes the next slot on the row,
 * climbing when a row is used up. Records come through DescentRecords, read once per person.
 * AncestorList grows a breadth-first list by ahnentafel number.
 */
#include "common/reports/family_walk.h"

#include <algorithm>

namespace kw {

std::vector<DescentChild> ChildrenInDescent(const std::vector<LinkedMarriage>& marriages, const NextNumbers& next,
                                            std::size_t most) {
    std::vector<DescentChild> children;
    for (const LinkedMarriage& m : marriages) {
        for (int child : ChildrenOf(m.record)) {
            if (children.size() == most) return children;
            if (PersonInFile(next, child) != 0) children.push_back({child, m.slot});
        }
    }
    return children;
}

const DescentRecords::Entry& DescentRecords::of(const DataFileSet& files, const NextNumbers& next, int person) {
    // try_emplace adds a default entry only for a new person, and unordered_map keeps references
    // to its elements through rehashing, so the returned reference and the Level::open pointers
    // stay good as entries are added.
    auto [at, added] = entries_.try_emplace(person);
    if (added) {
        at->second.record = files.readPerson(person);
        at->second.marriages = MarriagesInFile(files, next, at->second.record);
    }
    return at->second;
}

// generations is clamped, so 0 gives 1 and 40 gives 22; levels_ holds one row more, e.g. 3
// generations give rows 0 to 3, the last holding the children that are cut off.
DescendantWalk::DescendantWalk(const DataFileSet& files, int root, int generations, DescentRecords* records)
    : files_(files),
      next_(files.nextNumbers()),
      generations_(std::clamp(generations, 1, kMostGenerations)),
      // One row more than the generations walked: the children a cut-off leaves out.
      levels_(static_cast<std::size_t>(generations_) + 1),
      records_(records ? *records : own_) {
    // done_ set here makes next() return false at once and row() and children() give empty spans.
    if (PersonInFile(next_, root) == 0) {
        done_ = true;
        return;
    }
    levels_[0].slots[0] = root;
    levels_[0].count = 1;
}

bool DescendantWalk::next() {
    if (done_) return false;
    // The first call visits the root without moving; later calls go down only when the person just
    // visited has children within the limit: at level_ 2 with 3 generations, 2 + 1 < 3 fails and
    // row 3 is not walked.
    if (!started_) {
        started_ = true;
    } else if (level_ + 1 < generations_ && !children().empty()) {
        ++level_;
    }
    // Takes the next unvisited slot on the current row; when that row is used up, climbs one level
    // and tries there, ending once the root row is used up.
    for (;;) {
        Level& row = levels_[static_cast<std::size_t>(level_)];
        if (row.index < row.count) {
            visit(row.slots[static_cast<std::size_t>(row.index++)]);
            return true;
        }
        if (level_ == 0) {
            done_ = true;
            return false;
        }
        --level_;
    }
}

void DescendantWalk::visit(int person) {
    person_ = person;
    // Set before the children are gathered: marriages() below reads this entry.
    levels_[static_cast<std::size_t>(level_)].open = &records_.of(files_, next_, person);
    Level& below = levels_[static_cast<std::size_t>(level_) + 1];
    // Cleared on each visit, so children() and row(level_ + 1) hold only this person's children,
    // and none when a loop is closed.
    below = Level{};
    // A person already open on his own line would walk the same descent
    // round and round: damaged links, ended here.
    loopClosed_ = false;
    // Compares with the open slot of each level above; a match leaves the row below empty, so
    // next() does not go down.
    for (int l = 0; l < level_; ++l) {
        const Level& row = levels_[static_cast<std::size_t>(l)];
        if (row.slots[static_cast<std::size_t>(row.index - 1)] == person) loopClosed_ = true;
    }
    if (loopClosed_) return;
    // Capped at kSlotsPerLevel so the fixed row cannot overflow.
    const std::vector<DescentChild> children = ChildrenInDescent(marriages(), next_, kSlotsPerLevel);
    for (const DescentChild& child : children) {
        below.slots[static_cast<std::size_t>(below.count)] = child.person;
        below.marriageSlots[static_cast<std::size_t>(below.count)] = child.marriageSlot;
        ++below.count;
    }
}

Parents DescendantWalk::parents() const {
    // A person reached through his parents' marriage finds it among the marriages of the level
    // above and reuses that record; the root, or a link to another marriage, reads it through
    // ParentsOf.
    const int parents = MarriageInFile(next_, record().parents.value());
    if (level_ > 0)
        for (const LinkedMarriage& m : marriagesAt(level_ - 1))
            if (m.number == parents) return ParentsIn(next_, parents, m.record);
    return ParentsOf(files_, next_, record());
}

int DescendantWalk::marriageSlot() const {
    const Level& row = levels_[static_cast<std::size_t>(level_)];
    return row.marriageSlots[static_cast<std::size_t>(row.index - 1)];
}

std::span<const int> DescendantWalk::row(int level) const {
    // Rows past level_ + 1 may still hold a branch already left, so they give empty spans.
    if (!started_ || done_ || level < 0 || level > level_ + 1) return {};
    const Level& row = levels_[static_cast<std::size_t>(level)];
    return {row.slots.data(), static_cast<std::size_t>(row.count)};
}

std::span<const int> DescendantWalk::children() const {
    if (!started_ || done_) return {};
    const Level& below = levels_[static_cast<std::size_t>(level_) + 1];
    return {below.slots.data(), static_cast<std::size_t>(below.count)};
}

std::vector<int> DescendantWalk::line() const {
    std::vector<int> open;
    for (int l = 0; l <= level_; ++l) {
        const Level& row = levels_[static_cast<std::size_t>(l)];
        open.push_back(row.slots[static_cast<std::size_t>(row.index - 1)]);
    }
    return open;
}

namespace {

// True when the person stands already on the entry's line toward the root
// (its child, grandchild ... number 1): the list is in ascending order.
bool OnOwnLine(const std::vector<Ancestor>& list, std::uint32_t number, int person) {
    // Steps n to n / 2 down to 1, the entry's child, grandchild and so on back to the root: for 13
    // it checks 6, 3 and 1, each found by lower_bound in the ascending list.
    for (std::uint32_t n = number / 2; n >= 1; n /= 2) {
        const auto at = std::lower_bound(list.begin(), list.end(), n,
                                         [](const Ancestor& a, std::uint32_t v) { return a.number < v; });
        if (at != list.end() && at->number == n && at->person == person) return true;
    }
    return false;
}

}  // namespace

std::vector<Ancestor> AncestorList(const DataFileSet& files, int root, AncestorLimits limits) {
    const NextNumbers next = files.nextNumbers();
    std::vector<Ancestor> list;
    if (PersonInFile(next, root) == 0) return list;
    list.push_back({1, root});
    // The list is walked while it grows; the size is checked before each entry, so when an entry
    // at the limit adds both parents the list ends two past mostEntries.
    for (std::size_t k = 0; k < list.size() && list.size() <= limits.mostEntries; ++k) {
        const Ancestor entry = list[k];
        // Numbers come in ascending order, so once one passes highestNumber every later entry does
        // too.
        if (entry.number > limits.highestNumber) break;
        // A person already on his own line toward the root stays listed, but his parents are not
        // added, which ends a loop of damaged links.
        if (OnOwnLine(list, entry.number, entry.person)) continue;
        const Parents parents = ParentsOf(files, next, files.readPerson(entry.person));
        // Father 2n before mother 2n + 1 keeps the list ascending: entry 2 adds 4 and 5, then
        // entry 3 adds 6 and 7.
        if (parents.father != 0) list.push_back({2 * entry.number, parents.father});
        if (parents.mother != 0) list.push_back({2 * entry.number + 1, parents.mother});
    }
    return list;
}

}  // namespace kw
