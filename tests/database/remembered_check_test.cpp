// Start-up's check remembered between runs: a clean check is written down
// with a hash of every file's bytes, and taken as it is only while every
// byte of every file is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/database/remembered_check.h"
#include "common/names_dates/names.h"
#include "support/family_tree_fixture.h"

using namespace kw;
using kwtest::FamilyTree;

namespace {

void must(const Status& status) {
    if (!status) throw std::runtime_error(status.reason());
}

// John (1) and Mary (2) married (1) with their son Tom (3); John has a
// message line (1); place record 1 is linked from nowhere, a note every
// whole check gives and a remembered one does not.
struct CheckedFamily {
    FamilyTree tree;
    std::string record = tree.dir() + "/" + std::string(kCheckRecordFileName);

    CheckedFamily() {
        tree.person("John Smith", 'M', "1 JAN 1900");
        tree.person("Mary Lee", 'F');
        tree.person("Tom Smith", 'M');
        tree.marry(1, 2, {3});
        MessageRecord line;
        line.number = NumberText(1);
        line.owner = NumberText(1);
        line.text = FitField("Came from Cork", MessageRecord::kTextWidth);
        must(tree.files.writeMessage(1, line));
        tree.edit(1, [](PersonRecord& p) { p.messages[0] = RecordRef::to(1); });
        LocationRecord place;
        place.number = NumberText(1);
        place.owner = NumberText(2);
        place.place = FitField("Dover", LocationRecord::kPlaceWidth);
        place.eventSlot = '1';
        must(tree.files.writeLocation(1, place));
        std::string keys;
        for (int n = 1; n <= 3; ++n) keys += NameKey(tree.files.readPerson(n).name);
        must(tree.files.alphaFile().write(0, keys));
    }
    CheckReport check() { return CheckDataFilesAtStartUp(tree.files, record); }
    bool recorded() const { return std::filesystem::exists(record); }
};

constexpr std::string_view kNote = "Place record 1 (owner: person 2, Born place) is linked from nowhere.";

bool tells(const CheckReport& report, std::string_view words) {
    for (const Finding& f : report.findings)
        if (f.text == words) return true;
    return false;
}

TEST(RememberedCheck, ACleanCheckIsWrittenDownAndTakenWhileTheBytesAreTheSame) {
    CheckedFamily f;
    const CheckReport whole = f.check();
    EXPECT_TRUE(tells(whole, kNote));
    ASSERT_TRUE(f.recorded());

    const CheckReport remembered = f.check();
    EXPECT_TRUE(remembered.findings.empty()) << "taken from the record, not checked again";
    EXPECT_FALSE(remembered.damaged());
    for (std::size_t file = 0; file < kDataFiles; ++file) {
        EXPECT_EQ(remembered.shapes[file].bytes, whole.shapes[file].bytes);
        EXPECT_EQ(remembered.shapes[file].wholeRecords, whole.shapes[file].wholeRecords);
        EXPECT_EQ(remembered.shapes[file].partialBytes, whole.shapes[file].partialBytes);
    }
    EXPECT_EQ(remembered.highestLinked, whole.highestLinked);
    EXPECT_EQ(SafeNextNumbers(remembered), SafeNextNumbers(whole));
}

// One byte written over in any file, where the check itself sees no
// difference, is enough for the whole check to run again.
TEST(RememberedCheck, OneByteChangedInAnyFileMakesTheWholeCheckRunAgain) {
    struct Change {
        DataFile file;
        std::uint64_t offset;
    };
    const Change changes[] = {
        {DataFile::Persons, PersonRecord::kLength + 150},  // Mary's occupation
        {DataFile::Marriages, MarriageRecord::kEventsOffset},  // the marriage date
        {DataFile::Messages, 12},                              // the message text
        {DataFile::Locations, 12},                             // the place name
        {DataFile::Alpha, 29},                                 // Tom's key (an index finding too)
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(DataFileName(c.file)));
        CheckedFamily f;
        ASSERT_TRUE(tells(f.check(), kNote));
        ASSERT_TRUE(f.check().findings.empty());
        must(f.tree.files.file(c.file).write(c.offset, "#"));
        EXPECT_TRUE(tells(f.check(), kNote)) << "checked whole again";
        EXPECT_TRUE(f.check().findings.empty()) << "and written down again";
    }
}

TEST(RememberedCheck, DamageIsNeverWrittenDown) {
    CheckedFamily f;
    ASSERT_TRUE(f.check().findings.size() == 1);
    ASSERT_TRUE(f.recorded());
    f.tree.edit(3, [](PersonRecord& p) { p.spouses[0] = RecordRef::to(9); });
    const std::string before = kwtest::readFile(f.record);
    for (int run = 0; run < 2; ++run) {
        const CheckReport report = f.check();
        EXPECT_TRUE(report.damaged());
        EXPECT_TRUE(tells(report, "Person 3, spouse slot 1, names marriage 9, but MARRFILE.DT4 holds 1 marriage."));
    }
    EXPECT_EQ(kwtest::readFile(f.record), before) << "the record of the sound files stays as it was";
}

std::vector<std::string> Texts(const CheckReport& report) {
    std::vector<std::string> texts;
    for (const Finding& f : report.findings) texts.push_back(f.text);
    return texts;
}

// Another program's work between two runs: the next start tells the
// damage exactly as a whole check of those files does.
TEST(RememberedCheck, DamageDoneBetweenTwoRunsIsToldAsTheWholeCheckTellsIt) {
    struct Damage {
        const char* name;
        void (*apply)(FamilyTree& tree);
    };
    const Damage damages[] = {
        {"the persons file cut inside Tom's record",
         [](FamilyTree& t) { must(t.files.file(DataFile::Persons).truncate(2 * PersonRecord::kLength + 100)); }},
        {"a link changed: Tom's parents a marriage that is not there",
         [](FamilyTree& t) { t.edit(3, [](PersonRecord& p) { p.parents = RecordRef::to(7); }); }},
        {"the marriage record written over",
         [](FamilyTree& t) { must(t.files.file(DataFile::Marriages).write(0, std::string(MarriageRecord::kLength, 'X'))); }},
        {"the name index cut to one key",
         [](FamilyTree& t) { must(t.files.alphaFile().truncate(kAlphaRecordLength)); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        CheckedFamily f;
        ASSERT_TRUE(tells(f.check(), kNote));
        ASSERT_TRUE(f.check().findings.empty()) << "the clean check is remembered";
        d.apply(f.tree);
        const CheckReport whole = CheckDataFiles(f.tree.files);
        ASSERT_FALSE(whole.findings.empty());
        const CheckReport next = f.check();
        EXPECT_EQ(Texts(next), Texts(whole));
        EXPECT_EQ(next.damaged(), whole.damaged());
        EXPECT_EQ(next.highestLinked, whole.highestLinked);
    }
}

TEST(RememberedCheck, ARecordIsReadBackOnlyWhenItIsWhole) {
    CheckRecord record;
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        record.digest.lengths[f] = 1000 * f + 7;
        record.digest.hashes[f] = {0xFEDCBA9876543210ull + f, 0x0123456789ABCDEFull * (f + 1)};
    }
    record.highestLinked = {18020, 9000, 0, RecordRef::kMax};
    const std::string text = CheckRecordText(record);
    EXPECT_EQ(ParseCheckRecord(text), record);
    const std::size_t firstHash = text.find(' ', text.find('\n')) + 1;

    const std::string damaged[] = {
        "",
        text.substr(0, text.size() - 1),                    // the last line cut
        text.substr(0, text.size() / 2),                    // half of it
        text + "1\n",                                        // more after it
        "X" + text.substr(1),                                // not its heading
        std::string(text).replace(firstHash + 3, 1, "g"),     // not hexadecimal
        std::string(text).replace(text.rfind(' ') + 1, 5, "99999"),  // a link past any record
    };
    for (const std::string& t : damaged) EXPECT_EQ(ParseCheckRecord(t), std::nullopt) << t;
}

TEST(RememberedCheck, ARecordThatIsNotOneMeansAWholeCheck) {
    CheckedFamily f;
    kwtest::writeFile(f.record, "KINWARD CHECK 1\nnonsense\n");
    EXPECT_TRUE(tells(f.check(), kNote));
    EXPECT_TRUE(f.check().findings.empty()) << "the record is written anew";
}

}  // namespace
