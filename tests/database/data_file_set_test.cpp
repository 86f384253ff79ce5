/*
 * Checks the store of fixed-length record files: how a data path is normalised, how record
 * counters follow file lengths, and how records are read and written at their numbers. It also
 * covers how event places and message lines are linked to the person or marriage that owns them,
 * and how whole persons and marriages are stored. OpenSet gives most cases a temporary directory
 * mapped as drive C: and the set opened on "C:\", so each starts with five empty files and every
 * counter at 1. Many cases compare raw file bytes, which show the layout: space-padded fixed-width
 * fields, each record ending in "*\r\n". next() holds the counters the set hands out, while
 * nextNumbers() is worked out again from the file lengths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/database/remembered_check.h"
#include "common/names_dates/names.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Copies the text and resizes it to exactly width bytes. Shorter text is padded with spaces and
// longer text is cut, which matches how the record fields compare.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// A data directory mapped as drive C:, with the file set opened on "C:\".
struct OpenSet {
    kwtest::TempDir dir;
    HeadlessHost host;
    DosPaths paths;
    DataFileSet files;

    // paths is built from mapC(host, ...), so the drive-C entry is in host's environment before
    // DosPaths reads it. This works only because dir and host are declared, and so constructed,
    // before paths.
    OpenSet() : paths(mapC(host, dir.str()), dir.str()) { EXPECT_TRUE(files.open(paths, "C:\\").ok()); }
    // The counters as a writer might have found them when it took the lock.
    void setNext(int person, int location) { files.setNext({person, files.next().marriage, files.next().message, location}); }
    // Changes only the location counter, carrying the current person counter through setNext,
    // which in turn keeps the marriage and message counters.
    void setNextLocation(int location) { setNext(files.next().person, location); }
    // Returns the same host so the mapping can be done inside paths' member initialiser.
    static HeadlessHost& mapC(HeadlessHost& h, const std::string& d) {
        h.environment["KINWARD_DRIVE_C"] = d;
        return h;
    }
    // Reads the whole named file from the temporary directory, so a case can compare exact record
    // bytes.
    std::string bytesOf(std::string_view name) const { return kwtest::readFile(dir.file(std::string(name))); }
};

// The five record files that open() must find or create.
const std::array<std::string_view, 5> kAllFiles{kPersonFileName, kMarriageFileName, kMessageFileName,
                                                kLocationFileName, kAlphaFileName};

}  // namespace

// Normalisation trims trailing blanks and upper-cases the path. A lone letter becomes a drive ("b"
// to "B:"). A path that already ends in ":" or "\" keeps that ending, and a bare name with no
// separator ("abc") gets no backslash. Any other path with a separator gets a trailing "\". A
// blank path stays empty, and a byte above 0x7F passes through unchanged.
TEST(DataPath, Normalised) {
    struct Case {
        const char* in;
        const char* want;
    };
    for (auto c : std::initializer_list<Case>{{"", ""},
                                              {"   ", ""},
                                              {"b", "B:"},
                                              {"b  ", "B:"},
                                              {"a:", "A:"},
                                              {"c:\\", "C:\\"},
                                              {"abc", "ABC"},
                                              {"c:\\kw", "C:\\KW\\"},
                                              {"C:\\KW\\  ", "C:\\KW\\"},
                                              {"/home/ann/kw", "/HOME/ANN/KW\\"},
                                              {"d:\\caf\x82", "D:\\CAF\x82\\"}})
        EXPECT_EQ(NormaliseDataPath(c.in), c.want) << c.in;
}

// Both functions take length / recordLength and round half to even. NextRecordNumber adds one
// first. For example, 345/230 = 1.5 gives a count of 2, and 1.5 + 1 = 2.5 gives a next number of
// 2. For 575/230 = 2.5 the count is 2 and the next number is 4.
TEST(RecordCounts, LengthOverRecordLengthPlusOneRoundedToEven) {
    struct Case {
        std::uint64_t length;
        int recordLength, next, count;
    };
    for (auto c : std::initializer_list<Case>{{0, 230, 1, 0},
                                              {230, 230, 2, 1},
                                              {114, 230, 1, 0},
                                              {115, 230, 2, 0},  // 1.5 -> 2, and 0.5 -> 0
                                              {116, 230, 2, 1},
                                              {345, 230, 2, 2},  // 2.5 -> 2, and 1.5 -> 2
                                              {575, 230, 4, 2},  // 3.5 -> 4, and 2.5 -> 2
                                              {231, 230, 2, 1},
                                              {459, 230, 3, 2},
                                              {98 * 3, 98, 4, 3},
                                              {25, 10, 4, 2},
                                              {15, 10, 2, 2}})
    {
        EXPECT_EQ(NextRecordNumber(c.length, c.recordLength), c.next) << c.length << "/" << c.recordLength;
        EXPECT_EQ(RecordCount(c.length, c.recordLength), c.count) << c.length << "/" << c.recordLength;
    }
    // 2^62 / 10 + 1 must still come out positive, so the division has to happen before any
    // narrowing to int.
    EXPECT_GT(NextRecordNumber(std::uint64_t{1} << 62, 10), 0);  // absurd lengths do not overflow
}

// Opening on an empty directory creates all five files with zero length. Each counter then starts
// at 1, because 0 / length + 1 = 1.
TEST(DataFileSet, EmptyDirectoryGivesFiveEmptyFilesAndCountersOne) {
    OpenSet s;
    for (auto name : kAllFiles) {
        ASSERT_TRUE(std::filesystem::exists(s.dir.file(std::string(name)))) << name;
        EXPECT_EQ(std::filesystem::file_size(s.dir.file(std::string(name))), 0u) << name;
    }
    EXPECT_EQ(s.files.next(), (NextNumbers{1, 1, 1, 1}));
    EXPECT_EQ(s.files.alphaRecordCount(), 0);
    EXPECT_TRUE(s.files.flush());
}

// Each file gets a length that is not a whole number of records, so the half-to-even rounding is
// seen on real files. The message file is exactly one 91-byte record, so its counter is 2.
TEST(DataFileSet, CountersFollowFileLengthsIncludingOddOnes) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("FAMLFILE.DT4"), std::string(230 * 3 + 115, ' '));  // 4.5 -> 4
    kwtest::writeFile(dir.file("MARRFILE.DT4"), std::string(98 * 2 + 50, ' '));    // 3.51 -> 4
    kwtest::writeFile(dir.file("MESSFILE.DT4"), std::string(91, ' '));
    kwtest::writeFile(dir.file("LOCATEFL.DT4"), std::string(60 * 4 + 29, ' '));  // 5.48 -> 5
    kwtest::writeFile(dir.file("ALPHFILE.DT4"), std::string(35, ' '));           // 3.5 -> 4
    HeadlessHost host;
    DosPaths paths(host, dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, "").ok());  // an empty data path is the program directory
    // FAMLFILE.DT4 gives 4, MARRFILE.DT4 gives 4, MESSFILE.DT4 gives 2 and LOCATEFL.DT4 gives 5,
    // each derived from the byte counts written above.
    EXPECT_EQ(files.nextNumbers(), (NextNumbers{4, 4, 2, 5}));
    EXPECT_EQ(files.alphaRecordCount(), 4);
}

// A file stored under a lower-case name is found and used as it is. Only the files that are
// missing are created, and those get upper-case names.
TEST(DataFileSet, FindsExistingFilesWhateverTheirCaseAndReopens) {
    kwtest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "kw");
    PersonRecord ann;
    ann.number = NumberText(1);
    ann.name = "Ann Lee";
    kwtest::writeFile((dir.path() / "kw" / "famlfile.dt4").string(), ann.toBytes());
    HeadlessHost host;
    host.environment["KINWARD_DRIVE_C"] = dir.str();
    DosPaths paths(host, dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, NormaliseDataPath("c:\\kw")).ok());
    // The name comes back padded to its 40-byte field.
    EXPECT_EQ(files.readPerson(1).name, padded("Ann Lee", 40));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kw" / "FAMLFILE.DT4"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "kw" / "MARRFILE.DT4"));

    // A second open() on an open set must leave it usable, with the person counter again derived
    // from the one 230-byte record.
    ASSERT_TRUE(files.open(paths, "C:\\KW\\").ok());  // opening again closes and reopens
    EXPECT_EQ(files.nextNumbers().person, 2);
    files.close();
    EXPECT_FALSE(files.isOpen());
    // After close(), reads give a default record rather than failing.
    EXPECT_EQ(files.readPerson(1), PersonRecord());  // nothing to read from closed files
}

// Opening on an unmapped drive or a missing directory fails and leaves the set closed. The failure
// reason includes the full path of the first file tried.
TEST(DataFileSet, OpenFailsOnAPathThatIsNotThere) {
    kwtest::TempDir dir;
    HeadlessHost host;
    DosPaths paths(host, dir.str());
    DataFileSet files;
    Status unmapped = files.open(paths, "Q:");
    EXPECT_FALSE(unmapped.ok());
    EXPECT_NE(unmapped.reason().find("Q:FAMLFILE.DT4"), std::string::npos);
    EXPECT_FALSE(files.isOpen());
    EXPECT_FALSE(files.open(paths, "NOWHERE\\").ok());
    EXPECT_FALSE(files.isOpen());
    // flush() on a set that never opened reports failure.
    EXPECT_FALSE(files.flush());
}

// Record n sits at byte offset (n - 1) * record length. Writing records 1 and 2 therefore gives a
// file that is exactly their two byte strings joined.
TEST(DataFileSet, RecordsReadAndWriteAtTheirNumbers) {
    OpenSet s;
    PersonRecord a;
    a.number = NumberText(1);
    a.name = "First";
    PersonRecord b;
    b.number = NumberText(2);
    b.name = "Second";
    ASSERT_TRUE(s.files.writePerson(1, a));
    ASSERT_TRUE(s.files.writePerson(2, b));
    EXPECT_EQ(s.bytesOf(kPersonFileName), a.toBytes() + b.toBytes());
    EXPECT_EQ(s.files.readPerson(2).toBytes(), b.toBytes());
    // Record 3 lies past the end and record 0 does not exist. Both read as a parsed all-blank
    // record, not as an error.
    EXPECT_EQ(s.files.readPerson(3), PersonRecord::parse(std::string(230, ' ')));  // past the end
    EXPECT_EQ(s.files.readPerson(0), PersonRecord::parse(std::string(230, ' ')));
    // Record numbers start at 1, so a write to 0 is refused.
    EXPECT_FALSE(s.files.writePerson(0, a));
    // Two 230-byte records make 460 bytes, so the derived next person number is 3.
    EXPECT_EQ(s.files.nextNumbers().person, 3);

    MarriageRecord m;
    m.number = NumberText(1);
    ASSERT_TRUE(s.files.writeMarriage(1, m));
    EXPECT_EQ(s.bytesOf(kMarriageFileName), m.toBytes());
    EXPECT_EQ(s.files.readMarriage(1).toBytes(), m.toBytes());
}

// The stored record is exactly 230 bytes, and its bytes after the fields the record type reads are
// arbitrary. Rewriting only the name must leave every other byte as it was.
TEST(DataFileSet, RewritingAPersonKeepsItsUninterpretedBytes) {
    kwtest::TempDir dir;
    std::string stored = padded("1    Old Name", 203) + "RESERVEDTEXT" + std::string("\x01\x02\x03\x04\x05\x06", 6) +
                         "!#" + "A " + "\xFE\xFD" + "*\r\n";
    ASSERT_EQ(stored.size(), 230u);
    kwtest::writeFile(dir.file("FAMLFILE.DT4"), stored);
    HeadlessHost host;
    DosPaths paths(host, dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, "").ok());
    PersonRecord p = files.readPerson(1);
    p.name = "New Name";
    ASSERT_TRUE(files.writePerson(1, p));
    std::string after = kwtest::readFile(dir.file("FAMLFILE.DT4"));
    // The name field occupies bytes 5 to 44, right after the 5-byte number.
    EXPECT_EQ(after.substr(5, 40), padded("New Name", 40));
    EXPECT_EQ(after.substr(0, 5), stored.substr(0, 5));
    EXPECT_EQ(after.substr(45), stored.substr(45));
}

// With no files open, every write fails. savePerson fails at its first step, writing the Born
// place, so the reason names the location file.
TEST(DataFileSet, WritesToClosedFilesAreReported) {
    DataFileSet files;
    EXPECT_FALSE(files.writePerson(1, PersonRecord()));
    EXPECT_FALSE(files.writeLocation(1, LocationRecord()));
    PersonRecord p;
    FileResult r = files.savePerson(0, p, {EventPlace{"Boston", ""}, {}, {}, {}, {}});
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.status.reason().find("LOCATEFL.DT4"), std::string::npos);
    // A failed save must not consume a counter, or a number would be lost.
    EXPECT_EQ(files.next(), (NextNumbers{1, 1, 1, 1}));  // no number was used up
    FileResult lines = files.saveMessageLines(p, {"a line", "", "", "", "", "", ""});
    EXPECT_FALSE(lines.ok());
    // The failed message save must leave the person's link empty.
    EXPECT_TRUE(p.messages[0].none());
    EXPECT_EQ(files.next().message, 1);
}

// A blank place and a blank check with no existing link create no location record and use no
// number.
TEST(EventPlace, BlankPlaceWithoutLinkWritesNothing) {
    OpenSet s;
    RecordRef field;
    FileResult r = s.files.saveEventPlace(field, {std::string(40, ' '), "     "}, "1    ", 1);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(field.none());
    EXPECT_EQ(s.files.next().location, 1);
    EXPECT_EQ(s.bytesOf(kLocationFileName), "");
}

// A new place takes the location counter's value, is appended as a 60-byte record and writes that
// number into the link field. The record holds number(5), owner(5), place(40), check(5), the slot
// digit, a space and "*\r\n".
TEST(EventPlace, NewPlaceTakesTheNextNumberThenKeepsItWhenBlanked) {
    OpenSet s;
    s.setNextLocation(1);
    RecordRef field;
    ASSERT_TRUE(s.files.saveEventPlace(field, {"Boston", ""}, "12   ", 3).ok());
    EXPECT_EQ(field.value(), 1);
    EXPECT_EQ(s.files.next().location, 2);
    EXPECT_EQ(s.bytesOf(kLocationFileName), "1    12   " + padded("Boston", 40) + "     3 *\r\n");
    EXPECT_EQ(s.files.readEventPlace(field).place, padded("Boston", 40));

    // Blanking a linked place rewrites the same record with 45 blanks over place and check. The
    // number, owner and slot stay, and no counter moves.
    ASSERT_TRUE(s.files.saveEventPlace(field, {"", ""}, "12   ", 3).ok());
    EXPECT_EQ(field.value(), 1);  // the person keeps the reference
    EXPECT_EQ(s.files.next().location, 2);
    EXPECT_EQ(s.bytesOf(kLocationFileName), "1    12   " + std::string(45, ' ') + "3 *\r\n");
}

// A non-blank check is enough to create a record, even when the place itself is blank.
TEST(EventPlace, CheckFieldAloneMakesARecord) {
    OpenSet s;
    RecordRef field;
    ASSERT_TRUE(s.files.saveEventPlace(field, {"", "ok"}, "4    ", 2).ok());
    EXPECT_EQ(field.value(), 1);
    EXPECT_EQ(s.bytesOf(kLocationFileName), "1    4    " + std::string(40, ' ') + "ok   2 *\r\n");
    EventPlace back = s.files.readEventPlace(field);
    EXPECT_EQ(back.place, std::string(40, ' '));
    EXPECT_EQ(back.check, "ok   ");
}

// Marriage events are written with slot digits 6 and 7 and with the marriage number as the owner.
// This keeps them apart from a person's slots 1 to 5.
TEST(EventPlace, MarriageEventsUseSlotsSixAndSevenAndTheMarriageAsOwner) {
    OpenSet s;
    MarriageRecord m;
    m.number = NumberText(5);
    ASSERT_TRUE(s.files.saveEventPlace(m.events[MarriageRecord::Married].place, {"Salem", ""}, m.number, 6).ok());
    ASSERT_TRUE(s.files.saveEventPlace(m.events[MarriageRecord::Other].place, {"Lynn", ""}, m.number, 7).ok());
    EXPECT_EQ(s.bytesOf(kLocationFileName), "1    5    " + padded("Salem", 40) + "     6 *\r\n" +
                                                "2    5    " + padded("Lynn", 40) + "     7 *\r\n");
    EXPECT_EQ(m.events[MarriageRecord::Other].place.value(), 2);
}

// The counter is pushed to 9 so that any number taken would show. Saving through a link to record
// 2, with the same owner and slot, rewrites record 2 in place and leaves the counter at 9.
TEST(EventPlace, ALinkedPlaceIsRewrittenAtItsNumber) {
    OpenSet s;
    RecordRef first, second;
    ASSERT_TRUE(s.files.saveEventPlace(first, {"Hull", ""}, "3    ", 1).ok());
    ASSERT_TRUE(s.files.saveEventPlace(second, {"Leeds", ""}, "3    ", 2).ok());
    s.setNextLocation(9);
    RecordRef field = RecordRef::to(2);
    ASSERT_TRUE(s.files.saveEventPlace(field, {"Dover", ""}, "3    ", 2).ok());
    EXPECT_EQ(s.files.next().location, 9);
    EXPECT_EQ(field.value(), 2);
    EXPECT_EQ(s.files.readLocation(2).place, padded("Dover", 40));
    EXPECT_EQ(s.files.readLocation(2).number, "2    ");
    EXPECT_EQ(s.files.readLocation(2).eventSlot, '2');
    EXPECT_EQ(s.files.readLocation(1).place, padded("Hull", 40));
}

// A link is written through only when both the owner text and the slot digit match the stored
// record. Each case breaks one of the two.
TEST(EventPlace, ARecordOfAnotherOwnerIsNeverRewrittenThroughThisOne) {
    struct Case {
        const char* name;
        const char* owner;  // who saves through the link to place 1 (person 3's Born place)
        int slot;
    };
    const Case cases[] = {
        {"another person", "4    ", 1},
        {"a marriage of the same number", "3    ", 6},
        {"another event of the same person", "3    ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSet s;
        RecordRef born;
        ASSERT_TRUE(s.files.saveEventPlace(born, {"Hull", "ok"}, "3    ", 1).ok());
        const std::string before = s.bytesOf(kLocationFileName);
        RecordRef field = born;
        ASSERT_TRUE(s.files.saveEventPlace(field, {"Dover", ""}, c.owner, c.slot).ok());
        // The first 60 bytes are location record 1, so it must be unchanged. The new place is
        // appended as record 2 with the saver as its owner.
        EXPECT_EQ(s.bytesOf(kLocationFileName).substr(0, 60), before) << "the owner's place is as it was";
        EXPECT_EQ(field.value(), 2) << "the link now names a record of its own";
        EXPECT_EQ(s.files.readLocation(2).owner, c.owner);
        EXPECT_EQ(s.files.readLocation(2).place, padded("Dover", 40));
        EXPECT_EQ(s.files.next().location, 3);
    }
}

// Message lines follow the same ownership rule as places. Person 2 holds a link to person 1's
// line, so saving through it appends record 2 instead of overwriting person 1's note.
TEST(MessageLines, ALineOfAnotherPersonIsNeverRewrittenThroughThisOne) {
    OpenSet s;
    PersonRecord owner;
    owner.number = NumberText(1);
    ASSERT_TRUE(s.files.saveMessageLines(owner, {"his note", "", "", "", "", "", ""}).ok());
    PersonRecord other;
    other.number = NumberText(2);
    other.messages[0] = owner.messages[0];
    ASSERT_TRUE(s.files.saveMessageLines(other, {"her note", "", "", "", "", "", ""}).ok());
    EXPECT_EQ(s.files.readMessage(1).text, padded("his note", 78));
    EXPECT_EQ(other.messages[0].value(), 2);
    EXPECT_EQ(s.files.readMessage(2).owner, "2    ");
    EXPECT_EQ(s.files.readMessage(2).text, padded("her note", 78));
}

// A link past the end of the file is treated as no link. The place is appended at the next number,
// so the file stays one 60-byte record instead of growing to record 500 with a gap.
TEST(EventPlace, ALinkNamingNoRecordGetsANewOneInsteadOfAHole) {
    OpenSet s;
    RecordRef dangling = RecordRef::to(500);
    ASSERT_TRUE(s.files.saveEventPlace(dangling, {"Ely", ""}, "1    ", 1).ok());
    EXPECT_EQ(dangling.value(), 1);
    EXPECT_EQ(s.files.next().location, 2);
    EXPECT_EQ(s.bytesOf(kLocationFileName).size(), 60u);

    PersonRecord p;
    p.number = NumberText(1);
    // A field of two zero bytes also counts as no link, so the note becomes message record 1.
    p.messages[0] = RecordRef::fromField(std::string(2, '\0'));  // a hole's bytes
    ASSERT_TRUE(s.files.saveMessageLines(p, {"note", "", "", "", "", "", ""}).ok());
    EXPECT_EQ(p.messages[0].value(), 1);
    EXPECT_EQ(s.bytesOf(kMessageFileName), "1    1    " + padded("note", 78) + "*\r\n");
}

// Reading through no link, a link past the end, or a zero-byte field gives a blank 40-byte place
// and a blank 5-byte check.
TEST(EventPlace, AnAbsentLocationReadsBlank) {
    OpenSet s;
    EventPlace none = s.files.readEventPlace(RecordRef());
    EXPECT_EQ(none.place, std::string(40, ' '));
    EXPECT_EQ(none.check, std::string(5, ' '));
    EventPlace past = s.files.readEventPlace(RecordRef::to(500));  // past the end of the file
    EXPECT_EQ(past.place, std::string(40, ' '));
    EXPECT_EQ(s.files.readEventPlace(RecordRef::fromField(std::string(2, '\0'))).place, std::string(40, ' '));
}

// A number equal to kBeepAbove is handed out quietly, and the next one, kBeepAbove + 1, sets beep.
// A counter above kMax is refused outright.
TEST(EventPlace, NumbersNearTheLinkLimitBeepAndBeyondItAreRefused) {
    OpenSet s;
    RecordRef quiet;
    s.setNextLocation(RecordRef::kBeepAbove);
    FileResult r1 = s.files.saveEventPlace(quiet, {"A", ""}, "1    ", 1);
    ASSERT_TRUE(r1.ok());
    EXPECT_FALSE(r1.beep);
    RecordRef loud;
    FileResult r2 = s.files.saveEventPlace(loud, {"B", ""}, "1    ", 2);
    ASSERT_TRUE(r2.ok());
    EXPECT_TRUE(r2.beep);
    EXPECT_EQ(loud.value(), RecordRef::kBeepAbove + 1);

    RecordRef refused;
    s.setNextLocation(RecordRef::kMax + 1);
    FileResult r3 = s.files.saveEventPlace(refused, {"C", ""}, "1    ", 3);
    // The refusal leaves the link empty and the counter at kMax + 1. nextNumbers() still follows
    // the file, which ends after record kBeepAbove + 1.
    EXPECT_FALSE(r3.ok());
    EXPECT_TRUE(refused.none());
    EXPECT_EQ(s.files.next().location, RecordRef::kMax + 1);
    EXPECT_EQ(s.files.nextNumbers().location, RecordRef::kBeepAbove + 2);
}

TEST(MessageLines, LinesOneAndThreeMakeTwoRecords) {
    OpenSet s;
    PersonRecord p;
    p.number = NumberText(6);
    FileResult r = s.files.saveMessageLines(p, {"first line", "", "*third line", "", "", "", ""});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.beep);
    EXPECT_EQ(p.messages[0].value(), 1);
    EXPECT_TRUE(p.messages[1].none());
    EXPECT_EQ(p.messages[2].value(), 2);
    for (std::size_t i = 3; i < 7; ++i) EXPECT_TRUE(p.messages[i].none());
    EXPECT_EQ(s.files.next().message, 3);
    EXPECT_EQ(s.bytesOf(kMessageFileName), "1    6    " + padded("first line", 78) + "*\r\n" + "2    6    " +
                                               padded("*third line", 78) + "*\r\n");

    // Blanking a line rewrites its record blank; slot and record stay.
    ASSERT_TRUE(s.files.saveMessageLines(p, {"", "", "*third line", "", "", "", ""}).ok());
    // Record 1 now holds 78 blanks but keeps owner 6, and the link stays at 1. This is why the
    // message counter remains 3.
    EXPECT_EQ(p.messages[0].value(), 1);
    EXPECT_EQ(s.files.next().message, 3);
    EXPECT_EQ(s.files.readMessage(1).text, std::string(78, ' '));
    EXPECT_EQ(s.files.readMessage(1).owner, "6    ");
}

// Text longer than 78 bytes is cut to fit the field. The file is one 91-byte record: 5 + 5 + 78 +
// 3.
TEST(MessageLines, ALongLineIsCutTo78) {
    OpenSet s;
    PersonRecord p;
    p.number = NumberText(1);
    std::string longLine = std::string(78, 'x') + "overflow";
    ASSERT_TRUE(s.files.saveMessageLines(p, {longLine, "", "", "", "", "", ""}).ok());
    EXPECT_EQ(s.files.readMessage(1).text, std::string(78, 'x'));
    EXPECT_EQ(s.bytesOf(kMessageFileName).size(), 91u);
}

// The place records are written before the person. Born becomes place 1 with slot 1, and event 4,
// which has only a check, becomes place 2 with slot 4. The person then goes to record 4, the
// person counter, and the counters move to {5, 1, 1, 3}.
TEST(CreatePerson, WritesLocationsThenThePersonAtTheNextNumber) {
    OpenSet s;
    s.setNext(4, 1);
    PersonRecord p;
    p.name = "Mary Ann Lee";
    p.sex = 'F';
    p.events[PersonRecord::Born].date = "3 Feb 1860";
    FileResult r = s.files.savePerson(0, p, {EventPlace{"York", ""}, {}, {}, EventPlace{"", "x"}, {}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.number, 4);
    EXPECT_EQ(s.files.next(), (NextNumbers{5, 1, 1, 3}));
    EXPECT_EQ(s.bytesOf(kLocationFileName), "1    4    " + padded("York", 40) + "     1 *\r\n" + "2    4    " +
                                                std::string(40, ' ') + "x    4 *\r\n");
    // Record 4 starts at byte 3 * 230. The person record holds its number, name and each event's
    // 15-byte date and 2-byte place link, with RecordRef::encode placing links 1 and 2.
    std::string person = s.bytesOf(kPersonFileName).substr(3 * 230);
    ASSERT_EQ(person.size(), 230u);
    std::string want = "4    " + padded("Mary Ann Lee", 40) + padded("3 Feb 1860", 15) + RecordRef::encode(1) +
                       std::string(15 + 2 + 15 + 2 + 15, ' ') + RecordRef::encode(2) +
                       std::string(15 + 2 + 15 + 25, ' ') + "F" + std::string(56, ' ') + "*\r\n";
    EXPECT_EQ(person, want);
    // savePerson also fills the number and links into p itself, so the caller's copy matches the
    // stored bytes.
    EXPECT_EQ(s.files.readPerson(4).toBytes(), p.toBytes());
}

// Persons 1 and 2 are created first, and only person 1 gets a place, at 1. Saving person 1 again
// with a nonzero number takes no new person number.
TEST(SavePerson, AnExistingPersonKeepsHisNumberAndHisPlacesAreRewrittenWhereTheyStand) {
    OpenSet s;
    PersonRecord p;
    p.name = padded("Ann Lee", 40);
    const EventPlace none{"", ""};
    ASSERT_TRUE(s.files.savePerson(0, p, {EventPlace{"York", ""}, none, none, none, none}).ok());
    ASSERT_TRUE(s.files.savePerson(0, p = PersonRecord(), {none, none, none, none, none}).ok());
    ASSERT_EQ(s.files.next(), (NextNumbers{3, 1, 1, 2}));

    PersonRecord ann = s.files.readPerson(1);
    ann.occupation = padded("Weaver", 25);
    // Born already links to place 1, which is owned by person 1 in slot 1, so Leeds is written
    // over it. Event 3 has no link, so Hull becomes place 2 and the location counter reaches 3.
    const FileResult again = s.files.savePerson(1, ann, {EventPlace{"Leeds", ""}, none, EventPlace{"Hull", ""}, none, none});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.number, 1);
    EXPECT_EQ(s.files.next(), (NextNumbers{3, 1, 1, 3}));  // no new person; one new place
    EXPECT_EQ(s.files.readPerson(1).number, NumberText(1));
    EXPECT_EQ(s.files.readPerson(1).occupation, padded("Weaver", 25));
    EXPECT_EQ(s.files.readEventPlace(s.files.readPerson(1).events[PersonRecord::Born].place).place, padded("Leeds", 40));
    EXPECT_EQ(s.files.readLocation(2).place, padded("Hull", 40));
    EXPECT_EQ(s.files.readLocation(2).eventSlot, '3');
    EXPECT_EQ(s.files.readLocation(2).owner, NumberText(1));

    // Once the person counter is past kMaxPersons, creating a person fails with that exact reason.
    // Saving an existing number is still allowed because it takes no new number.
    s.setNext(kMaxPersons + 1, s.files.next().location);
    PersonRecord late;
    EXPECT_EQ(s.files.savePerson(0, late, {none, none, none, none, none}).status.reason(), "TOO MANY NAMES");
    EXPECT_TRUE(s.files.savePerson(2, late, {none, none, none, none, none}).ok());  // an existing one still may
}

// The whole store rule: a new person with a place and message lines, then
// a new marriage; the set numbers both and moves its own counters.
TEST(StorePerson, PlacesRecordLinesRecordAgainAndNameKeyWithTheSetsOwnCounters) {
    // The index is loaded from the empty alpha file, so name keys are appended as persons are
    // stored.
    OpenSet s;
    AlphaIndex index;
    index.load(s.files.alphaFile(), 0);
    const EventPlace none{"", ""};
    PersonRecord first;
    first.name = padded("Ann Lee", 40);
    ASSERT_TRUE(s.files.storePerson(0, first, {EventPlace{"York", ""}, none, none, none, none}, nullptr, index).ok());
    PersonRecord p;
    p.name = padded("John Henry Smith", 40);
    const DataFileSet::MessageLines lines{"first line", "", "second line", "", "", "", ""};
    const FileResult r = s.files.storePerson(0, p, {EventPlace{"Leeds", ""}, none, none, none, none}, &lines, index);
    ASSERT_TRUE(r.ok()) << r.status.reason();
    EXPECT_EQ(r.number, 2);
    // Two persons, two message records, and the places York and Leeds give {3, 1, 3, 3}.
    EXPECT_EQ(s.files.next(), (NextNumbers{3, 1, 3, 3}));
    const PersonRecord stored = s.files.readPerson(2);
    EXPECT_EQ(stored.toBytes(), p.toBytes());
    EXPECT_EQ(stored.messages[0].value(), 1);
    EXPECT_EQ(stored.messages[2].value(), 2);
    EXPECT_EQ(s.files.readMessage(2).owner, NumberText(2));
    // The alpha file holds each person's NameKey in person-number order, with no separator between
    // keys.
    EXPECT_EQ(s.bytesOf(kAlphaFileName), NameKey(padded("Ann Lee", 40)) + NameKey(p.name));
    EXPECT_EQ(index.key(2), NameKey(p.name));

    MarriageRecord m;
    m.husband = RecordRef::to(2);
    m.wife = RecordRef::to(1);
    const FileResult married = s.files.storeMarriage(0, m, {EventPlace{"Hull", ""}, none});
    ASSERT_TRUE(married.ok());
    EXPECT_EQ(married.number, 1);
    EXPECT_EQ(s.files.readMarriage(1).number, NumberText(1));
    EXPECT_EQ(s.files.next(), (NextNumbers{3, 2, 3, 4}));
    // After storeMarriage puts Hull at place 3, the whole set must pass CheckDataFiles with no
    // damage.
    EXPECT_FALSE(CheckDataFiles(s.files).damaged());
}

// A writer takes its counters from the files whenever it takes the lock:
// past the records, and past every number an old link still holds; opening
// the files again never lowers them.
TEST(TakeCounters, PastEveryRecordAndEveryLinkAndNeverLowered) {
    // writePerson does not move counters, and setNext forces them all back to 1. TakeCounters must
    // therefore find the person counter from record 1 and the marriage counter from the dangling
    // link to 7.
    OpenSet s;
    PersonRecord p;
    p.name = padded("Ann Lee", 40);
    p.spouses[0] = RecordRef::to(7);  // a link to a marriage that is not there
    ASSERT_TRUE(s.files.writePerson(1, p));
    s.files.setNext({1, 1, 1, 1});
    const CheckReport report = TakeCounters(s.files);
    // The link to a missing marriage 7 is reported as damage, yet it still pushes the marriage
    // counter to 8.
    EXPECT_TRUE(report.damaged());
    EXPECT_EQ(s.files.next(), (NextNumbers{2, 8, 1, 1}));
    // Reopening derives lower counters from the file lengths, but it must keep the ones already
    // taken.
    ASSERT_TRUE(s.files.open(s.paths, "C:\\"));
    EXPECT_EQ(s.files.next(), (NextNumbers{2, 8, 1, 1}));
}

// saveMarriage with number 4 writes at record 4 and sets the record's number to 4. Its places take
// slots 6 and 7, with owner 4.
TEST(SaveMarriage, PlacesInSlotsSixAndSevenThenTheRecordWithItsOwnNumber) {
    OpenSet s;
    MarriageRecord m;
    m.husband = RecordRef::to(1);
    const FileResult r = s.files.saveMarriage(4, m, {EventPlace{"Salem", ""}, EventPlace{"", "x"}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.number, 4);
    EXPECT_EQ(s.files.readMarriage(4).number, NumberText(4));
    EXPECT_EQ(s.files.readMarriage(4).husband.value(), 1);
    EXPECT_EQ(s.files.readLocation(1).eventSlot, '6');
    EXPECT_EQ(s.files.readLocation(2).eventSlot, '7');
    EXPECT_EQ(s.files.readLocation(2).owner, NumberText(4));
    EXPECT_EQ(s.files.next().location, 3);
}

// While records are kept, reads come from the files as they were taken
// into memory; a write through the set lets go of that file, and turning it
// off or closing lets go of all.
TEST(DataFileSet, RecordsKeptInMemoryUntilWrittenOrLetGo) {
    // RecordsKept holds files in memory while it is in scope. A file rewritten on disk behind the
    // set is not seen until that file is let go.
    OpenSet s;
    PersonRecord a;
    a.number = NumberText(1);
    a.name = padded("Kept", 40);
    ASSERT_TRUE(s.files.writePerson(1, a));
    MarriageRecord m;
    m.number = NumberText(1);
    ASSERT_TRUE(s.files.writeMarriage(1, m));

    PersonRecord changed = a;
    changed.name = padded("Changed behind its back", 40);
    const auto writeBehind = [&] { kwtest::writeFile(s.dir.file(std::string(kPersonFileName)), changed.toBytes()); };
    {
        const RecordsKept kept(s.files);
        writeBehind();
        EXPECT_EQ(s.files.readPerson(1).name, a.name);                              // from memory
        EXPECT_EQ(s.files.readPerson(2), PersonRecord::parse(std::string(230, ' ')));  // past the end
        // A write through the set lets go of the person file only. The next disk change is then
        // read, while the marriage file is still served from memory.
        ASSERT_TRUE(s.files.writePerson(1, a));
        writeBehind();
        EXPECT_EQ(s.files.readPerson(1).name, changed.name);  // the person file was let go
        EXPECT_EQ(s.files.readMarriage(1).number, m.number);  // the others still held
    }
    // With the guard gone, reads go to disk again, so the set's own write is seen.
    ASSERT_TRUE(s.files.writePerson(1, a));
    EXPECT_EQ(s.files.readPerson(1).name, a.name);
    s.files.keepRecordsRead(true);
    // close() lets go of everything kept, even with keepRecordsRead(true), so after reopening the
    // changed bytes on disk are read.
    s.files.close();
    writeBehind();
    ASSERT_TRUE(s.files.open(s.paths, "C:\\").ok());
    EXPECT_EQ(s.files.readPerson(1).name, changed.name);
}
