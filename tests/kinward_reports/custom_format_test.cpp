// REPORTS.DT4: the 104-byte format records, read leniently, written back
// unchanged, renamed in place, and damaged ones told apart.
#include <gtest/gtest.h>

#include "kinward/reports/custom_fields.h"
#include "kinward/reports/custom_format.h"
#include "support/test_support.h"

namespace {

using kw::CustomFormat;
using kw::FieldLengths;
using kw::FormatFile;
using kw::SavedFormat;

// A record laid out by hand: name, 20 numbers, 20 lengths, filler, CR LF.
std::string record(std::string_view name, std::string_view fields40, std::string_view lengths40) {
    // Record layout: name fitted to 20 columns, 20 field numbers in two columns each, 20 lengths
    // in two columns each, two filler blanks and CR LF. That is 20 + 40 + 40 + 2 + 2 = 104 bytes.
    std::string r(name);
    r.resize(20, ' ');
    r += fields40;
    r += lengths40;
    r += "  \r\n";
    return r;
}

// Positions 1-3 are fields 1, 2 and 5; positions 19 and 20 are filled (9 and
// 26), as only a format not made by the designer has them.
const std::string kFilledTail = record("Births and deaths",
                                       "1 2 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9 26",
                                       "4 30150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4 8 ");
// Each length takes two columns, so "251 " reads as 25 for field 3 and 1 for field 4. In
// kFilledTail, "4 30150 " reads as 4, 30, 15, 0.
const std::string kPlain = record("Names", "3 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                  "251 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");

// Each test gets its own temporary directory, so REPORTS.DT4 starts absent unless the test writes
// it.
class FormatFileTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("REPORTS.DT4"); }
    void open() { ASSERT_TRUE(file.open(path()).ok()); }
    kwtest::TempDir dir;
    FormatFile file;
};

// Lengths are stored by field number, not by position: position 20 holds field 26, so its length 8
// lands in lengths[26]. sameAs compares numbers and lengths, so a single changed length makes it
// false.
TEST(SavedFormatTest, ReadsNumbersAndLengthsOfEveryPositionIncludingNineteenAndTwenty) {
    const SavedFormat f = SavedFormat::fromBytes(kFilledTail);
    EXPECT_EQ(f.name(), "Births and deaths   ");
    EXPECT_EQ(f.damage(), "");
    CustomFormat format;
    FieldLengths lengths{};
    f.loadInto(format, lengths);
    EXPECT_EQ(format.fieldCount, 20);
    EXPECT_EQ(format.field(1), 1);
    EXPECT_EQ(format.field(3), 5);
    EXPECT_EQ(format.field(19), 9);
    EXPECT_EQ(format.field(20), 26);
    EXPECT_EQ(lengths[2], 30);
    EXPECT_EQ(lengths[5], 15);
    EXPECT_EQ(lengths[9], 4);
    EXPECT_EQ(lengths[26], 8);
    EXPECT_TRUE(f.sameAs(format, lengths));
    lengths[26] = 7;
    EXPECT_FALSE(f.sameAs(format, lengths));
}

// Only field 3's length differs from the defaults. make must produce exactly the hand-built bytes
// of kPlain, including the two-column numbers and the trailing filler.
TEST(SavedFormatTest, MakeWritesTheLayoutAndReadsBackTheSame) {
    CustomFormat format;
    format.fields[0] = 3;
    format.fields[1] = 4;
    format.countFields();
    FieldLengths lengths = kw::DefaultLengths();
    lengths[3] = 25;
    EXPECT_EQ(SavedFormat::make("Names", format, lengths).bytes(), kPlain);
}

// Offset 20 is the first field number and offset 60 the first length. A field number of 55 and a
// length of -3 both make the record damaged. A name beginning "delete", in any case, marks the
// record deleted, while "Delet" is too short to count. A record cut to 70 bytes is damaged.
TEST(SavedFormatTest, DeletedAndDamagedRecords) {
    struct Case {
        std::string bytes;
        bool deleted;
        bool damaged;
    };
    std::string badField = kPlain;
    badField.replace(20, 2, "55");
    std::string negativeLength = kPlain;
    negativeLength.replace(60, 2, "-3");
    const Case cases[] = {
        {kPlain, false, false},
        {record("delete me", std::string(40, ' '), std::string(40, ' ')), true, false},
        {record("DELETED", std::string(40, ' '), std::string(40, ' ')), true, false},
        {record("Delet", std::string(40, ' '), std::string(40, ' ')), false, false},
        {kPlain.substr(0, 70), false, true},  // the end of the file cut it short
        {badField, false, true},
        {negativeLength, false, true},
    };
    for (const Case& c : cases) {
        const SavedFormat f = SavedFormat::fromBytes(c.bytes);
        EXPECT_EQ(f.deleted(), c.deleted) << c.bytes;
        EXPECT_EQ(!f.damage().empty(), c.damaged) << c.bytes;
    }
}

// Writing back every record exactly as read, including a deleted one with blank lengths, must
// leave the file byte-for-byte unchanged.
TEST_F(FormatFileTest, AFileWrittenByHandReadsAndWritesBackByteForByte) {
    const std::string original = kPlain + kFilledTail + record("DELETE", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                                               std::string(40, ' '));
    kwtest::writeFile(path(), original);
    open();
    ASSERT_EQ(file.count(), 3);
    EXPECT_FALSE(file.incomplete());
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(file.write(n, file.read(n)).ok());
    file.close();
    EXPECT_EQ(kwtest::readFile(path()), original);
}

// After the rename only the first 20 bytes of record 2 differ. Its numbers and lengths (offsets 20
// and 60, 40 bytes each) stay as they were.
TEST_F(FormatFileTest, RenamingChangesOnlyTheName) {
    kwtest::writeFile(path(), kPlain + kFilledTail);
    open();
    SavedFormat f = file.read(2);
    f.rename("delete");
    ASSERT_TRUE(file.write(2, f).ok());
    file.close();
    EXPECT_EQ(kwtest::readFile(path()), kPlain + record("delete", kFilledTail.substr(20, 40), kFilledTail.substr(60, 40)));
}

// Opening a missing file creates it with zero records and writes nothing into it.
TEST_F(FormatFileTest, MissingFileIsCreatedEmpty) {
    open();
    EXPECT_EQ(file.count(), 0);
    file.close();
    EXPECT_EQ(kwtest::readFile(path()), "");
}

// A file of 104 + 10 = 114 bytes counts 1 record and one of 164 bytes counts 2, since 1.1 rounds
// to 1 and 1.58 rounds to 2. In both cases the file is flagged incomplete, and record 2 reads as
// damaged whether or not it falls inside the count.
TEST_F(FormatFileTest, ALengthThatIsNotWholeRecordsCountsRoundedAndReadsTheTailAsDamaged) {
    struct Case {
        std::size_t tail;
        int count;
    };
    for (const Case c : {Case{10, 1}, Case{60, 2}}) {
        kwtest::writeFile(path(), kPlain + kFilledTail.substr(0, c.tail));
        open();
        EXPECT_TRUE(file.incomplete());
        EXPECT_EQ(file.count(), c.count) << c.tail;
        EXPECT_EQ(file.read(1).damage(), "");
        EXPECT_NE(file.read(2).damage(), "") << c.tail;
        file.close();
    }
}

}  // namespace
