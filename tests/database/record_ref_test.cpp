/*
 * Tests the two-character link code that stores a record number as value = (first − 32) × 222 +
 * (second − 32). The tests cover the codes chosen when encoding, the range of the characters, how
 * short and non-canonical fields decode, and half-to-even rounding. They also cover the warning
 * above 32650 and the five-character number field.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/database/record_ref.h"

using namespace kw;

namespace {
std::string chars(int first, int second) { return {static_cast<char>(first), static_cast<char>(second)}; }
}  // namespace

// Rounds num/den to the nearest integer, with ties going to the even one: 3/2 = 1.5 gives 2, 5/2 =
// 2.5 gives 2, and −3/2 gives −2. Non-ties round normally, so 8/3 ≈ 2.67 gives 3.
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct Case {
        std::int64_t num, den, want;
    };
    for (auto c : std::initializer_list<Case>{{1, 2, 0}, {3, 2, 2}, {5, 2, 2}, {7, 2, 4}, {-1, 2, 0},
                                              {-3, 2, -2}, {-111, 222, 0}, {-110, 222, 0}, {7, 3, 2}, {8, 3, 3},
                                              {-8, 3, -3}, {6, 3, 2}})
        EXPECT_EQ(RoundHalfEven(c.num, c.den), c.want) << c.num << "/" << c.den;
}

// The second character spans 0..222, so a multiple of 222 has two codes. Every listed code fits
// high = RoundHalfEven(n − 111, 222) and low = n − 222 × high. For example, 666 gives 555/222 =
// 2.5, which rounds to 2, so low is 222 and the code is (34, 254).
TEST(RecordRef, ListedCodes) {
    EXPECT_EQ(RecordRef::encode(0), "  ");
    EXPECT_EQ(RecordRef::encode(1), chars(32, 33));
    EXPECT_EQ(RecordRef::encode(221), chars(32, 32 + 221));
    EXPECT_EQ(RecordRef::encode(222), chars(32, 254));
    EXPECT_EQ(RecordRef::encode(333), chars(33, 32 + 111));
    EXPECT_EQ(RecordRef::encode(444), chars(34, 32));
    EXPECT_EQ(RecordRef::encode(666), chars(34, 254));  // odd multiple of 222
    EXPECT_EQ(RecordRef::encode(888), chars(36, 32));   // even multiple
    EXPECT_EQ(RecordRef::encode(32767), chars(32 + 147, 32 + 133));
}

// Walks every value from 0 to kMax. Both characters must be at least 32, the second at most 254,
// and decoding must give the value back.
TEST(RecordRef, EveryValueRoundTripsWithCharactersInRange) {
    for (int n = 0; n <= RecordRef::kMax; ++n) {
        std::string code = RecordRef::encode(n);
        ASSERT_EQ(code.size(), 2u);
        auto first = static_cast<unsigned char>(code[0]);
        auto second = static_cast<unsigned char>(code[1]);
        ASSERT_GE(first, 32) << n;
        ASSERT_GE(second, 32) << n;
        ASSERT_LE(second, 254) << n;
        ASSERT_EQ(RecordRef::decode(code), n);
        ASSERT_EQ(RecordRef::to(n).value(), n);
    }
}

TEST(RecordRef, ValuesOutsideTheLinkRangeAreRefused) {
    EXPECT_THROW(RecordRef::encode(-1), std::out_of_range);
    EXPECT_THROW(RecordRef::encode(RecordRef::kMax + 1), std::out_of_range);
}

TEST(RecordRef, ShortAndBlankFieldsAreNoLink) {
    // A field of fewer than two characters, or two blanks, is no link and decodes as 0.
    EXPECT_EQ(RecordRef::decode(""), 0);
    EXPECT_EQ(RecordRef::decode("A"), 0);
    EXPECT_EQ(RecordRef::decode("  "), 0);
    EXPECT_TRUE(RecordRef::fromField("A").none());
    EXPECT_TRUE(RecordRef().none());
    EXPECT_EQ(RecordRef().text(), "  ");
    // Every second character up to 254 decodes by the formula.
    EXPECT_EQ(RecordRef::decode(chars(33, 254)), 222 + 222);
    EXPECT_EQ(RecordRef::decode(chars(33, 32)), 222);
}

// fromField keeps the bytes as they were read, and equality compares those bytes, so a record
// written back keeps a code that encode would not have chosen.
TEST(RecordRef, StoredBytesAreKeptEvenWhenNotTheCanonicalCode) {
    // 222 written as (1, 0) instead of (0, 222): same value, bytes kept.
    RecordRef r = RecordRef::fromField(chars(33, 32));
    EXPECT_EQ(r.value(), 222);
    EXPECT_EQ(r.text(), chars(33, 32));
    EXPECT_NE(r, RecordRef::to(222));
}

TEST(RecordRef, WarningBeepAbove32650) {
    EXPECT_FALSE(RecordRef::beeps(0));
    EXPECT_FALSE(RecordRef::beeps(32650));
    EXPECT_TRUE(RecordRef::beeps(32651));
    EXPECT_TRUE(RecordRef::beeps(32767));
}

// Numbers are written left-aligned and filled with spaces to five characters, the width of every
// number and owner field.
TEST(NumberText, LeftJustifiedInFiveCharacters) {
    EXPECT_EQ(NumberText(7), "7    ");
    EXPECT_EQ(NumberText(12), "12   ");
    EXPECT_EQ(NumberText(32767), "32767");
    EXPECT_EQ(NumberText(0), "0    ");
}
