// Data files as the DOS program left them: every record read and written
// back unchanged gives the files back byte for byte, whatever they hold in
// the bytes this system does not interpret.
#include <gtest/gtest.h>

#include <string>

#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Copies the text and resizes it to the width: shorter text is filled with spaces and longer text
// is cut, so each field comes out exactly as wide as the layout gives it.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// A link field as two bytes: value = (a - 32) x 222 + (b - 32).
std::string link(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

// Turns a string_view, whose length was given explicitly so that zero bytes inside it count, into
// a std::string that can be joined into a record.
std::string bytes(std::string_view s) { return std::string(s); }

// Names with PC accented letters: J\x81rgen is Jurgen with u umlaut, and so on.
const std::string kJurgen = "J\x81rgen M\x94ller";
const std::string kFrancoise = "Fran\x87oise D\x82sir\x82" "e L\x82vesque";
// Exactly 40 characters, the last one an A with a ring.
const std::string kFull = "\x8F" "ngstr\x94m Bj\x94rn Lars-\x8Bke \xA5" "u\xA4" "ez Qvist Nyb\x8F";

// Builds person 1's 230-byte record field by field: a 5-byte number, a 40-byte name, five events
// of a 15-byte date and a 2-byte place link, then reference, occupation, sex, parents, eight
// spouse links, seven message links, 12 and 6 reserved bytes, second parents, two flags, two more
// bytes and the terminator.
std::string person1() {
    std::string r = "1    " + padded(kJurgen, 40);
    r += padded("abt 04-MAY-1854", 15) + link(32, 33);    // Born at location 1
    r += padded("__-___-1854", 15) + "  ";
    r += padded("??", 15) + link(32, 34);                 // Died at location 2
    r += std::string(15, ' ') + "  ";
    r += padded("\xA8" "1860?", 15) + "  ";
    r += padded("Kirchb. S.\x9B" "4", 15);
    r += padded("Schmied & W\x84gner", 25);
    r += "M";
    r += link(32, 254);                                   // parents: marriage 222
    r += link(32, 33) + link(34, 254) + std::string(12, ' ');  // marriages 1 and 666
    r += link(32, 33) + "  " + link(32, 34) + std::string(8, ' ');  // message lines 1 and 3
    // The twelve reserved bytes include a zero byte, a control byte and high bytes, and the round
    // trip must keep every one of them.
    r += bytes(std::string_view("\x00\xFF\x1A\xB0\xDB\x7F  x\tyz", 12));
    r += bytes(std::string_view("\x01\x02\xFE\xFF\x00\x1A", 6));
    r += link(32, 254);                                   // second parents: 222
    r += "AA";
    r += bytes(std::string_view("\xFF\x00", 2));
    return r + "*\r\n";
}

// Person 2 sets only the name, a Born date and the sex, and puts marriage 1 in the first spouse
// slot. Its reserved fields hold zero bytes, which must survive the rewrite like any other bytes.
std::string person2() {
    std::string r = "2    " + padded(kFrancoise, 40);
    r += padded(" 3-Feb-1856", 15) + "  ";
    for (int e = 0; e < 4; ++e) r += std::string(15, ' ') + "  ";
    // The 15 + 25 blanks are the reference and occupation fields, followed by the sex byte.
    r += std::string(15 + 25, ' ') + "F";
    r += "  " + link(32, 33) + std::string(14, ' ') + std::string(14, ' ');
    r += std::string(12, ' ') + bytes(std::string_view("\0\0\0\0\0\0", 6)) + "    " + bytes(std::string_view("\0\0", 2));
    return r + "*\r\n";
}

// Person 3 fills the name to its full 40 characters, uses '?' as the sex, gives marriage 1 as its
// parents, and sets only the second adopted flag.
std::string person3() {
    std::string r = "3    " + kFull;
    for (int e = 0; e < 5; ++e) r += std::string(15, ' ') + "  ";
    r += std::string(15 + 25, ' ') + "?";
    r += link(32, 33) + std::string(16, ' ') + std::string(14, ' ');
    r += std::string(12, ' ') + std::string(6, ' ') + "  " + " A" + "  ";
    return r + "*\r\n";
}

// Marriage 1 joins persons 1 and 2. Its Married place is link 222 and its Other event has no
// place. Its reserved pairs hold zero and high bytes, and its 48 child bytes give slot 0 child 3
// and slot 1 child 32767.
std::string marriage1() {
    std::string r = "1    " + link(32, 33) + link(32, 34);
    r += padded("12 Jun 1878", 15) + link(32, 254);        // Married at location 222
    r += padded("div. 1890", 15) + "  ";
    r += bytes(std::string_view("\x00\x01", 2)) + bytes(std::string_view("\xFE\xFF", 2));
    std::string children = link(32, 35) + link(179, 165) + std::string(44, ' ');  // 3 and 32767
    children.replace(46, 2, link(34, 254));                // child 24: 666
    // The record is 5 + 2 + 2 + 2 × 17 + 4 + 48 + 3 = 98 bytes long.
    return r + children + "*\r\n";
}

// Builds a 91-byte message line owned by person 1: a number, the owner, 78 bytes of text and the
// terminator.
std::string message(int n, std::string_view text) {
    return padded(std::to_string(n), 5) + "1    " + padded(text, 78) + "*\r\n";
}

// Builds a 60-byte place record owned by person 1: a number, the owner, a 40-byte place, a 5-byte
// check, the event slot byte, a spare byte and the terminator.
std::string location(int n, std::string_view place, std::string_view check, char slot, char spare) {
    return padded(std::to_string(n), 5) + "1    " + padded(place, 40) + padded(check, 5) + slot + spare + "*\r\n";
}

// One DOS data directory of three persons, one marriage, three message
// lines, two locations and the index.
struct DosDirectory {
    kwtest::TempDir dir;
    // The expected bytes are kept as members so that the tests can compare the files on disk
    // against them after writing back.
    const std::string persons = person1() + person2() + person3();
    const std::string marriages = marriage1();
    const std::string messages = message(1, "*Auswanderung nach Amerika 1881, siehe Brief") +
                                 message(2, "$$MOLLER.TXT") +
                                 message(3, "\xB3 Kirchenbuch S.\xA6 12 \xFB");
    const std::string locations = location(1, "K\x94ln, Preu\xE1" "en", "\xFB", '1', ' ') +
                                  location(2, "Qu\x82" "bec", "?", '3', '\xFF');
    // Three 10-byte name keys, one per person in person-number order, so key n belongs to person
    // n.
    const std::string alpha = std::string("M\x94LLEJ\x81RGE") + "L\x82VESFRAN\x87" + "QVIST\x8FNGST";

    // Writes each expected byte string under its DOS file name before any test opens the set.
    DosDirectory() {
        kwtest::writeFile(dir.file("FAMLFILE.DT4"), persons);
        kwtest::writeFile(dir.file("MARRFILE.DT4"), marriages);
        kwtest::writeFile(dir.file("MESSFILE.DT4"), messages);
        kwtest::writeFile(dir.file("LOCATEFL.DT4"), locations);
        kwtest::writeFile(dir.file("ALPHFILE.DT4"), alpha);
    }
};

}  // namespace

// Each person takes 5 + 40 + 5 × 17 + 15 + 25 + 1 + 2 + 16 + 14 + 12 + 6 + 2 + 2 + 2 + 3 = 230
// bytes. Checking every size proves each builder made whole records, so a later mismatch lies in
// reading or writing, not in the fixture.
TEST(DosFiles, FixtureIsMadeOfWholeRecords) {
    DosDirectory d;
    EXPECT_EQ(d.persons.size(), 3u * 230);
    EXPECT_EQ(d.marriages.size(), 98u);
    EXPECT_EQ(d.messages.size(), 3u * 91);
    EXPECT_EQ(d.locations.size(), 2u * 60);
    EXPECT_EQ(d.alpha.size(), 3u * 10);
    EXPECT_EQ(kFull.size(), 40u);
}

TEST(DosFiles, EveryRecordReadAndWrittenBackGivesTheSameBytes) {
    DosDirectory d;
    HeadlessHost host;
    DosPaths paths(host, d.dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, "").ok());
    const NextNumbers next = files.nextNumbers();
    // Each next number is one past the last whole record in its file: 3 persons, 1 marriage, 3
    // message lines and 2 places give {4, 2, 4, 3}.
    ASSERT_EQ(next, (NextNumbers{4, 2, 4, 3}));

    // What was read is what the layout says is there.
    const PersonRecord jurgen = files.readPerson(1);
    EXPECT_EQ(jurgen.name, padded(kJurgen, 40));
    // Decoded from (32, 254): 0 × 222 + 222 = 222.
    EXPECT_EQ(jurgen.parents.value(), 222);
    EXPECT_EQ(jurgen.spouses[1].value(), 666);
    EXPECT_EQ(jurgen.secondParents.value(), 222);
    EXPECT_EQ(jurgen.messages[2].value(), 2);
    EXPECT_EQ(files.readPerson(3).name, kFull);
    EXPECT_EQ(files.readPerson(3).secondAdopted, 'A');
    const MarriageRecord m = files.readMarriage(1);
    EXPECT_EQ(m.events[MarriageRecord::Married].place.value(), 222);
    EXPECT_EQ(m.children[1].value(), 32767);
    // Slot 23, the 24th, holds (34, 254): 2 × 222 + 222 = 666.
    EXPECT_EQ(m.children[23].value(), 666);
    EXPECT_EQ(files.readEventPlace(jurgen.events[PersonRecord::Born].place).place, padded("K\x94ln, Preu\xE1" "en", 40));
    EXPECT_EQ(files.readLocation(2).spare, '\xFF');

    // Each record is written back at its own number exactly as it was parsed. The loops stop one
    // below the next number, so nothing is appended.
    for (int n = 1; n < next.person; ++n) ASSERT_TRUE(files.writePerson(n, files.readPerson(n)));
    for (int n = 1; n < next.marriage; ++n) ASSERT_TRUE(files.writeMarriage(n, files.readMarriage(n)));
    for (int n = 1; n < next.message; ++n) ASSERT_TRUE(files.writeMessage(n, files.readMessage(n)));
    for (int n = 1; n < next.location; ++n) ASSERT_TRUE(files.writeLocation(n, files.readLocation(n)));

    // Loads one key per person. Each key is then put back at its own number, and every put must
    // report Stored.
    AlphaIndex index;
    index.load(files.alphaFile(), next.person - 1);
    EXPECT_FALSE(index.needsReconstruction());
    for (int n = 1; n < next.person; ++n)
        ASSERT_EQ(index.put(n, std::string(index.key(n)), files.alphaFile()), AlphaIndex::PutResult::Stored);
    // The files are flushed and closed before they are read back raw, so the comparison sees what
    // was written.
    ASSERT_TRUE(files.flush());
    files.close();

    EXPECT_EQ(kwtest::readFile(d.dir.file("FAMLFILE.DT4")), d.persons);
    EXPECT_EQ(kwtest::readFile(d.dir.file("MARRFILE.DT4")), d.marriages);
    EXPECT_EQ(kwtest::readFile(d.dir.file("MESSFILE.DT4")), d.messages);
    EXPECT_EQ(kwtest::readFile(d.dir.file("LOCATEFL.DT4")), d.locations);
    EXPECT_EQ(kwtest::readFile(d.dir.file("ALPHFILE.DT4")), d.alpha);
}

TEST(DosFiles, SavingUnchangedPlacesAndLinesRewritesThemIdentically) {
    // The save algorithms rewrite a linked record at its own number with the
    // same owner, so saving what was read changes nothing.
    DosDirectory d;
    HeadlessHost host;
    DosPaths paths(host, d.dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, "").ok());
    // Next numbers are taken before saving; equal numbers afterwards show that no place or message
    // record was appended.
    const NextNumbers before = files.next();

    PersonRecord jurgen = files.readPerson(1);
    // Saves Jurgen's Born place back to the record it links, with owner person 1 and event slot 1,
    // which are the owner and slot byte that location 1 already holds.
    ASSERT_TRUE(files.saveEventPlace(jurgen.events[PersonRecord::Born].place,
                                     files.readEventPlace(jurgen.events[PersonRecord::Born].place), jurgen.number, 1)
                    .ok());
    std::array<std::string, PersonRecord::kMessageSlots> lines;
    // Collects the text of the line that each message slot links.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = files.readMessage(jurgen.messages[i].value()).text;
    ASSERT_TRUE(files.saveMessageLines(jurgen, lines).ok());
    ASSERT_TRUE(files.writePerson(1, jurgen));
    files.close();

    EXPECT_EQ(files.next(), before);
    EXPECT_EQ(kwtest::readFile(d.dir.file("FAMLFILE.DT4")), d.persons);
    EXPECT_EQ(kwtest::readFile(d.dir.file("MESSFILE.DT4")), d.messages);
    EXPECT_EQ(kwtest::readFile(d.dir.file("LOCATEFL.DT4")), d.locations);
}
