#pragma once
// The blood relationship of a printed descendant X to one comparison person
// R, both descendants of the report's root. It is read from the two lines
// of descent only (marriages are not followed, spouses get no label).
#include <span>
#include <string>
#include <vector>

namespace kw {

// One end of a comparison: a person's line of descent as the descent table
// holds it, and the links the same-depth rules compare. A link of 0 is
// missing; two missing links never count as the same.
struct KinLine {
    std::vector<int> nodes;         // nodes[0] the root ... nodes.back() the person
    std::vector<int> firstEntries;  // first slot of each level 0 .. depth of the table
    char sex = ' ';
    int parents = 0;  // the parents' marriage
    int father = 0;
    int mother = 0;

    int depth() const { return static_cast<int>(nodes.size()) - 1; }
    int person() const { return nodes.back(); }
};

struct Relationship {
    std::string text;  // in parentheses, e.g. "(FIRST COUSIN, TWICE REMOVED)"
    int width = 2;     // columns reserved for it when text shares its line
};

// REQUIRES: both lines start at the same root and hold at least the root.
Relationship RelationshipBetween(const KinLine& x, const KinLine& r);

// The nearest of X's relationships to R over every line by which R
// descends from the root: a direct ancestor or descendant before anyone
// else, then the fewest generations between them through their common
// ancestor; on a tie the earlier line. (The child of cousins who married
// descends twice; each parent is his FATHER or MOTHER by one of the lines.)
// REQUIRES: rLines is not empty; every line starts at X's root.
Relationship ClosestRelationship(const KinLine& x, std::span<const KinLine> rLines);

}  // namespace kw
