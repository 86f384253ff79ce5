/*
 * Tests the reading and display side of modifying a family. ReadFamilyContext finds parents,
 * neighbouring siblings, marriages and damage. RoleOf picks husband or wife, AgeOnForm computes
 * the age, and AdoptedInto gives the adoption flag for one marriage. ChildrenList lays the
 * children out in one, two or three columns. The FamilyTree fixture writes linked person and
 * marriage records for the context tests.
 */
#include <gtest/gtest.h>

#include "support/family_tree_fixture.h"
#include "kinward/modify_family.h"

using namespace kw;

// Siblings are the children listed just before and after the person in the parents' marriage.
// Marriages come in the order of the person's spouse slots.
TEST(ModifyFamily, ContextNamesParentsNeighbouringSiblingsAndMarriages) {
    kwtest::FamilyTree t;
    const int dad = t.person("Adam Old", 'M');
    const int mum = t.person("Eve Old", 'F');
    const int first = t.person("Cain Old", 'M');
    const int middle = t.person("Abel Old", 'M');
    const int last = t.person("Seth Old", 'M');
    const int wife1 = t.person("Ada Young", 'F');
    const int wife2 = t.person("Zillah Young", 'F');
    const int parents = t.marry(dad, mum, {first, middle, last});
    const int m1 = t.marry(middle, wife1);
    const int m2 = t.marry(middle, wife2);

    // The context takes both the number and the record, so the record shown can be passed without
    // reading it again.
    FamilyContext c = ReadFamilyContext(t.files, middle, t.files.readPerson(middle));
    EXPECT_EQ(c.father, dad);
    EXPECT_EQ(c.mother, mum);
    EXPECT_EQ(c.olderSibling, first);
    EXPECT_EQ(c.youngerSibling, last);
    EXPECT_EQ(c.marriages, (std::vector<int>{m1, m2}));
    EXPECT_FALSE(c.damaged);

    FamilyContext eldest = ReadFamilyContext(t.files, first, t.files.readPerson(first));
    // The first and last children have 0 for the missing neighbour.
    EXPECT_EQ(eldest.olderSibling, 0);
    EXPECT_EQ(eldest.youngerSibling, middle);
    FamilyContext youngest = ReadFamilyContext(t.files, last, t.files.readPerson(last));
    EXPECT_EQ(youngest.olderSibling, middle);
    EXPECT_EQ(youngest.youngerSibling, 0);

    FamilyContext orphan = ReadFamilyContext(t.files, dad, t.files.readPerson(dad));
    // No parents marriage gives 0 for both father and mother.
    EXPECT_EQ(orphan.father, 0);
    EXPECT_EQ(orphan.mother, 0);
    EXPECT_EQ(orphan.marriages, (std::vector<int>{parents}));

    // A wife's marriages name her in the wife field.
    EXPECT_FALSE(ReadFamilyContext(t.files, wife2, t.files.readPerson(wife2)).damaged);
}

// A marriage listed by the person is damaged when the field chosen by the person's sex does not
// name them.
TEST(ModifyFamily, AMarriageNotNamingThePersonBackIsDamage) {
    kwtest::FamilyTree t;
    const int husband = t.person("John Doe", 'M');
    const int wife = t.person("Jane Roe", 'F');
    const int stranger = t.person("Bob Stray", 'M');
    const int m = t.marry(husband, wife);
    t.editMarriage(m, [&](MarriageRecord& r) { r.husband = RecordRef::to(stranger); });
    EXPECT_TRUE(ReadFamilyContext(t.files, husband, t.files.readPerson(husband)).damaged);
    EXPECT_FALSE(ReadFamilyContext(t.files, wife, t.files.readPerson(wife)).damaged);
    // The sex decides which field must name the person.
    t.edit(wife, [](PersonRecord& p) { p.sex = 'M'; });
    EXPECT_TRUE(ReadFamilyContext(t.files, wife, t.files.readPerson(wife)).damaged);
}

// Only 'M' makes a husband; 'F', '?' and a blank all count as wife.
TEST(ModifyFamily, OnlySexMMakesTheHusband) {
    for (char sex : {'M', 'F', '?', ' '}) {
        PersonRecord p;
        p.sex = sex;
        EXPECT_EQ(RoleOf(p), sex == 'M' ? Spouse::Husband : Spouse::Wife) << sex;
    }
}

// The age is counted in whole years and rises on the birthday itself. A parseable death date
// replaces today, so 04-May-1954 to 03-May-2000 gives 46 - 1 = 45. An unreadable death, format 0
// or a birth without a year at the format's place gives no age. Results outside -9..124 also give
// none.
TEST(ModifyFamily, AgeRule) {
    struct Case {
        const char* born;
        const char* died;
        CivilDate today;
        int format;
        std::optional<int> age;
    } cases[] = {
        {"04-May-1954", "", {2024, 5, 3}, 1, 69},  // the day before the birthday
        {"04-May-1954", "", {2024, 5, 4}, 1, 70},  // on the birthday
        {"04-May-1954", "", {2024, 4, 30}, 1, 69},
        {"04-May-1954", "", {2024, 6, 1}, 1, 70},
        {"04-May-1954", "03-May-2000", {2024, 6, 1}, 1, 45},  // age at death, not today
        {"04-May-1954", "ABT 2000", {2024, 6, 1}, 1, std::nullopt},  // free-text death: no age at all
        {"04-May-1954", "", {2024, 6, 1}, 0, std::nullopt},  // dates kept as typed
        {"", "", {2024, 6, 1}, 1, std::nullopt},
        {"1954", "", {2024, 6, 1}, 1, std::nullopt},  // no year where the format puts it
        {"05/04/1954", "", {2024, 5, 4}, 3, 70},      // mm/dd/yyyy
        {"04-05-1954", "", {2024, 5, 3}, 9, 69},      // dd-mm-yyyy
        {"01-Jan-1900", "", {2024, 1, 1}, 1, 124},
        {"01-Jan-1899", "", {2024, 1, 1}, 1, std::nullopt},  // 125
        {"01-Jan-2033", "", {2024, 1, 1}, 1, -9},
        {"01-Jan-2034", "", {2024, 1, 1}, 1, std::nullopt},  // -10
    };
    // Both dates are padded to the 15-wide date field, as stored.
    for (const Case& c : cases)
        EXPECT_EQ(AgeOnForm(FitField(c.born, 15), FitField(c.died, 15), c.today, c.format), c.age)
            << c.born << " / " << c.died << " format " << c.format;
}

// adopted goes with parents and secondAdopted with secondParents. A flag counts only for the
// marriage its own link names.
TEST(ModifyFamily, AdoptedFlagBelongsToTheMarriageItsLinkNames) {
    struct Case {
        int parents, secondParents;
        char adopted, secondAdopted;
        bool intoFive;
    } cases[] = {
        {5, 0, 'A', ' ', true},
        {5, 0, ' ', ' ', false},
        {4, 5, 'A', ' ', false},  // adopted into the other family
        {4, 5, ' ', 'A', true},
        {5, 4, ' ', 'A', false},
    };
    for (const Case& c : cases) {
        PersonRecord child;
        child.parents = RecordRef::to(c.parents);
        child.secondParents = RecordRef::to(c.secondParents);
        child.adopted = c.adopted;
        child.secondAdopted = c.secondAdopted;
        EXPECT_EQ(AdoptedInto(child, 5), c.intoFive) << c.parents << c.secondParents << c.adopted << c.secondAdopted;
    }
}

namespace {

// Children numbered 101 upwards, all with a name too long for the narrow columns and none adopted.
std::vector<ListedChild> children(int count) {
    std::vector<ListedChild> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({100 + i, FitField("Christopher Robin Milne", 40), false});
    return out;
}

// The pieces of the list on one row, joined as the screen shows them.
std::string rowOf(const std::vector<ListText>& list, int row) {
    std::string line(80, ' ');
    for (const ListText& t : list)
        if (t.row == row) line.replace(static_cast<std::size_t>(t.col - 1), t.text.size(), t.text);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

}  // namespace

// Up to eight children use one column on rows 17 to 24. The "Child n: " label starts at column 3,
// the full name and (number) at column 12, and an adopted child gets an A at column 2.
TEST(ModifyFamily, ChildrenListOneColumnShowsWholeNamesAndTheAdoptedMark) {
    std::vector<ListedChild> kids = children(2);
    kids[1].adopted = true;
    const std::vector<ListText> list = ChildrenList(kids);
    EXPECT_EQ(rowOf(list, 17), "  Child 1: Christopher Robin Milne (101)");
    EXPECT_EQ(rowOf(list, 18), " AChild 2: Christopher Robin Milne (102)");
    EXPECT_EQ(rowOf(list, 19), "");
    // The label piece carries true and the name piece false.
    EXPECT_EQ(list[0], (ListText{17, 3, "Child 1: ", true}));
    EXPECT_EQ(list[1], (ListText{17, 12, "Christopher Robin Milne (101)", false}));

    const std::vector<ListText> eight = ChildrenList(children(8));
    EXPECT_EQ(rowOf(eight, 24), "  Child 8: Christopher Robin Milne (108)");
}

// Nine to sixteen children use two columns, with names cut at the first blank at or after position
// 4. In "Al B Smith" that blank is at position 5, leaving "Al B". With no blank the name is cut to
// 15 characters.
TEST(ModifyFamily, ChildrenListTwoColumnsCutNamesAtTheFirstWord) {
    std::vector<ListedChild> kids = children(16);
    kids[0].name = FitField("Al B Smith", 40);            // the first blank at or after position 4
    kids[1].name = FitField("Maximilianusfriedrich", 40);  // no blank: cut to 15
    kids[9].adopted = true;
    const std::vector<ListText> list = ChildrenList(kids);
    EXPECT_EQ(rowOf(list, 17), "  Child 1: Al B           (101)         Child  9: Christopher     (109)");
    EXPECT_EQ(rowOf(list, 18), "  Child 2: Maximilianusfri(102)        AChild 10: Christopher     (110)");
    EXPECT_EQ(rowOf(list, 24), "  Child 8: Christopher    (108)         Child 16: Christopher     (116)");

    const std::vector<ListText> nine = ChildrenList(children(9));
    // With nine children only row 17 has a second column.
    EXPECT_EQ(rowOf(nine, 17), "  Child 1: Christopher    (101)         Child  9: Christopher     (109)");
    EXPECT_EQ(rowOf(nine, 18), "  Child 2: Christopher    (102)");
}

// Seventeen to twenty-four children use three columns, with names cut at the very first blank or
// at 9 characters. The label loses the word "Child", and the adopted mark goes before the number.
TEST(ModifyFamily, ChildrenListThreeColumnsShowAllTwentyFour) {
    std::vector<ListedChild> kids = children(24);
    kids[0].name = FitField("Jo Ann Lee", 40);  // cut at the very first blank, unlike two columns
    kids[16].adopted = true;
    const std::vector<ListText> list = ChildrenList(kids);
    EXPECT_EQ(rowOf(list, 17), " 1: Jo         (101)      9: Christoph   (109)     A17: Christoph  (117)");
    EXPECT_EQ(rowOf(list, 24), " 8: Christoph  (108)      16: Christoph  (116)      24: Christoph  (124)");

    EXPECT_EQ(rowOf(ChildrenList(children(17)), 18), " 2: Christoph  (102)      10: Christoph  (110)");
    // An empty list yields no screen text at all.
    EXPECT_TRUE(ChildrenList({}).empty());
}
