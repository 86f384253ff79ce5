#include "kinward/reports/relationship.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

namespace kw {

namespace {

constexpr std::array<std::string_view, 20> kOrdinals = {
    "FIRST",      "SECOND",     "THIRD",      "FOURTH",     "FIFTH",     "SIXTH",     "SEVENTH",
    "EIGHTH",     "NINTH",      "TENTH",      "ELEVENTH",   "TWELFTH",   "THIRTEENTH", "FOURTEENTH",
    "FIFTEENTH",  "SIXTEENTH",  "SEVENTEENTH", "EIGHTEENTH", "NINETEENTH", "TWENTIETH"};

constexpr std::array<std::string_view, 9> kRemovals = {"ONCE",       "TWICE",     "THRICE",
                                                       "FOUR TIMES", "FIVE TIMES", "SIX TIMES",
                                                       "SEVEN TIMES", "EIGHT TIMES", "NINE TIMES"};

constexpr int kMostGenerationsApart = 20;

// A relationship with how near it is: the direct line comes first, then the
// fewest generations from the one person up to the common ancestor and down
// to the other.
struct Ranked {
    Relationship relationship;
    bool direct = false;
    int generations = 0;
    bool nearerThan(const Ranked& other) const {
        if (direct != other.direct) return direct;
        return generations < other.generations;
    }
};

bool SameLink(int a, int b) { return a != 0 && a == b; }

std::string Removal(int d) {
    if (d <= static_cast<int>(kRemovals.size())) return std::string(kRemovals[static_cast<std::size_t>(d - 1)]);
    return std::to_string(d) + " TIMES";
}

std::string Repeated(std::string_view word, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += word;
    return out;
}

// Up to five generations the text says GREAT- each time; beyond, it counts.
std::string Greats(int d, int countFrom) {
    if (d > 5) return std::to_string(countFrom) + "th GREAT ";
    return Repeated("GREAT-", std::max(0, d - 2));
}

int GreatsWidth(int d) { return d > 5 ? 13 : 2 + 6 * std::max(0, d - 2); }

Ranked SameDepth(const KinLine& x, const KinLine& r) {
    const bool female = x.sex == 'F';
    // The person compared with itself, even when its parents are not known.
    if (x.person() == r.person()) return {{"(MYSELF)", 2}, true, 0};
    if (SameLink(x.parents, r.parents)) return {{female ? "(SISTER)" : "(BROTHER)", 2}, false, 2};
    if (SameLink(x.father, r.father) || SameLink(x.mother, r.mother))
        return {{female ? "(HALF-SISTER)" : "(HALF-BROTHER)", 14}, false, 2};
    // Levels that list the children of the same person: the nearest is the
    // cousins' common grandparent's generation. Level 0 holds the root in
    // both tables, so the search ends there at the latest.
    const int depth = x.depth();
    int k = 1;
    while (k < kMostGenerationsApart && depth - k > 0 &&
           x.firstEntries[static_cast<std::size_t>(depth - k)] != r.firstEntries[static_cast<std::size_t>(depth - k)])
        ++k;
    return {{"(" + std::string(kOrdinals[static_cast<std::size_t>(k - 1)]) + " COUSIN)", 19}, false, 2 * (k + 1)};
}

Relationship DirectLine(const KinLine& x, int d, bool elder) {
    const bool male = x.sex == 'M';
    std::string core = d > 1 ? "GRAND" : "";
    if (elder) core += male ? "FATHER" : "MOTHER";
    else core += male ? "SON" : "DAUGHTER";
    return {"(" + Greats(d, d - 2) + core + ")", GreatsWidth(d) + (d > 1 ? 5 : 0) + 9};
}

Relationship UncleOrNephew(const KinLine& x, int d, bool elder) {
    const bool male = x.sex == 'M';
    if (elder) {
        std::string text = Greats(d, d - 1);
        if (d > 1 && d <= 5) text += "GREAT ";
        text += male ? "UNCLE" : "AUNT";
        const int width = d > 5 ? 13 + 8 : GreatsWidth(d) + (d > 1 ? 6 : 0) + 8;
        return {"(" + text + ")", width};
    }
    std::string text = Greats(d, d - 2);
    if (d > 1) text += "GRAND ";
    text += male ? "NEPHEW" : "NIECE";
    return {"(" + text + ")", GreatsWidth(d) + (d > 1 ? 6 : 0) + 8};
}

// The relationship read from one line of each.
Ranked Between(const KinLine& x, const KinLine& r) {
    const int xd = x.depth();
    const int rd = r.depth();
    if (xd == rd) return SameDepth(x, r);

    const int d = std::abs(xd - rd);
    const int m = std::min(xd, rd);
    const bool elder = xd < rd;
    auto node = [](const KinLine& line, int level) { return line.nodes[static_cast<std::size_t>(level)]; };
    if (node(x, m) == node(r, m)) return {DirectLine(x, d, elder), true, d};

    // The nearest common ancestor, k generations above the nearer person.
    int k = 1;
    while (k < kMostGenerationsApart && m - k > 0 && node(x, m - k) != node(r, m - k)) ++k;
    if (k == 1) return {UncleOrNephew(x, d, elder), false, d + 2};
    return {{"(" + std::string(kOrdinals[static_cast<std::size_t>(k - 2)]) + " COUSIN, " + Removal(d) + " REMOVED)", 37},
            false,
            d + 2 * k};
}

}  // namespace

Relationship RelationshipBetween(const KinLine& x, const KinLine& r) { return Between(x, r).relationship; }

Relationship ClosestRelationship(const KinLine& x, std::span<const KinLine> rLines) {
    Ranked best = Between(x, rLines.front());
    for (const KinLine& r : rLines.subspan(1))
        if (Ranked other = Between(x, r); other.nearerThan(best)) best = std::move(other);
    return best.relationship;
}

}  // namespace kw
