/*
 * Tests the alphabetical name index held in ALPHFILE.DT4, which keeps one fixed 10-character key
 * per person number. The tests load the index against a person count, write keys back one record
 * at a time with put, and regenerate it from the person records of FAMLFILE.DT4 with rebuild. They
 * also search it with FindByName. Each test first writes the file contents in a temporary
 * directory, opens them as a RecordFile and calls load before any other call. Results are checked
 * both in memory and by rereading the file's bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/database/alpha_index.h"
#include "common/names_dates/names.h"
#include "platform/record_file.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// A person record as stored: own number, then the name at offset 5, the
// rest blank up to the terminator.
std::string PersonBytes(int number, const std::string& name) {
    // Person records are 230 bytes long. The number is written left-aligned at offset 0, and the
    // name, cut to 40 characters, goes at offset 5. Later, substr(5, 40) on this record gives
    // exactly the name field that rebuild passes to its callback.
    std::string rec(230, ' ');
    const std::string num = std::to_string(number);
    rec.replace(0, num.size(), num);
    rec.replace(5, std::min<std::size_t>(name.size(), 40), name.substr(0, 40));
    // The terminator fills the last three bytes, offsets 227 to 229.
    rec.replace(227, 3, "*\r\n");
    return rec;
}

// Joins the keys with no separators, so person n's key starts at byte 10*(n-1). An empty name
// still takes a full record, and the blank search in a later test relies on that.
std::string Keys(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& n : names) bytes += NameKey(n);
    return bytes;
}

// Each test gets a fresh directory, an unopened index file and an empty index.
struct IndexFixture : ::testing::Test {
    kwtest::TempDir dir;
    RecordFile alph;
    AlphaIndex index;

    // Replaces the file and reopens it, so one test can load several file versions in turn.
    void openAlph(const std::string& bytes) {
        kwtest::writeFile(dir.file("ALPHFILE.DT4"), bytes);
        ASSERT_TRUE(alph.open(dir.file("ALPHFILE.DT4")));
    }
    std::string alphBytes() const { return kwtest::readFile(dir.file("ALPHFILE.DT4")); }
};

}  // namespace

// Count is length divided by the 10-byte record length, with exact halves rounded to the even
// neighbour. So 5 bytes (0.5) give 0, 15 (1.5) give 2, 25 (2.5) give 2 and 35 (3.5) give 4, while
// 6 bytes (0.6) give 1.
TEST(AlphaFileRecordCount, LengthOverTenRoundedHalfToEven) {
    const std::pair<std::uint64_t, int> cases[] = {
        {0, 0}, {4, 0}, {5, 0}, {6, 1}, {10, 1}, {14, 1}, {15, 2}, {16, 2},
        {25, 2}, {26, 3}, {35, 4}, {180200, 18020},
    };
    for (const auto& [length, count] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(RecordCount(length, AlphaIndex::kRecordLength), count);
    }
}

TEST_F(IndexFixture, LoadReadsOneKeyPerPerson) {
    openAlph(Keys({"John Smith", "Mary Ann Lee", "Smith"}));
    index.load(alph, 3);
    EXPECT_EQ(index.count(), 3);
    EXPECT_FALSE(index.needsReconstruction());
    // The surname fills the first five characters, padded with blanks ("LEE  MARY "), and the
    // given name follows to make 10 in all. A single word fills both parts, as SMITHSMITH shows.
    EXPECT_EQ(index.key(1), "SMITHJOHN ");
    EXPECT_EQ(index.key(2), "LEE  MARY ");
    EXPECT_EQ(index.key(3), "SMITHSMITH");
    // Person numbers are 1-based, and 0 or a number past the count returns an empty string rather
    // than a key.
    EXPECT_EQ(index.key(0), "");
    EXPECT_EQ(index.key(4), "");
}

TEST_F(IndexFixture, ShorterFileMarksReconstructionAndHidesMissingKeys) {
    openAlph(Keys({"John Smith", "", "Mary Lee"}));
    // Three records for five expected persons: the count stays 5 and the index is marked for
    // reconstruction.
    index.load(alph, 5);
    EXPECT_TRUE(index.needsReconstruction());
    EXPECT_EQ(index.count(), 5);
    EXPECT_EQ(index.key(3), "LEE  MARY ");
    EXPECT_EQ(index.key(4), "");
    // A blank search finds the stored blank key of person 2, never the
    // missing keys of persons 4 and 5.
    const NameMatches blank = FindByName(index, SearchKey(""), 1);
    EXPECT_EQ(blank.found, 1);
    EXPECT_EQ(blank.firstMatch, 2);
    // "? ?" matches any stored key but never a missing one, so from 3 only person 3 is found.
    const NameMatches all = FindByName(index, SearchKey("? ?"), 3);
    EXPECT_EQ(all.found, 1);
    EXPECT_EQ(all.firstMatch, 3);
}

TEST_F(IndexFixture, LongerFileIsReadOnlyUpToThePersonCount) {
    openAlph(Keys({"John Smith", "Mary Lee", "Tom Brown"}));
    // Records past the person count are ignored and do not count as damage, so the third key can
    // never be found.
    index.load(alph, 2);
    EXPECT_FALSE(index.needsReconstruction());
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(FindByName(index, SearchKey("Tom Brown"), 1).found, 0);
}

TEST_F(IndexFixture, PartialLastRecordCountsByRounding) {
    // 25 bytes: two records and a half, rounded to 2.
    openAlph(Keys({"John Smith", "Mary Lee"}) + "BROWN");
    // Two records for three persons set the mark.
    index.load(alph, 3);
    EXPECT_TRUE(index.needsReconstruction());
    // 35 bytes: 3.5 rounds to 4; the fourth reads its missing half as blanks.
    openAlph(Keys({"John Smith", "Mary Lee", "Tom Brown"}) + "BROWN");
    // The rounded-up count of 4 covers all four persons, so no mark is set.
    index.load(alph, 4);
    EXPECT_FALSE(index.needsReconstruction());
    EXPECT_EQ(index.key(4), "BROWN     ");
}

TEST_F(IndexFixture, EmptyPersonFileLoadsNothing) {
    openAlph(Keys({"John Smith"}));
    // With a person count of 0 nothing is read, even though the file holds a key.
    index.load(alph, 0);
    EXPECT_EQ(index.count(), 0);
    EXPECT_FALSE(index.needsReconstruction());
    EXPECT_EQ(FindByName(index, SearchKey("? ?"), 1).found, 0);
}

TEST_F(IndexFixture, PutStoresInMemoryAndAtTheRecordOfTheFile) {
    openAlph(Keys({"John Smith", "Mary Lee"}));
    index.load(alph, 2);
    // Person 2 is overwritten in place at bytes 10 to 19. Person 3, one past the count, appends a
    // record and raises the count to 3.
    EXPECT_TRUE(index.put(2, NameKey("Mary Ann Jones"), alph).ok());
    EXPECT_TRUE(index.put(3, NameKey("Tom Brown"), alph).ok());
    EXPECT_EQ(alphBytes(), "SMITHJOHN JONESMARY BROWNTOM B");
    EXPECT_EQ(index.count(), 3);
    EXPECT_EQ(FindByName(index, SearchKey("Tom Brown"), 1).firstMatch, 3);
    // The old key of person 2 is replaced in memory too, so the old name no longer matches.
    EXPECT_EQ(FindByName(index, SearchKey("Mary Lee"), 1).found, 0);
    // A key of another length is fitted to 10 characters.
    EXPECT_TRUE(index.put(1, "SHORT", alph).ok());
    EXPECT_EQ(alphBytes().substr(0, 10), "SHORT     ");
}

TEST_F(IndexFixture, PutBeyondTheLimitIsRefusedAndChangesNothing) {
    openAlph("");
    index.load(alph, 0);
    // Refused are 0, negatives and any number past kCapacity, which is 18020 as the later message
    // shows. Each refusal names the person, and neither the count nor the file grows.
    for (int n : {0, -1, AlphaIndex::kCapacity + 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(index.put(n, NameKey("John Smith"), alph).reason(),
                  "person " + std::to_string(n) + " has no place in ALPHFILE.DT4");
    }
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(alph.size(), 0u);
}

TEST_F(IndexFixture, PutThatCannotWriteTheFileIsReported) {
    kwtest::writeFile(dir.file("ALPHFILE.DT4"), Keys({"John Smith"}));
    // The file is opened read-only so the write inside put fails.
    ASSERT_TRUE(alph.open(dir.file("ALPHFILE.DT4"), RecordFile::Mode::ReadOnly));
    index.load(alph, 1);
    EXPECT_EQ(index.put(2, NameKey("Tom Brown"), alph).reason(), "cannot write ALPHFILE.DT4");
    // The key still reaches memory, so the search finds person 2 although the file was not
    // written.
    EXPECT_EQ(FindByName(index, SearchKey("Tom Brown"), 1).firstMatch, 2);
}

TEST_F(IndexFixture, PersonsAddedDuringARunStopAtTheLimit) {
    openAlph("");
    index.load(alph, 0);
    // Fills every place, 18020 records of 10 bytes or 180200 bytes, with only the last person
    // carrying a distinct name.
    for (int n = 1; n <= AlphaIndex::kCapacity; ++n)
        ASSERT_TRUE(index.put(n, NameKey(n == AlphaIndex::kCapacity ? "Last Person" : "John Smith"), alph).ok());
    EXPECT_EQ(index.put(AlphaIndex::kCapacity + 1, NameKey("One More"), alph).reason(),
              "person 18021 has no place in ALPHFILE.DT4");
    EXPECT_EQ(index.count(), AlphaIndex::kCapacity);
    EXPECT_EQ(alph.size(), 180200u);

    const NameMatches last = FindByName(index, SearchKey("Last Person"), 1);
    EXPECT_EQ(last.found, 1);
    EXPECT_EQ(last.firstMatch, 18020);

    // Reloaded at the next start, the full file gives the same index.
    AlphaIndex reloaded;
    // A person count above capacity loads only kCapacity keys.
    reloaded.load(alph, 18025);
    EXPECT_EQ(reloaded.count(), AlphaIndex::kCapacity);
    EXPECT_EQ(FindByName(reloaded, SearchKey("Last Person"), 1).firstMatch, 18020);
}

TEST_F(IndexFixture, RebuildRewritesEveryKeyFromThePersonFile) {
    // The list includes an empty name, suffixes and a particle, to check what rebuild makes of
    // each.
    const std::vector<std::string> names = {"John Albert Smith Jr.", "", "Al Jr", "Mary Van Buren"};
    std::string persons;
    for (std::size_t n = 0; n < names.size(); ++n) persons += PersonBytes(static_cast<int>(n + 1), names[n]);
    kwtest::writeFile(dir.file("FAMLFILE.DT4"), persons);
    RecordFile personFile;
    ASSERT_TRUE(personFile.open(dir.file("FAMLFILE.DT4")));
    // A damaged index: too short, wrong keys.
    openAlph("XXXXXXXXXX");
    index.load(alph, 4);
    ASSERT_TRUE(index.needsReconstruction());

    std::vector<std::string> progress;
    // The callback gets, for each person in turn, the number, the 40-character name field and the
    // new key.
    const Status ok = index.rebuild(personFile, alph, 4, [&](int number, const std::string& name, const std::string& key) {
        progress.push_back(std::to_string(number) + "|" + name + "|" + key);
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(index.needsReconstruction());
    // The empty name yields ten blanks, which keeps every later key at its offset.
    const std::string expectedKeys = "SMITHJOHN " + std::string(10, ' ') + "JR   AL JR" + "BURENMARY ";
    EXPECT_EQ(alphBytes(), expectedKeys);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress[0], "1|" + PersonBytes(1, names[0]).substr(5, 40) + "|SMITHJOHN ");
    EXPECT_EQ(progress[3], "4|" + PersonBytes(4, names[3]).substr(5, 40) + "|BURENMARY ");
    EXPECT_EQ(FindByName(index, SearchKey("Mary Buren"), 1).firstMatch, 4);
}

TEST_F(IndexFixture, RebuildCutsALongerIndexToThePersonCount) {
    kwtest::writeFile(dir.file("FAMLFILE.DT4"), PersonBytes(1, "Tom Brown") + PersonBytes(2, "Ann Lee"));
    RecordFile personFile;
    ASSERT_TRUE(personFile.open(dir.file("FAMLFILE.DT4")));
    openAlph(Keys({"A", "B", "C", "D", "E"}));
    // Rebuilding for 2 persons cuts the five-record file down to two records, and a null callback
    // is accepted.
    ASSERT_TRUE(index.rebuild(personFile, alph, 2, nullptr));
    EXPECT_EQ(alphBytes(), "BROWNTOM B" "LEE  ANN L");
    EXPECT_EQ(index.count(), 2);
    // Persons past the end of the person file have blank names.
    ASSERT_TRUE(index.rebuild(personFile, alph, 3, nullptr));
    EXPECT_EQ(alphBytes(), "BROWNTOM B" "LEE  ANN L" + std::string(10, ' '));
}

TEST_F(IndexFixture, RebuildIntoAFileThatCannotBeWrittenKeepsTheMark) {
    kwtest::writeFile(dir.file("FAMLFILE.DT4"), PersonBytes(1, "Tom Brown"));
    RecordFile personFile;
    ASSERT_TRUE(personFile.open(dir.file("FAMLFILE.DT4")));
    kwtest::writeFile(dir.file("ALPHFILE.DT4"), "");
    ASSERT_TRUE(alph.open(dir.file("ALPHFILE.DT4"), RecordFile::Mode::ReadOnly));
    index.load(alph, 1);
    // When the write fails, rebuild returns false and keeps the mark set. The newly computed key
    // still stays in memory.
    EXPECT_FALSE(index.rebuild(personFile, alph, 1, nullptr));
    EXPECT_TRUE(index.needsReconstruction());
    EXPECT_EQ(index.key(1), "BROWNTOM B");
}

TEST_F(IndexFixture, FindByNameCountsMatchesAndResumes) {
    openAlph(Keys({"John Smith", "Mary Smith", "John Smith", "John Jones", "", "John Smith jr"}));
    index.load(alph, 6);
    struct Case {
        const char* typed;
        int from;
        int found, first, second;
    };
    // found counts at most two matches from the start number on. firstMatch and secondMatch hold
    // their numbers, or 0 where absent, and secondMatch is where the next search resumes.
    const Case cases[] = {
        // Two persons with one name: the lower number first, then resume.
        {"John Smith", 1, 2, 1, 3},
        {"John Smith", 3, 1, 3, 0},
        {"John Smith", 4, 0, 0, 0},
        // The stored key of "John Smith jr" is JR: this text does not find it.
        {"John Smith jr", 4, 0, 0, 0},
        {"? Smith", 1, 2, 1, 2},
        {"? Smith", 2, 2, 2, 3},
        {"? Smith", 3, 1, 3, 0},
        {"John ?", 1, 2, 1, 3},
        {"John ?", 4, 2, 4, 6},
        {"? ?", 1, 2, 1, 2},
        {"? ?", 6, 1, 6, 0},
        {"", 1, 1, 5, 0},
        {"Nobody Here", 1, 0, 0, 0},
        // A start below 1 starts at 1; one past the end finds nothing.
        {"John Smith", 0, 2, 1, 3},
        {"John Smith", -5, 2, 1, 3},
        {"John Smith", 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.from));
        const NameMatches m = FindByName(index, SearchKey(c.typed), c.from);
        EXPECT_EQ(m.found, c.found);
        EXPECT_EQ(m.firstMatch, c.first);
        EXPECT_EQ(m.secondMatch, c.second);
    }
}

TEST_F(IndexFixture, SteppingThroughEveryMatchVisitsEachEntryOnce) {
    openAlph(Keys({"John Smith", "Mary Smith", "Tom Brown", "Ann Smith"}));
    index.load(alph, 4);
    std::vector<int> shown;
    int from = 1;
    // Resuming at secondMatch shows each match once. From 1 the search gives 1 and 2, from 2 it
    // gives 2 and 4, and from 4 it gives 4 alone, with each number recorded only as a firstMatch.
    for (;;) {
        const NameMatches m = FindByName(index, SearchKey("? Smith"), from);
        if (m.found == 0) break;
        shown.push_back(m.firstMatch);
        if (m.found == 1) break;
        from = m.secondMatch;
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4}));
}
