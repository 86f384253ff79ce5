#include "common/reports/family_walk.h"

#include <algorithm>

#include "common/database/family_links.h"

namespace kw {

int PersonInFile(const NextNumbers& next, int n) { return n >= 1 && n < next.person ? n : 0; }

int MarriageInFile(const NextNumbers& next, int n) { return n >= 1 && n < next.marriage ? n : 0; }

Parents ParentsOf(const DataFileSet& files, const NextNumbers& next, const PersonRecord& person) {
    Parents parents;
    parents.marriage = MarriageInFile(next, person.parents.value());
    if (parents.marriage == 0) return parents;
    const MarriageRecord marriage = files.readMarriage(parents.marriage);
    parents.father = PersonInFile(next, marriage.husband.value());
    parents.mother = PersonInFile(next, marriage.wife.value());
    return parents;
}

std::vector<int> ChildrenInDescent(const DataFileSet& files, const NextNumbers& next, const PersonRecord& person,
                                   std::size_t most) {
    std::vector<int> children;
    for (int m : MarriagesOf(person)) {
        if (MarriageInFile(next, m) == 0) continue;
        for (int child : ChildrenOf(files.readMarriage(m))) {
            if (children.size() == most) return children;
            if (PersonInFile(next, child) != 0) children.push_back(child);
        }
    }
    return children;
}

DescendantWalk::DescendantWalk(const DataFileSet& files, int root, int generations)
    : files_(files),
      next_(files.nextNumbers()),
      generations_(std::clamp(generations, 1, kMostGenerations)),
      // One row more than the generations walked: the children a cut-off leaves out.
      levels_(static_cast<std::size_t>(generations_) + 1) {
    if (PersonInFile(next_, root) == 0) {
        done_ = true;
        return;
    }
    levels_[0].slots[0] = root;
    levels_[0].count = 1;
}

bool DescendantWalk::next() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
    } else if (level_ + 1 < generations_ && !children().empty()) {
        ++level_;
    }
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
    record_ = files_.readPerson(person);
    Level& below = levels_[static_cast<std::size_t>(level_) + 1];
    below = Level{};
    // A person already open on his own line would walk the same descent
    // round and round: damaged links, ended here.
    loopClosed_ = false;
    for (int l = 0; l < level_; ++l) {
        const Level& row = levels_[static_cast<std::size_t>(l)];
        if (row.slots[static_cast<std::size_t>(row.index - 1)] == person) loopClosed_ = true;
    }
    if (loopClosed_) return;
    const std::vector<int> children = ChildrenInDescent(files_, next_, record_, kSlotsPerLevel);
    std::copy(children.begin(), children.end(), below.slots.begin());
    below.count = static_cast<int>(children.size());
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
    for (std::size_t k = 0; k < list.size() && list.size() <= limits.mostEntries; ++k) {
        const Ancestor entry = list[k];
        if (entry.number > limits.highestNumber) break;
        if (OnOwnLine(list, entry.number, entry.person)) continue;
        const Parents parents = ParentsOf(files, next, files.readPerson(entry.person));
        if (parents.father != 0) list.push_back({2 * entry.number, parents.father});
        if (parents.mother != 0) list.push_back({2 * entry.number + 1, parents.mother});
    }
    return list;
}

}  // namespace kw
