#pragma once
// The walks of the reports over the family links: they follow the links of
// common/database/family_links.h over generations. The one step from a
// record to the records it names is there; here is only what walks.
//
// DescendantWalk: a person and his descendants in outline order, as the
// descendant, register and indented reports and the tree chart print them.
// Each person's children fill one row of the descent table: his marriages
// 1 to 8 in slot order, in each its children 1 to 24 in slot order, at most
// 30 in all. A generation limit cuts the walk (the root is generation 1).
//
// AncestorList: a person and his known ancestors by ahnentafel number (the
// person 1, the father of n 2n, the mother 2n + 1), in breadth-first order,
// which is ascending order of the numbers.
//
// Every link is checked before it is followed: a blank link, a link to
// record 0 and a link past the end of its file lead nowhere. Damaged links
// can make a person his own ancestor; such a loop is ended where it closes
// (the person is listed, but not followed round again). A person reached by
// two lines of descent (cousins who married) is walked on both.
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/family_links.h"
#include "common/database/records.h"

namespace kw {

// One child as the descent table takes it, with the spouse slot (1 to 8) of
// the parent's marriage it came from.
struct DescentChild {
    int person = 0;
    int marriageSlot = 0;
    friend bool operator==(const DescentChild&, const DescentChild&) = default;
};

// The children of a person's marriages as the descent table takes them:
// marriages in slot order, children in slot order, at most `most`, checked
// links only.
std::vector<DescentChild> ChildrenInDescent(const std::vector<LinkedMarriage>& marriages, const NextNumbers& next,
                                            std::size_t most);

// What walks have read of a descent: each person's record and marriages,
// kept for the run. A report that walks the same descent twice (the search
// for the comparison person, then the outline) gives both walks one of
// these, and each record is read from the files once.
class DescentRecords {
public:
    struct Entry {
        PersonRecord record;
        std::vector<LinkedMarriage> marriages;
    };
    // The person's entry, read on first asking; it stays where it is while
    // this object lives.
    const Entry& of(const DataFileSet& files, const NextNumbers& next, int person);

private:
    std::unordered_map<int, Entry> entries_;
};

class DescendantWalk {
public:
    static constexpr int kSlotsPerLevel = 30;
    static constexpr int kMostGenerations = 22;  // levels 0 to 21

    // generations: how many generations are walked, the root's included
    // (clamped to 1 to kMostGenerations). A root outside the person file
    // gives an empty walk.
    // records: what the walk reads is kept there (and taken from there);
    // without, the walk keeps it itself.
    DescendantWalk(const DataFileSet& files, int root, int generations = kMostGenerations,
                   DescentRecords* records = nullptr);
    DescendantWalk(const DescendantWalk&) = delete;
    DescendantWalk& operator=(const DescendantWalk&) = delete;

    // Moves to the next person: the root first, then each child followed by
    // his own descendants. False when the walk is over.
    bool next();

    // The person moved to, his record and marriages. REQUIRES: next() was true.
    int person() const { return person_; }
    const PersonRecord& record() const { return levels_[static_cast<std::size_t>(level_)].open->record; }
    // 0 for the root, 1 for his children ...
    int level() const { return level_; }
    // The person's slot (1 to 30) in his parent's row; 1 for the root.
    int slot() const { return levels_[static_cast<std::size_t>(level_)].index; }
    // The spouse slot (1 to 8) of the parent's marriage the person comes
    // from; 0 for the root.
    int marriageSlot() const;
    // A row of the descent table, for levels 0 to level() + 1: the root
    // alone, then the children of the person open one level up.
    std::span<const int> row(int level) const;
    // The person's marriages, as read for his children.
    const std::vector<LinkedMarriage>& marriages() const { return marriagesAt(level_); }
    // The person's parents through his parents link (ParentsOf); the
    // marriage is read again only when it is not the one the walk came by.
    Parents parents() const;
    // The person's children as the descent table holds them (walked next,
    // unless the generation limit cuts them off).
    std::span<const int> children() const;
    // The person has children the generation limit leaves out.
    bool childrenCutOff() const { return !children().empty() && level_ + 1 >= generations_; }
    // The person closes a loop of damaged links (he is his own ancestor on
    // this line): his children are not walked again.
    bool loopClosed() const { return loopClosed_; }
    // The line of descent: the person numbers of levels 0 to level().
    std::vector<int> line() const;

private:
    struct Level {
        std::array<int, kSlotsPerLevel> slots{};
        std::array<int, kSlotsPerLevel> marriageSlots{};
        int count = 0;
        int index = 0;  // slots taken so far; the open slot is index - 1
        const DescentRecords::Entry* open = nullptr;  // the person in the open slot
    };
    void visit(int person);
    const std::vector<LinkedMarriage>& marriagesAt(int level) const {
        return levels_[static_cast<std::size_t>(level)].open->marriages;
    }

    const DataFileSet& files_;
    NextNumbers next_;
    int generations_;
    std::vector<Level> levels_;
    int level_ = 0;
    int person_ = 0;
    DescentRecords own_;
    DescentRecords& records_;
    bool started_ = false;
    bool done_ = false;
    bool loopClosed_ = false;
};

// One entry of an ancestor list.
struct Ancestor {
    std::uint32_t number = 0;  // ahnentafel number
    int person = 0;
    friend bool operator==(const Ancestor&, const Ancestor&) = default;
};

struct AncestorLimits {
    std::uint32_t highestNumber = 1'000'000;  // entries above this are not followed
    std::size_t mostEntries = 2500;           // the list stops once it holds more
};

// The root (number 1) and his known ancestors in breadth-first order. Each
// entry's parents are appended (father before mother, an unknown one left
// out) until an entry's number passes limits.highestNumber or the list
// holds more than limits.mostEntries. A root outside the person file gives
// an empty list.
std::vector<Ancestor> AncestorList(const DataFileSet& files, int root, AncestorLimits limits = {});

}  // namespace kw
