// Relationship texts and their reserved widths, for pairs of persons in a
// generated family twenty generations deep.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kinward/reports/relationship.h"

namespace {

using kw::KinLine;

// Descendants of one root, each known by a name. Every descendant has one
// parents' marriage; the partner in it is an outsider with a number of its
// own. Children are listed in marriage order, as the descent table lists them.
class GeneratedFamily {
public:
    GeneratedFamily() { people_["root"] = {0, 0, 'M', {}}; }

    void child(const std::string& name, const std::string& parent, char sex, int marriage = 1) {
        people_[name] = {number(parent), marriage, sex, {}};
        number(name);
        auto& kids = people_[parent].children;
        // After the children of the same or an earlier marriage.
        auto at = kids.begin();
        while (at != kids.end() && people_[*at].marriage <= marriage) ++at;
        kids.insert(at, name);
    }

    // Twenty generations down each of two lines from the root: a1 ... a20
    // by first children, b1 ... b20 by the root's second child; every a has
    // a sister s beside it, and the root a daughter h by a second marriage.
    static GeneratedFamily deep() {
        GeneratedFamily f;
        f.child("a1", "root", 'M');
        f.child("b1", "root", 'M');
        f.child("h1", "root", 'F', 2);
        f.child("s1", "root", 'F');
        for (int i = 2; i <= 20; ++i) {
            const std::string up = std::to_string(i - 1);
            f.child("a" + std::to_string(i), "a" + up, i % 2 ? 'M' : 'F');
            f.child("s" + std::to_string(i), "a" + up, 'F');
            f.child("b" + std::to_string(i), "b" + up, 'M');
        }
        return f;
    }

    // The person's line as the report's descent table gives it.
    KinLine line(const std::string& name) {
        KinLine out;
        std::vector<std::string> path{name};
        while (path.back() != "root") path.push_back(nameOf(people_[path.back()].parent));
        for (auto it = path.rbegin(); it != path.rend(); ++it) out.nodes.push_back(number(*it));
        out.firstEntries.push_back(number("root"));
        for (std::size_t level = 1; level < out.nodes.size(); ++level)
            out.firstEntries.push_back(number(people_[nameOf(out.nodes[level - 1])].children.front()));
        const Person& p = people_[name];
        out.sex = p.sex;
        if (p.parent != 0) {
            const Person& parent = people_[nameOf(p.parent)];
            const int marriage = p.parent * 10 + p.marriage;
            const int partner = 1000 + marriage;
            out.parents = marriage;
            out.father = parent.sex == 'M' ? p.parent : partner;
            out.mother = parent.sex == 'M' ? partner : p.parent;
        }
        return out;
    }

private:
    struct Person {
        int parent = 0;  // the descendant parent's number
        int marriage = 1;
        char sex = 'M';
        std::vector<std::string> children;
    };
    int number(const std::string& name) {
        auto [it, added] = numbers_.try_emplace(name, static_cast<int>(numbers_.size()) + 1);
        return it->second;
    }
    std::string nameOf(int n) const {
        for (const auto& [name, number] : numbers_)
            if (number == n) return name;
        return {};
    }
    std::map<std::string, Person> people_;
    std::map<std::string, int> numbers_;
};

struct Case {
    const char* x;
    const char* r;
    const char* text;
    int width;
};

class RelationshipTable : public ::testing::TestWithParam<Case> {};

// A case is named by the two persons it relates ("b2_to_a4").
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.x) + "_to_" + info.param.r;
}

TEST_P(RelationshipTable, TextAndReservedWidth) {
    static GeneratedFamily family = GeneratedFamily::deep();
    const Case& c = GetParam();
    const kw::Relationship got = kw::RelationshipBetween(family.line(c.x), family.line(c.r));
    EXPECT_EQ(got.text, c.text) << c.x << " to " << c.r;
    EXPECT_EQ(got.width, c.width) << c.x << " to " << c.r;
}

// a(i) is a man for odd i, a woman for even i; s(i) are women, b(i) men.
INSTANTIATE_TEST_SUITE_P(
    SameDepth, RelationshipTable,
    ::testing::Values(Case{"a5", "a5", "(MYSELF)", 2}, Case{"root", "root", "(MYSELF)", 2},
                      Case{"s3", "a3", "(SISTER)", 2}, Case{"a3", "s3", "(BROTHER)", 2},
                      Case{"h1", "a1", "(HALF-SISTER)", 14}, Case{"a1", "h1", "(HALF-BROTHER)", 14},
                      Case{"b2", "a2", "(FIRST COUSIN)", 19}, Case{"b3", "a3", "(SECOND COUSIN)", 19},
                      Case{"b20", "a20", "(NINETEENTH COUSIN)", 19}, Case{"a4", "s4", "(SISTER)", 2}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    DirectLine, RelationshipTable,
    ::testing::Values(Case{"a1", "a2", "(FATHER)", 11}, Case{"a2", "a3", "(MOTHER)", 11},
                      Case{"a3", "a2", "(SON)", 11}, Case{"a2", "a1", "(DAUGHTER)", 11},
                      Case{"root", "a2", "(GRANDFATHER)", 16}, Case{"a2", "a4", "(GRANDMOTHER)", 16},
                      Case{"a1", "a4", "(GREAT-GRANDFATHER)", 22}, Case{"a6", "a3", "(GREAT-GRANDDAUGHTER)", 22},
                      Case{"a1", "a6", "(GREAT-GREAT-GREAT-GRANDFATHER)", 34},
                      Case{"a1", "a7", "(4th GREAT GRANDFATHER)", 27}, Case{"a7", "a1", "(4th GREAT GRANDSON)", 27},
                      Case{"root", "a20", "(18th GREAT GRANDFATHER)", 27},
                      Case{"s2", "root", "(GRANDDAUGHTER)", 16}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    UncleAndNephew, RelationshipTable,
    ::testing::Values(Case{"s3", "a4", "(AUNT)", 10}, Case{"b1", "a2", "(UNCLE)", 10},
                      Case{"a4", "s3", "(NIECE)", 10}, Case{"a5", "s4", "(NEPHEW)", 10},
                      Case{"s3", "a5", "(GREAT AUNT)", 16}, Case{"a5", "s3", "(GRAND NEPHEW)", 16},
                      Case{"s3", "a6", "(GREAT-GREAT AUNT)", 22}, Case{"a6", "s3", "(GREAT-GRAND NIECE)", 22},
                      Case{"s3", "a8", "(GREAT-GREAT-GREAT-GREAT AUNT)", 34},
                      Case{"s3", "a9", "(5th GREAT AUNT)", 21}, Case{"a9", "s3", "(4th GREAT GRAND NEPHEW)", 27},
                      Case{"a10", "s3", "(5th GREAT GRAND NIECE)", 27}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    CousinsRemoved, RelationshipTable,
    // b2's line and a4's part at the root's children: b2 is the first cousin
    // of a4's grandfather.
    ::testing::Values(Case{"b2", "a4", "(FIRST COUSIN, TWICE REMOVED)", 37},
                      Case{"a3", "b2", "(FIRST COUSIN, ONCE REMOVED)", 37},
                      Case{"b3", "a6", "(SECOND COUSIN, THRICE REMOVED)", 37},
                      Case{"a6", "b2", "(FIRST COUSIN, FOUR TIMES REMOVED)", 37},
                      Case{"b2", "a11", "(FIRST COUSIN, NINE TIMES REMOVED)", 37},
                      Case{"b2", "a12", "(FIRST COUSIN, 10 TIMES REMOVED)", 37},
                      Case{"a20", "b2", "(FIRST COUSIN, 18 TIMES REMOVED)", 37},
                      Case{"b19", "a20", "(EIGHTEENTH COUSIN, ONCE REMOVED)", 37}),
    CaseName);

TEST(Relationship, MissingParentsAreNeverTheSame) {
    // Two persons at the same depth whose parents are not known at all, and
    // two whose fathers are both missing: cousins, not (half-)siblings.
    KinLine x{{1, 2, 3}, {1, 2, 4}, 'F', 0, 0, 0};
    KinLine r{{1, 5, 6}, {1, 2, 7}, 'M', 0, 0, 0};
    EXPECT_EQ(kw::RelationshipBetween(x, r).text, "(FIRST COUSIN)");
    x.parents = 10;
    r.parents = 11;
    x.mother = 20;
    r.mother = 21;
    EXPECT_EQ(kw::RelationshipBetween(x, r).text, "(FIRST COUSIN)");
    r.mother = 20;
    EXPECT_EQ(kw::RelationshipBetween(x, r).text, "(HALF-SISTER)");
}

}  // namespace
