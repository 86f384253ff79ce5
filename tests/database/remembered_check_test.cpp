// Start-up's check remembered between runs: a clean check is written down
// with a hash of every file's bytes and what each file was, and taken as it
// is only while every byte of every file is the same: a file is taken
// unread only while it is the same file, unchanged since well before the
// check began; any other is hashed.
#include <gtest/gtest.h>

#include <algorithm>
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
    // The moment a check begins. The epoch, before any file was written:
    // every file is racy, hashed at each start.
    std::int64_t clock = 0;

    CheckReport check() { return CheckDataFilesAtStartUp(tree.files, record, clock); }
    bool recorded() const { return std::filesystem::exists(record); }
    CheckRecord kept() const {
        const std::optional<CheckRecord> r = ParseCheckRecord(kwtest::readFile(record));
        if (!r) throw std::runtime_error("no record of a check");
        return *r;
    }
    void keep(const CheckRecord& r) const { kwtest::writeFile(record, CheckRecordText(r)); }
    // True when the temporary folder's file system keeps a real change time
    // for every file, so that a start may take a file unread.
    bool timesKept() const {
        for (std::size_t f = 0; f < kDataFiles; ++f)
            if (!tree.files.file(static_cast<DataFile>(f)).identity().changeTimeKept) return false;
        return true;
    }
    // The latest change time of the five files.
    std::int64_t newest() const {
        std::int64_t latest = 0;
        for (std::size_t f = 0; f < kDataFiles; ++f)
            latest = std::max(latest, tree.files.file(static_cast<DataFile>(f)).identity().changedNs);
        return latest;
    }
};

constexpr std::int64_t kSecondNs = 1'000'000'000;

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

constexpr std::string_view kNoTimesKept =
    "the temporary folder's file system keeps no real change time: every file there is read at every start";

// Tom's parents made marriage 7, which is not there, by one byte written in
// place: the same file, the same length. The kernel stamps change times from
// a clock that moves in steps of some milliseconds; the byte is written again
// until the persons file's change time is no longer `beforeNs`, as a write
// made later would find it. The persons file as it is then.
FileIdentity MisdirectTomsParents(FamilyTree& tree, std::int64_t beforeNs) {
    const std::string from(RecordRef::to(1).text());
    const std::string to(RecordRef::to(7).text());
    std::size_t differs = 0;
    while (from[differs] == to[differs]) ++differs;
    EXPECT_EQ(from.substr(differs + 1), to.substr(differs + 1)) << "the links differ in one byte";
    RecordFile& persons = tree.files.file(DataFile::Persons);
    const std::uint64_t at = 2 * PersonRecord::kLength + PersonRecord::kParentsOffset + differs;
    FileIdentity now = persons.identity();
    for (int write = 0; write < 1'000'000 && now.changedNs == beforeNs; ++write) {
        must(persons.write(at, to.substr(differs, 1)));
        now = persons.identity();
    }
    return now;
}

// One byte written in place after a clean check, at a start an hour after
// the files' last change: the persons file's change time has moved, so it
// is hashed, and the damage is told exactly as a whole check tells it.
TEST(RememberedCheck, OneByteWrittenInPlaceIsToldAtTheNextStart) {
    CheckedFamily f;
    f.clock = f.newest() + 3600 * kSecondNs;
    ASSERT_TRUE(tells(f.check(), kNote));
    const KeptFile kept = f.kept().files[static_cast<std::size_t>(DataFile::Persons)];
    const FileIdentity now = MisdirectTomsParents(f.tree, kept.changedNs);
    ASSERT_EQ(now.inode, kept.inode);
    ASSERT_EQ(now.size, kept.length);
    ASSERT_NE(now.changedNs, kept.changedNs);

    const CheckReport whole = CheckDataFiles(f.tree.files);
    ASSERT_TRUE(whole.damaged());
    const CheckReport next = f.check();
    EXPECT_EQ(Texts(next), Texts(whole));
    EXPECT_TRUE(next.damaged());
    EXPECT_EQ(next.highestLinked, whole.highestLinked);
}

// Another program writes while the whole check reads the files: the bytes
// hashed may not be the ones checked, so the check is not written down, and
// the next start checks the files whole and tells the damage.
TEST(RememberedCheck, AChangeMadeWhileTheCheckRunsIsNotWrittenDown) {
    CheckedFamily f;
    const std::int64_t before = f.tree.files.file(DataFile::Persons).identity().changedNs;
    const auto checkedThenChanged = [&](const DataFileSet& files) {
        const CheckReport report = CheckDataFiles(files);
        MisdirectTomsParents(f.tree, before);
        return report;
    };
    const CheckReport during = CheckDataFilesAtStartUp(f.tree.files, f.record, f.clock, checkedThenChanged);
    ASSERT_TRUE(tells(during, kNote));
    ASSERT_FALSE(during.damaged()) << "the check read the files before the change";
    EXPECT_FALSE(f.recorded());

    const CheckReport whole = CheckDataFiles(f.tree.files);
    ASSERT_TRUE(whole.damaged());
    const CheckReport next = f.check();
    EXPECT_EQ(Texts(next), Texts(whole));
    EXPECT_TRUE(next.damaged());
}

// A start that finds every byte as it was writes the record again only when
// that spares a later start a read: a file racy at the last check is not now.
// Files that stay racy (as every file does on a file system whose change
// times are not kept) leave the record as it was.
TEST(RememberedCheck, TheRecordIsWrittenAgainOnlyWhenItSparesALaterStartARead) {
    struct Case {
        const char* what;
        bool fromEpoch;         // the clocks count from the epoch, not from the files' last change
        std::int64_t first;     // the clock at the whole check
        std::int64_t second;    // the clock at the start after it
        bool sparesWhereTimesKept;
    };
    const Case cases[] = {
        {"racy at both starts: a clock before the files were written", true, 0, kSecondNs, false},
        {"racy then and still racy", false, kSecondNs, kSecondNs + kSecondNs / 2, false},
        {"racy then, well past the margin now", false, kSecondNs, 3600 * kSecondNs, true},
        {"the clock set back: every file read, and written down at the new time", false, 3600 * kSecondNs,
         1800 * kSecondNs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedFamily f;
        const std::int64_t base = c.fromEpoch ? 0 : f.newest();
        f.clock = base + c.first;
        ASSERT_TRUE(tells(f.check(), kNote));
        f.clock = base + c.second;
        EXPECT_TRUE(f.check().findings.empty()) << "taken from the record";
        const bool rewritten = c.sparesWhereTimesKept && f.timesKept();
        EXPECT_EQ(f.kept().checkBeganNs, base + (rewritten ? c.second : c.first));
    }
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
    record.checkBeganNs = 1'765'000'000'123'456'789;
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        KeptFile& file = record.files[f];
        file.length = 1000 * f + 7;
        file.hash = {0xFEDCBA9876543210ull + f, 0x0123456789ABCDEFull * (f + 1)};
        file.device = 2049;
        file.inode = 9'000'000'000ull + f;
        file.changedNs = f == 4 ? -5 : 1'764'999'999'000'000'000 + static_cast<std::int64_t>(f);
    }
    record.highestLinked = {18020, 9000, 0, RecordRef::kMax};
    const std::string text = CheckRecordText(record);
    EXPECT_EQ(ParseCheckRecord(text), record);
    const std::size_t firstFile = text.find('\n', text.find('\n') + 1) + 1;
    const std::size_t firstHash = text.find(' ', firstFile) + 1;
    const std::size_t firstFileEnd = text.find('\n', firstFile);

    const std::string damaged[] = {
        "",
        text.substr(0, text.size() - 1),                    // the last line cut
        text.substr(0, text.size() / 2),                    // half of it
        text + "1\n",                                        // more after it
        "X" + text.substr(1),                                // not its heading
        std::string(text).replace(firstHash + 3, 1, "g"),     // not hexadecimal
        std::string(text).replace(text.rfind(' ') + 1, 5, "99999"),  // a link past any record
        std::string(text).erase(text.rfind(' ', firstFileEnd), firstFileEnd - text.rfind(' ', firstFileEnd)),  // a file's change time left out
        std::string(text).replace(0, text.find('\n') + 1, "KINWARD CHECK 1\n"),  // an older build's record
    };
    for (const std::string& t : damaged) EXPECT_EQ(ParseCheckRecord(t), std::nullopt) << t;
}

TEST(RememberedCheck, ARecordThatIsNotOneMeansAWholeCheck) {
    CheckedFamily f;
    kwtest::writeFile(f.record, "KINWARD CHECK 2\nnonsense\n");
    EXPECT_TRUE(tells(f.check(), kNote));
    EXPECT_TRUE(f.check().findings.empty()) << "the record is written anew";
}

// Whether a file may be taken unread: only the same file (device, inode)
// with the same length and change time, that change time safely before the
// check began, on a file system that keeps a real change time, while the
// host's clock has not gone back past the check's beginning.
TEST(RememberedCheck, AFileIsTakenUnreadOnlyWhenItIsSurelyTheOneChecked) {
    const std::int64_t began = 1'765'000'000 * kSecondNs;
    const std::int64_t later = began + 3600 * kSecondNs;
    const KeptFile kept{4096, {1, 2}, 2049, 77, began - 10 * kSecondNs};
    const FileIdentity same{2049, 77, 4096, began - 10 * kSecondNs, true};
    struct Case {
        const char* what;
        FileIdentity now;
        std::int64_t checkBegan;
        std::int64_t clock;
        bool unread;
    };
    const auto with = [&](auto change) {
        FileIdentity id = same;
        change(id);
        return id;
    };
    const Case cases[] = {
        {"the same file, changed well before", same, began, later, true},
        {"the same file, the clock where the check began", same, began, began, true},
        {"the clock set back past the check's beginning", same, began, began - 1, false},
        {"the clock set back before the file's change", same, began, kept.changedNs - kSecondNs, false},
        {"changed just past the margin before", same, kept.changedNs + kRacyMarginNs + 1, later, true},
        {"changed within the margin before the check (racy)", same, kept.changedNs + kRacyMarginNs, later, false},
        {"changed after the check began (racy)", same, kept.changedNs - kSecondNs, later, false},
        {"another file in its place", with([](FileIdentity& id) { id.inode = 78; }), began, later, false},
        {"another disk", with([](FileIdentity& id) { id.device = 2050; }), began, later, false},
        {"another length", with([](FileIdentity& id) { id.size = 4095; }), began, later, false},
        {"changed since", with([](FileIdentity& id) { id.changedNs += 1; }), began, later, false},
        {"a file system whose change times are not kept", with([](FileIdentity& id) { id.changeTimeKept = false; }),
         began, later, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnchangedSinceCheck(kept, c.now, c.checkBegan, c.clock), c.unread) << c.what;
}

// A record that says what each file was but holds wrong hashes shows which
// files a start reads: one taken on its identity is not read, so the wrong
// hash goes unnoticed; one that is racy, or another file, is hashed, and the
// wrong hash makes the whole check run. True when the start `afterNewest`
// past the files' last change, with the persons file's entry altered, reads.
bool StartReads(std::int64_t afterNewest, void (*alter)(KeptFile& persons)) {
    CheckedFamily f;
    f.clock = f.newest() + afterNewest;
    EXPECT_TRUE(tells(f.check(), kNote));
    CheckRecord forged = f.kept();
    EXPECT_EQ(forged.checkBeganNs, f.clock);
    for (KeptFile& file : forged.files) file.hash[0] ^= 1;
    alter(forged.files[0]);
    f.keep(forged);
    return tells(f.check(), kNote);
}

TEST(RememberedCheck, FilesUnchangedSinceWellBeforeTheCheckAreNotRead) {
    if (!CheckedFamily().timesKept()) GTEST_SKIP() << kNoTimesKept;
    EXPECT_FALSE(StartReads(3600 * kSecondNs, [](KeptFile&) {}));
}

TEST(RememberedCheck, FilesNotSurelyUnchangedAreRead) {
    struct Case {
        const char* what;
        std::int64_t afterNewest;  // the check began this long after the files' last change
        void (*alter)(KeptFile& persons);
    };
    const Case cases[] = {
        {"files changed just before the check: racy", kSecondNs, [](KeptFile&) {}},
        {"the persons file is another file now", 3600 * kSecondNs, [](KeptFile& p) { p.inode += 1; }},
        {"the persons file's change time differs", 3600 * kSecondNs, [](KeptFile& p) { p.changedNs -= 1; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(StartReads(c.afterNewest, c.alter)) << c.what;
}

// A file put in another's place (a new inode) is hashed: with the very
// bytes it is taken, and written down as the file it is now; with other
// bytes of the same length its damage is told as a whole check tells it.
TEST(RememberedCheck, AFileReplacedByAnotherIsTakenOnlyWhenItsBytesAreTheSame) {
    struct Case {
        const char* what;
        DataFile file;
        std::string (*bytes)(const std::string& old);
        bool sameBytes;
    };
    const Case cases[] = {
        {"the persons file copied back in its place", DataFile::Persons, [](const std::string& old) { return old; },
         true},
        {"the marriages file replaced by other bytes", DataFile::Marriages,
         [](const std::string& old) { return std::string(old.size(), 'X'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedFamily f;
        f.clock = f.newest() + 3600 * kSecondNs;
        ASSERT_TRUE(tells(f.check(), kNote));
        const std::size_t index = static_cast<std::size_t>(c.file);
        const std::uint64_t oldInode = f.kept().files[index].inode;
        const std::string path = f.tree.dir() + "/" + std::string(DataFileName(c.file));
        const std::string bytes = c.bytes(kwtest::readFile(path));
        kwtest::writeFile(path + ".new", bytes);
        std::filesystem::rename(path + ".new", path);
        must(f.tree.files.file(c.file).open(path));
        const FileIdentity now = f.tree.files.file(c.file).identity();
        ASSERT_NE(now.inode, oldInode);
        ASSERT_EQ(now.size, f.kept().files[index].length);

        const CheckReport whole = CheckDataFiles(f.tree.files);
        ASSERT_EQ(whole.damaged(), !c.sameBytes);
        const CheckReport next = f.check();
        if (!c.sameBytes) {
            EXPECT_EQ(Texts(next), Texts(whole));
            EXPECT_TRUE(next.damaged());
        } else {
            EXPECT_TRUE(next.findings.empty()) << "the same bytes are taken from the record";
            // Where change times are kept, written down as the file there now,
            // which the next start takes unread; elsewhere it is read anyway.
            EXPECT_EQ(f.kept().files[index].inode, f.timesKept() ? now.inode : oldInode);
        }
    }
}

}  // namespace
