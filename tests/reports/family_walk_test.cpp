#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/family_walk.h"
#include "support/family_tree_fixture.h"

using namespace kw;

namespace {

// Each person of a walk as "number@level", in walk order.
std::string Walk(const DataFileSet& files, int root, int generations = DescendantWalk::kMostGenerations) {
    DescendantWalk walk(files, root, generations);
    std::string out;
    while (walk.next()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(walk.person()) + "@" + std::to_string(walk.level());
        if (walk.childrenCutOff()) out += "+";
        if (walk.loopClosed()) out += "!";
    }
    return out;
}

std::string Ancestors(const DataFileSet& files, int root, AncestorLimits limits = {}) {
    std::string out;
    for (const Ancestor& a : AncestorList(files, root, limits)) {
        if (!out.empty()) out += ' ';
        out += std::to_string(a.number) + ":" + std::to_string(a.person);
    }
    return out;
}

// Three generations: a root with two marriages, a grandchild, and cousins
// whose children are reached through both of them.
struct Family {
    kwtest::FamilyTree t;
    int root = t.person("Root", 'M');
    int first = t.person("First Wife", 'F');
    int second = t.person("Second Wife", 'F');
    int a = t.person("A", 'M');
    int b = t.person("B", 'F');
    int c = t.person("C", 'M');
    int a1 = t.person("A One", 'M');
    int b1 = t.person("B One", 'F');
    int cousinsChild = t.person("Z", 'M');
    int m1 = t.marry(root, first, {a, b});
    int m2 = t.marry(root, second, {c});
    int ma = t.marry(a, 0, {a1});
    int mb = t.marry(0, b, {b1});
    int cousins = t.marry(a1, b1, {cousinsChild});
};

}  // namespace

TEST(DescendantWalk, OutlineOrderGenerationLimitAndAPersonOnTwoLines) {
    Family f;
    const std::string z = std::to_string(f.cousinsChild);
    struct Case {
        int generations;
        std::string walk;
    };
    const Case cases[] = {
        // Z descends from the root through A and through B: walked on both lines.
        {22, "1@0 4@1 7@2 9@3 5@1 8@2 9@3 6@1"},
        {3, "1@0 4@1 7@2+ 5@1 8@2+ 6@1"},
        {2, "1@0 4@1+ 5@1+ 6@1"},
        {1, "1@0+"},
    };
    ASSERT_EQ(z, "9");
    for (const Case& c : cases) EXPECT_EQ(Walk(f.t.files, f.root, c.generations), c.walk) << c.generations;
}

TEST(DescendantWalk, SlotsLineOfDescentAndChildren) {
    Family f;
    DescendantWalk walk(f.t.files, f.root);
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(std::vector<int>(walk.children().begin(), walk.children().end()), (std::vector<int>{f.a, f.b, f.c}));
    while (walk.next() && walk.person() != f.b1) {
    }
    EXPECT_EQ(walk.level(), 2);
    EXPECT_EQ(walk.slot(), 1);
    EXPECT_EQ(walk.line(), (std::vector<int>{f.root, f.b, f.b1}));
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(walk.person(), f.cousinsChild);
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(walk.person(), f.c);
    EXPECT_EQ(walk.slot(), 3);  // after A and B, over both marriages
    EXPECT_FALSE(walk.next());
    EXPECT_FALSE(walk.next());
}

TEST(DescendantWalk, ThirtyChildrenAtMostAcrossMarriages) {
    kwtest::FamilyTree t;
    const int father = t.person("Father", 'M');
    std::vector<int> kids;
    for (int i = 0; i < 31; ++i) kids.push_back(t.person("Kid " + std::to_string(i + 1), i % 2 ? 'F' : 'M'));
    const int first = t.marry(father, 0);
    t.editMarriage(first, [&](MarriageRecord& m) {
        for (std::size_t i = 0; i < 24; ++i) m.children[i] = RecordRef::to(kids[i]);
    });
    const int second = t.marry(father, 0);
    t.editMarriage(second, [&](MarriageRecord& m) {
        for (std::size_t i = 0; i < 7; ++i) m.children[i] = RecordRef::to(kids[24 + i]);
    });
    DescendantWalk walk(t.files, father);
    ASSERT_TRUE(walk.next());
    ASSERT_EQ(walk.children().size(), 30u);
    EXPECT_EQ(walk.children()[23], kids[23]);
    EXPECT_EQ(walk.children()[29], kids[29]);  // the second marriage's sixth child; its seventh is left out
    int walked = 0;
    while (walk.next()) ++walked;
    EXPECT_EQ(walked, 30);
}

TEST(DescendantWalk, DamagedLinksLeadNowhereAndALoopIsEnded) {
    kwtest::FamilyTree t;
    const int root = t.person("Root", 'M');
    const int kid = t.person("Kid", 'F');
    const int grandchild = t.person("Grandchild", 'M');
    const int family = t.marry(root, 0, {kid});
    const int kidsFamily = t.marry(0, kid, {grandchild});
    // The kid's marriage lists, after her son, a blank slot, record 0's
    // link, a person past the end of the file, and the root himself.
    t.editMarriage(kidsFamily, [&](MarriageRecord& m) {
        m.children[2] = RecordRef::to(0);
        m.children[3] = RecordRef::to(999);
        m.children[4] = RecordRef::to(root);
    });
    // The root's second spouse slot names a marriage past the end of the file.
    t.edit(root, [](PersonRecord& p) { p.spouses[1] = RecordRef::to(500); });
    ASSERT_EQ(family, 1);
    // The root comes round again as his own great-grandchild: listed, not followed.
    EXPECT_EQ(Walk(t.files, root), "1@0 2@1 3@2 1@2!");
    EXPECT_EQ(Walk(t.files, 999), "");
    EXPECT_EQ(Walk(t.files, 0), "");
}

TEST(AncestorList, AhnentafelNumbersUnknownParentsLimitsAndLoops) {
    kwtest::FamilyTree t;
    const int root = t.person("Root", 'M');
    const int father = t.person("Father", 'M');
    const int mother = t.person("Mother", 'F');
    const int ff = t.person("Father's Father", 'M');
    const int fm = t.person("Father's Mother", 'F');
    const int mm = t.person("Mother's Mother", 'F');
    t.marry(father, mother, {root});
    t.marry(ff, fm, {father});
    t.marry(0, mm, {mother});
    ASSERT_EQ(mm, 6);
    struct Case {
        const char* what;
        AncestorLimits limits;
        std::string list;
    };
    const Case cases[] = {
        {"all of them; the mother's unknown father has no number", {}, "1:1 2:2 3:3 4:4 5:5 7:6"},
        {"numbers above 2 are listed, not followed", {2, 2500}, "1:1 2:2 3:3 4:4 5:5"},
        {"the list stops once it holds more than 2", {1'000'000, 2}, "1:1 2:2 3:3"},
        {"one entry at most", {1'000'000, 0}, "1:1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ancestors(t.files, root, c.limits), c.list) << c.what;

    // Damaged links: the father's father is the root himself, and the
    // mother's parents' marriage is past the end of the file.
    t.editMarriage(2, [&](MarriageRecord& m) { m.husband = RecordRef::to(root); });
    t.edit(mother, [](PersonRecord& p) { p.parents = RecordRef::to(77); });
    EXPECT_EQ(Ancestors(t.files, root), "1:1 2:2 3:3 4:1 5:5");
    EXPECT_EQ(Ancestors(t.files, 40), "");
}
