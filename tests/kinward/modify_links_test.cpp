/*
 * Tests the link rewrites behind the rearrange and delete commands: child order, spouse order,
 * deleting a child and deleting a marriage. Each file test takes the person and marriage file
 * bytes first, patches the expected changes in at record offsets and compares whole files. Any
 * write to a byte the command should not touch therefore fails the test.
 */
#include <gtest/gtest.h>

#include "support/family_tree_fixture.h"
#include "kinward/modify_family.h"
#include "kinward/modify_links.h"

using namespace kw;

namespace {

// Offsets inside a 230-byte person record (parents, second parents, first spouse slot) and a
// 98-byte marriage record (first child slot); each link is 2 bytes.
constexpr std::size_t kParents = 171;
constexpr std::size_t kSecondParents = 221;
constexpr std::size_t kSpouseSlot1 = 173;
constexpr std::size_t kChildSlot1 = 47;

using kwtest::link;
using kwtest::patch;

// A couple with three children, and the husband's second marriage with a child.
struct TwoFamilies {
    kwtest::FamilyTree t;
    int husband = t.person("John Doe", 'M');
    int wife = t.person("Jane Roe", 'F');
    int kid1 = t.person("Amy Doe", 'F');
    int kid2 = t.person("Ben Doe", 'M');
    int kid3 = t.person("Cal Doe", 'M');
    int wife2 = t.person("Dora Fox", 'F');
    int kid4 = t.person("Eve Doe", 'F');
    int first = t.marry(husband, wife, {kid1, kid2, kid3});
    int second = t.marry(husband, wife2, {kid4});
};

}  // namespace

TEST(ModifyLinks, RearrangeChecks) {
    // AmongShown never accepts 0; HasRepeat finds any duplicate, anywhere in the list.
    const int shown[] = {4, 9, 12};
    EXPECT_TRUE(AmongShown(9, shown));
    EXPECT_FALSE(AmongShown(5, shown));
    EXPECT_FALSE(AmongShown(0, shown));
    struct Case {
        std::vector<int> entries;
        bool repeat;
    } cases[] = {{{12, 4, 9}, false}, {{4, 4, 9}, true}, {{4, 9, 4}, true}, {{9}, false}, {{}, false}};
    for (const Case& c : cases) EXPECT_EQ(HasRepeat(c.entries), c.repeat) << testing::PrintToString(c.entries);
}

// Only the child slots of that one marriage change; the person file stays byte for byte the same.
TEST(ModifyLinks, ChildOrderRewritesOnlyTheMarriagesChildSlots) {
    TwoFamilies f;
    std::string marriages = f.t.bytes(kMarriageFileName);
    const std::string persons = f.t.bytes(kPersonFileName);
    const int order[] = {f.kid3, f.kid1, f.kid2};
    ASSERT_TRUE(WriteChildOrder(f.t.files, f.first, order));
    patch(marriages, 98, f.first, kChildSlot1, link(f.kid3) + link(f.kid1) + link(f.kid2));
    EXPECT_EQ(f.t.bytes(kMarriageFileName), marriages);
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
}

// The new order fills the occupied slots in turn. With 5 in slot 0 and 6 in slot 2, the order {6,
// 5} puts 6 in slot 0 and 5 in slot 2, and slot 1 stays empty.
TEST(ModifyLinks, NewOrderGoesIntoTheSlotsThatHeldTheLinks) {
    MarriageRecord m;
    m.children[0] = RecordRef::to(5);
    m.children[2] = RecordRef::to(6);  // a gap stays a gap and no number is doubled
    const int order[] = {6, 5};
    ReorderChildren(m, order);
    EXPECT_EQ(m.children[0].value(), 6);
    EXPECT_TRUE(m.children[1].none());
    EXPECT_EQ(m.children[2].value(), 5);
    EXPECT_TRUE(m.children[3].none());
}

// The person's spouse slots take the marriage numbers in the new order.
TEST(ModifyLinks, MarriageOrderRewritesThePersonsSpouseSlots) {
    TwoFamilies f;
    std::string persons = f.t.bytes(kPersonFileName);
    const int order[] = {f.second, f.first};
    ASSERT_TRUE(WriteMarriageOrder(f.t.files, f.husband, order));
    patch(persons, 230, f.husband, kSpouseSlot1, link(f.second) + link(f.first));
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
}

// Later children move up one slot and the freed last slot is blanked. The removed child's parents
// link is blanked too.
TEST(ModifyLinks, DeletingAChildClosesTheGapAndBlanksItsParentsLink) {
    TwoFamilies f;
    std::string marriages = f.t.bytes(kMarriageFileName);
    std::string persons = f.t.bytes(kPersonFileName);
    ASSERT_TRUE(DeleteChildFromFamily(f.t.files, f.first, f.kid2));
    patch(marriages, 98, f.first, kChildSlot1, link(f.kid1) + link(f.kid3) + "  ");
    patch(persons, 230, f.kid2, kParents, "  ");
    EXPECT_EQ(f.t.bytes(kMarriageFileName), marriages);
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);

    // The last child: the slot becomes empty and the marriage has no children.
    ASSERT_TRUE(DeleteChildFromFamily(f.t.files, f.second, f.kid4));
    patch(marriages, 98, f.second, kChildSlot1, "  ");
    patch(persons, 230, f.kid4, kParents, "  ");
    EXPECT_EQ(f.t.bytes(kMarriageFileName), marriages);
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);

    // A person who is not a child of the marriage makes the call return false and write nothing.
    EXPECT_FALSE(DeleteChildFromFamily(f.t.files, f.second, f.kid1));  // not a child of that marriage
    EXPECT_EQ(f.t.bytes(kMarriageFileName), marriages);
}

// Persons 1 and 2 are the couple, so the kids are persons 3 to 26. Deleting 3 moves 4 into slot 0
// and 26 into slot 22, and empties slot 23.
TEST(ModifyLinks, DeletingAChildOfTheTwentyFourthSlotLeavesItEmpty) {
    kwtest::FamilyTree t;
    const int h = t.person("John Doe", 'M');
    const int w = t.person("Jane Roe", 'F');
    const int m = t.marry(h, w);
    for (int i = 0; i < 24; ++i) {
        const int kid = t.person("Kid " + std::to_string(i + 1), 'M');
        t.editMarriage(m, [&](MarriageRecord& r) { r.children[static_cast<std::size_t>(i)] = RecordRef::to(kid); });
        t.edit(kid, [&](PersonRecord& p) { p.parents = RecordRef::to(m); });
    }
    ASSERT_TRUE(DeleteChildFromFamily(t.files, m, 3));
    const MarriageRecord after = t.files.readMarriage(m);
    EXPECT_EQ(after.children[0].value(), 4);
    EXPECT_EQ(after.children[22].value(), 26);
    EXPECT_TRUE(after.children[23].none());
}

// Only the link naming the marriage is blanked. If neither link names it, the child's record is
// not written, but the child still leaves the marriage's list.
TEST(ModifyLinks, DeletingAChildBlanksOnlyTheLinkNamingThatMarriage) {
    TwoFamilies f;
    // Ben's own parents are the second marriage; the first lists him through his second-parents field.
    f.t.edit(f.kid2, [&](PersonRecord& p) {
        p.parents = RecordRef::to(f.second);
        p.secondParents = RecordRef::to(f.first);
    });
    // Cal's links name only the second marriage although the first lists him:
    // taking him out of the first leaves his record as it is.
    f.t.edit(f.kid3, [&](PersonRecord& p) { p.parents = RecordRef::to(f.second); });
    std::string persons = f.t.bytes(kPersonFileName);
    ASSERT_TRUE(DeleteChildFromFamily(f.t.files, f.first, f.kid2));
    ASSERT_TRUE(DeleteChildFromFamily(f.t.files, f.first, f.kid3));
    patch(persons, 230, f.kid2, kSecondParents, "  ");
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
    EXPECT_EQ(ChildrenOf(f.t.files.readMarriage(f.first)), (std::vector<int>{f.kid1}));
}

// The marriage leaves both spouses' slot lists, which close up. Each child whose parents link
// names it is unlinked, and the marriage record itself is left as it was.
TEST(ModifyLinks, DeletingAMarriageUnlinksPersonSpouseAndChildren) {
    TwoFamilies f;
    // Jane has a later marriage too, so her slots must close up.
    const int other = f.t.person("Tom Poe", 'M');
    const int third = f.t.marry(other, f.wife);
    std::string persons = f.t.bytes(kPersonFileName);
    const std::string marriages = f.t.bytes(kMarriageFileName);

    MarriageDeletion d = DeleteMarriageFromPerson(f.t.files, f.husband, f.first);
    EXPECT_TRUE(d.written);
    EXPECT_TRUE(d.spouseListed);
    patch(persons, 230, f.husband, kSpouseSlot1, link(f.second) + "  ");
    patch(persons, 230, f.wife, kSpouseSlot1, link(third) + "  ");
    for (int kid : {f.kid1, f.kid2, f.kid3}) patch(persons, 230, kid, kParents, "  ");
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
    EXPECT_EQ(f.t.bytes(kMarriageFileName), marriages);  // the marriage stays, unchanged
}

// Started from the wife, the husband is the spouse whose slots close up.
TEST(ModifyLinks, DeletingAMarriageFromTheWifeFindsTheHusbandAsSpouse) {
    TwoFamilies f;
    std::string persons = f.t.bytes(kPersonFileName);
    MarriageDeletion d = DeleteMarriageFromPerson(f.t.files, f.wife2, f.second);
    EXPECT_TRUE(d.spouseListed);
    patch(persons, 230, f.wife2, kSpouseSlot1, "  ");
    patch(persons, 230, f.husband, kSpouseSlot1, link(f.first) + "  ");
    patch(persons, 230, f.kid4, kParents, "  ");
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
}

// A spouse who does not list the marriage is reported through spouseListed, but the other
// unlinking still goes ahead.
TEST(ModifyLinks, ASpouseNotListingTheMarriageIsLeftAloneAndTheRestGoesOn) {
    TwoFamilies f;
    f.t.edit(f.wife, [](PersonRecord& p) { p.spouses[0] = RecordRef(); });
    // Cal's parents field names another family: that link is not broken.
    f.t.edit(f.kid3, [&](PersonRecord& p) { p.parents = RecordRef::to(f.second); });
    std::string persons = f.t.bytes(kPersonFileName);
    MarriageDeletion d = DeleteMarriageFromPerson(f.t.files, f.husband, f.first);
    EXPECT_FALSE(d.spouseListed);
    EXPECT_TRUE(d.written);
    patch(persons, 230, f.husband, kSpouseSlot1, link(f.second) + "  ");
    for (int kid : {f.kid1, f.kid2}) patch(persons, 230, kid, kParents, "  ");
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);

    // A marriage the person does not list changes nothing.
    EXPECT_FALSE(DeleteMarriageFromPerson(f.t.files, f.husband, f.first).written);
    EXPECT_EQ(f.t.bytes(kPersonFileName), persons);
}

// A spouse number of 0 must not cause a record 0 to be written, so the file size stays the same.
TEST(ModifyLinks, AMarriageWithoutASpouseWritesNoBlankPerson) {
    kwtest::FamilyTree t;
    const int h = t.person("John Doe", 'M');
    const int m = t.marry(h, 0);
    const std::string before = t.bytes(kPersonFileName);
    MarriageDeletion d = DeleteMarriageFromPerson(t.files, h, m);
    EXPECT_FALSE(d.spouseListed);
    EXPECT_EQ(t.bytes(kPersonFileName).size(), before.size());
    EXPECT_TRUE(t.files.readPerson(h).spouses[0].none());
}
