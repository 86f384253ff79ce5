/*
 * Tests the helpers that find a free link slot and relate persons to marriages. They cover the
 * first empty spouse or child slot, the marriage two persons both list, and whether a marriage
 * names a person in the husband or the wife role.
 */
#include <gtest/gtest.h>

#include "common/database/family_links.h"

using namespace kw;

namespace {
// Fills spouse slots 0, 1 and onward with the given marriage numbers in order; the remaining slots
// stay empty.
PersonRecord withMarriages(std::initializer_list<int> numbers) {
    PersonRecord p;
    std::size_t i = 0;
    for (int n : numbers) p.spouses[i++] = RecordRef::to(n);
    return p;
}
}  // namespace

TEST(FamilyLinks, FirstEmptySpouseSlot) {
    EXPECT_EQ(FirstEmptySpouseSlot(PersonRecord()), 0u);
    // Seven filled slots leave slot 7, the last of the eight; eight filled slots leave none.
    EXPECT_EQ(FirstEmptySpouseSlot(withMarriages({1, 2, 3, 4, 5, 6, 7})), 7u);
    EXPECT_EQ(FirstEmptySpouseSlot(withMarriages({1, 2, 3, 4, 5, 6, 7, 8})), std::nullopt);
    PersonRecord gap = withMarriages({1, 2, 3});
    gap.spouses[1] = RecordRef();  // a removed marriage leaves its slot free
    EXPECT_EQ(FirstEmptySpouseSlot(gap), 1u);
}

TEST(FamilyLinks, FirstEmptyChildSlot) {
    MarriageRecord m;
    EXPECT_EQ(FirstEmptyChildSlot(m), 0u);
    for (std::size_t i = 0; i < MarriageRecord::kChildSlots; ++i) m.children[i] = RecordRef::to(static_cast<int>(i) + 10);
    EXPECT_EQ(FirstEmptyChildSlot(m), std::nullopt);
    m.children[5] = RecordRef();
    EXPECT_EQ(FirstEmptyChildSlot(m), 5u);
}

TEST(FamilyLinks, SharedMarriageIsASlotValueInBoth) {
    // Only 9 appears in both; 3 and 5 each belong to one person alone.
    EXPECT_EQ(SharedMarriage(withMarriages({3, 9}), withMarriages({5, 9})), 9);
    EXPECT_EQ(SharedMarriage(withMarriages({3, 9}), withMarriages({4, 5})), 0);
    // Empty slots are not a marriage both share.
    EXPECT_EQ(SharedMarriage(PersonRecord(), PersonRecord()), 0);
    EXPECT_EQ(SharedMarriage(withMarriages({1}), withMarriages({2})), 0);
}

TEST(FamilyLinks, WalkCheckComparesTheFieldOfTheRole) {
    MarriageRecord m;
    m.husband = RecordRef::to(4);
    m.wife = RecordRef::to(7);
    // Each role compares its own field only: person 7 is the wife, so asking whether 7 is the
    // husband gives false.
    EXPECT_TRUE(MarriageNamesSpouse(m, Spouse::Husband, 4));
    EXPECT_FALSE(MarriageNamesSpouse(m, Spouse::Husband, 7));
    EXPECT_TRUE(MarriageNamesSpouse(m, Spouse::Wife, 7));
    EXPECT_FALSE(MarriageNamesSpouse(m, Spouse::Wife, 4));
    EXPECT_FALSE(MarriageNamesSpouse(MarriageRecord(), Spouse::Husband, 4));  // a blank record names nobody
    EXPECT_EQ(OtherSpouse(m, Spouse::Husband).value(), 7);
    EXPECT_EQ(OtherSpouse(m, Spouse::Wife).value(), 4);
}
