/*
 * Checks the GEDCOM import and export against real data directories. Round trips of the sample
 * family and of a family with every field filled compare records and bytes. An import into an
 * existing directory must only append, and a failure must leave every file as it was: the person
 * limit, damaged files, a lock held by another program, or a GEDCOM file changed mid-import. A
 * forked child stopped at each commit point checks that the next lock holder sees the old files or
 * the new ones whole. Snapshot, See and SeeMarriage turn directories and records into values that
 * can be compared.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/database/alpha_index.h"
#include "common/names_dates/names.h"
#include "gedcom/gedcom_rig.h"
#include "kinward/sample_family.h"
#include "platform/data_lock.h"
#include "platform/record_file.h"
#include "support/family_tree_fixture.h"

using namespace kw;
using kwtest::DataFiles;
using kwtest::ExportDir;
using kwtest::ImportText;
using kwtest::kDataFileNames;
using kwtest::readFile;
using kwtest::TempDir;

namespace {

// The bytes of every file of a directory, and its subdirectories by name;
// the programs' lock file is not data and is left out.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    // A map keyed by entry name, so two snapshots compare equal only when they hold the same names
    // with the same bytes. Directories compare by name alone.
    std::map<std::string, std::string> files;
    for (const std::string& name : kwtest::directoryEntries(dir.path()))
        if (name != kLockFileName)
            files[name] = std::filesystem::is_directory(dir.file(name)) ? "<directory>" : readFile(dir.file(name));
    return files;
}

// Sample family → GEDCOM → new directory must reproduce all five data files and the message text
// file exactly, and exporting the copy must give the same GEDCOM text again.
TEST(ImportFiles, TheSampleFamilyExportedAndImportedComesBackByteForByte) {
    TempDir original;
    const kw::Status written = WriteSampleFamily(original.str());
    ASSERT_TRUE(written.ok()) << written.reason();
    GedcomLog exportLog;
    const std::string gedcom = ExportDir(original.str(), exportLog);
    EXPECT_EQ(exportLog.total(), 0) << exportLog.render("");

    TempDir copy;
    GedcomLog importLog;
    const ImportOutcome outcome = ImportText(gedcom, copy.str(), importLog);
    ASSERT_TRUE(outcome.ok()) << outcome.status.reason();
    // The *UNKNOWN wife of the last marriage is not in the file; the import
    // adds her again under her number.
    EXPECT_EQ(gedcom.find("*UNKNOWN"), std::string::npos);
    // The only log entry expected is the one for re-adding the *UNKNOWN placeholder. Any other
    // entry means the import changed or dropped something.
    EXPECT_EQ(importLog.total(), 1) << importLog.render("");
    EXPECT_TRUE(kwtest::Logged(importLog, 0, LogKind::Added, "@F7@ has no wife: *UNKNOWN (person 21) added"));
    for (std::string_view name : kDataFileNames)
        EXPECT_EQ(readFile(copy.file(std::string(name))), readFile(original.file(std::string(name)))) << name;
    // The sample's message text file must be written back under the same name and with the same
    // bytes.
    EXPECT_EQ(readFile(copy.file("WALTER.TXT")), readFile(original.file("WALTER.TXT")));

    GedcomLog again;
    EXPECT_EQ(ExportDir(copy.str(), again), gedcom);
}

// Person and marriage as a user sees them, through the record layer: the
// places as their text, the message lines as their text, links as numbers.
struct SeenPerson {
    // Fields are strings so that padding and blanks are compared exactly. reserved joins the three
    // reserved byte fields of the record.
    std::string name, sex, ref, occupation, adopted, secondAdopted, reserved;
    std::array<std::string, PersonRecord::kEvents> dates, places;
    std::array<std::string, PersonRecord::kMessageSlots> lines;
    // Whether each slot links to a record at all, kept apart from its text, since a blank line or
    // place can still have a record.
    std::array<bool, PersonRecord::kMessageSlots> lineRecords{};
    std::array<bool, PersonRecord::kEvents> placeRecords{};
    int parents = 0, secondParents = 0;
    std::vector<int> spouses;
    friend bool operator==(const SeenPerson&, const SeenPerson&) = default;
};

// Resolves each event place and message slot through the data files so that two directories with
// different record numbers behind them can still compare equal.
SeenPerson See(const DataFileSet& files, int n) {
    const PersonRecord r = files.readPerson(n);
    SeenPerson s;
    s.name = r.name;
    s.sex = std::string(1, r.sex);
    s.ref = r.reference;
    s.occupation = r.occupation;
    s.adopted = std::string(1, r.adopted);
    s.secondAdopted = std::string(1, r.secondAdopted);
    // 12 + 6 + 2 bytes: the round-trip test expects 20 blanks here after an import.
    s.reserved = r.reservedText + r.reserved215 + r.reserved225;
    for (std::size_t e = 0; e < PersonRecord::kEvents; ++e) {
        const EventPlace p = files.readEventPlace(r.events[e].place);
        s.dates[e] = r.events[e].date;
        // Place and check field are joined with "|" so that a change to either field shows up.
        s.places[e] = p.place + "|" + p.check;
        s.placeRecords[e] = !r.events[e].place.none();
    }
    for (std::size_t i = 0; i < PersonRecord::kMessageSlots; ++i) {
        s.lineRecords[i] = !r.messages[i].none();
        // A slot without a record reads as 78 blanks, the same as a blank line with a record.
        // lineRecords tells the two apart.
        s.lines[i] = s.lineRecords[i] ? files.readMessage(r.messages[i].value()).text : std::string(78, ' ');
    }
    s.parents = r.parents.value();
    s.secondParents = r.secondParents.value();
    for (const RecordRef& slot : r.spouses) s.spouses.push_back(slot.value());
    return s;
}

struct SeenMarriage {
    int husband = 0, wife = 0;
    std::array<std::string, MarriageRecord::kEvents> dates, places;
    std::vector<int> children;
    std::string reserved;
    friend bool operator==(const SeenMarriage&, const SeenMarriage&) = default;
};

// As See does for persons, but with children kept as slot-by-slot numbers (0 for empty), so that
// gaps in the slots show up.
SeenMarriage SeeMarriage(const DataFileSet& files, int m) {
    const MarriageRecord r = files.readMarriage(m);
    SeenMarriage s;
    s.husband = r.husband.value();
    s.wife = r.wife.value();
    for (std::size_t e = 0; e < MarriageRecord::kEvents; ++e) {
        const EventPlace p = files.readEventPlace(r.events[e].place);
        s.dates[e] = r.events[e].date;
        s.places[e] = p.place + "|" + p.check;
    }
    for (const RecordRef& c : r.children) s.children.push_back(c.value());
    s.reserved = r.reserved43 + r.reserved45;
    return s;
}

// A family with every field GEDCOM carries filled, and the few it cannot
// carry set to something an import would not write.
void WriteRichFamily(const std::string& dir) {
    // Builds the family with the record layer directly, not through an import, so that the files
    // hold shapes an import would never write.
    HeadlessHost host;
    DosPaths paths(host, dir);
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, ""));
    files.setNext(files.nextNumbers());
    AlphaIndex index;
    // The index starts with no persons. Each saved person's key is put into it in the person
    // lambda.
    index.load(files.alphaFile(), 0);
    auto place = [](std::string_view p, std::string_view check = "") {
        return EventPlace{FitField(p, 40), FitField(check, 5)};
    };
    // Saves a new person (number 0 means a new one) with its five event places and dates and puts
    // its name key in the index. Persons are numbered in call order: carl 1, anna 2, kid 3, Nobody
    // 4, grandpa 5, grandma 6, foster 7, fosterWife 8.
    auto person = [&](std::string_view name, char sex, std::array<EventPlace, PersonRecord::kEvents> places,
                      std::array<std::string_view, PersonRecord::kEvents> dates) {
        PersonRecord r;
        r.name = FitField(name, 40);
        r.sex = sex;
        for (std::size_t e = 0; e < PersonRecord::kEvents; ++e) {
            r.events[e].date = FitField(dates[e], 15);
            // An empty place becomes a blank-padded place of 40 and 5 bytes, the form savePerson
            // is given for every event.
            if (places[e].place.empty()) places[e] = place("");
        }
        const FileResult saved = files.savePerson(0, r, places);
        EXPECT_TRUE(saved.ok());
        EXPECT_TRUE(index.put(saved.number, NameKey(r.name), files.alphaFile()).ok());
        return saved.number;
    };
    // Carl fills every event: dates in several forms, including one that is not a date, and places
    // with and without check fields. One event has a check field but no place.
    const int carl = person("Carl Friedrich Weber", 'M',
                            {place("Hamburg", "birth"), place("St. Jacobi"), place(""), place("", "   ok"), place("Kiel")},
                            {" 3-Jun-1845", "ABT 1845", "BEF 1900", "", "in the war"});
    const int anna = person("Anna van der Berg", 'F', {}, {"5/9/1868", "", "", "", ""});
    const int kid = person("Fritz Weber Jr.", 'M', {}, {"", "", "", "", ""});
    person("Nobody", ' ', {}, {"", "", "", "", ""});
    const int grandpa = person("Old Weber", 'M', {}, {"", "", "", "", ""});
    const int grandma = person("*UNKNOWN", 'F', {}, {"", "", "", "", ""});
    const int foster = person("Foster Dad", 'M', {}, {"", "", "", "", ""});
    const int fosterWife = person("Foster Mum", 'F', {}, {"", "", "", "", ""});

    // Links both ways by hand: each child in the given slot points back through parents, and each
    // spouse gets the marriage in his first empty spouse slot. This relies on the spouse having
    // one free.
    auto marry = [&](int h, int w, std::vector<std::pair<std::size_t, int>> kids, EventPlace married,
                     std::string_view date, EventPlace other = {}, std::string_view otherDate = "") {
        const int m = files.next().marriage;
        MarriageRecord rec;
        rec.number = NumberText(m);
        rec.husband = RecordRef::to(h);
        rec.wife = RecordRef::to(w);
        rec.events[MarriageRecord::Married].date = FitField(date, 15);
        rec.events[MarriageRecord::Other].date = FitField(otherDate, 15);
        for (const auto& [slot, c] : kids) {
            rec.children[slot] = RecordRef::to(c);
            PersonRecord p = files.readPerson(c);
            p.parents = RecordRef::to(m);
            EXPECT_TRUE(files.writePerson(c, p));
        }
        for (int s : {h, w}) {
            PersonRecord p = files.readPerson(s);
            *std::find(p.spouses.begin(), p.spouses.end(), RecordRef()) = RecordRef::to(m);
            EXPECT_TRUE(files.writePerson(s, p));
        }
        if (other.place.empty()) other = place("");
        EXPECT_TRUE(files.saveMarriage(0, rec, {married, other}).ok());
        return m;
    };
    // The child sits in slot 2 with slots 0 and 1 empty. An import packs children from slot 0, as
    // the round-trip test accounts for.
    marry(carl, anna, {{2, kid}}, place("Luebeck", "*NOT "), "1870", place("Kiel"), "1890");
    marry(grandpa, grandma, {{0, carl}}, place(""), "");
    // The marriage without children is kept in fostering. It becomes Carl's second parents below,
    // which GEDCOM can only write as a second FAMC.
    const int fostering = marry(foster, fosterWife, {}, place("", "*not"), "");
    marry(foster, anna, {}, place("Paris"), "02-Nov-1911");

    // Fields GEDCOM has no place for.
    PersonRecord c = files.readPerson(carl);
    c.reservedText = "RESERVED1234";
    c.reserved215 = "ABCDEF";
    c.reserved225 = "ZZ";
    c.secondParents = RecordRef::to(fostering);
    c.secondAdopted = 'A';
    c.adopted = 'A';
    std::array<std::string, PersonRecord::kMessageSlots> lines;
    lines.fill(std::string(78, ' '));
    lines[0] = FitField("*Marked line", 78);
    lines[1] = FitField("soon blank", 78);
    lines[3] = FitField("  indented, after an empty slot", 78);
    EXPECT_TRUE(files.saveMessageLines(c, lines).ok());
    lines[1] = std::string(78, ' ');  // blanked later: its record stays
    EXPECT_TRUE(files.saveMessageLines(c, lines).ok());
    // A place typed and blanked again keeps its record.
    EXPECT_TRUE(files.saveEventPlace(c.events[PersonRecord::Died].place, place("Temp"), c.number, 3).ok());
    EXPECT_TRUE(files.saveEventPlace(c.events[PersonRecord::Died].place, place(""), c.number, 3).ok());
    EXPECT_TRUE(files.writePerson(carl, c));
    // Marriage 1 gets reserved bytes that GEDCOM does not carry, so the round-trip test must blank
    // them in its expectation.
    MarriageRecord first = files.readMarriage(1);
    first.reserved43 = "R1";
    EXPECT_TRUE(files.writeMarriage(1, first));
    EXPECT_TRUE(files.flush());
}

// Custom event labels decide the GEDCOM tags: the Other label "Shipped:" goes out as TYPE Shipped.
// Every difference after the round trip must be one of the listed kinds GEDCOM cannot carry.
TEST(ImportFiles, WhatGedcomCannotCarryIsTheOnlyDifferenceAfterARoundTrip) {
    Options options;
    options.setText(TextSetting::BaptizedLabel, "Christen:");
    options.setText(TextSetting::OtherLabel, "Shipped:");
    options.setText(TextSetting::MarriageOtherLabel, "Divorced:");
    TempDir original;
    WriteRichFamily(original.str());
    GedcomLog exportLog;
    const std::string gedcom = ExportDir(original.str(), exportLog, options);
    // Carl's second event is written as a christening with its date and place.
    EXPECT_NE(gedcom.find("1 CHR\n2 DATE ABT 1845\n2 PLAC St. Jacobi"), std::string::npos) << gedcom;
    // A date that is not a date goes out in parentheses.
    EXPECT_NE(gedcom.find("1 EVEN\n2 TYPE Shipped\n2 DATE (in the war)\n2 PLAC Kiel"), std::string::npos);
    // The check field "*NOT " of marriage 1 makes its married event an EVEN of type Not married.
    // Its Other date under the label "Divorced:" goes out as DIV.
    EXPECT_NE(gedcom.find("1 EVEN\n2 TYPE Not married\n2 DATE 1870\n2 PLAC Luebeck\n1 DIV\n2 DATE 1890"), std::string::npos);
    // The lower-case "*not" of marriage 3, which has no place or date, also makes an EVEN of type
    // Not married, and its exact text is kept in _CHK.
    EXPECT_NE(gedcom.find("1 EVEN\n2 TYPE Not married\n2 _CHK *not\n"), std::string::npos);
    // A burial with only a check field still goes out, carrying the check text with its leading
    // blanks.
    EXPECT_NE(gedcom.find("1 BURI\n2 _CHK    ok\n"), std::string::npos);
    // Grandma, the *UNKNOWN wife of marriage 2, is no person of the file; the
    // import gives her number 6 again.
    EXPECT_EQ(gedcom.find("0 @I6@ INDI"), std::string::npos);
    // Marriage 2 has a husband and a child but no WIFE line.
    EXPECT_NE(gedcom.find("0 @F2@ FAM\n1 HUSB @I5@\n1 CHIL @I1@\n"), std::string::npos);

    TempDir copy;
    GedcomLog importLog;
    ASSERT_TRUE(ImportText(gedcom, copy.str(), importLog, options).ok());
    const DataFiles before(original.str());
    const DataFiles after(copy.str());
    ASSERT_EQ(after.persons(), before.persons());
    ASSERT_EQ(after.marriages(), before.marriages());
    after.expectSoundLinks();

    // Every person is compared field by field, with expectations relaxed only for the kinds of
    // data GEDCOM cannot carry.
    for (int n = 1; n <= before.persons(); ++n) {
        SeenPerson expected = See(before.files, n);
        const SeenPerson got = See(after.files, n);
        // What GEDCOM cannot carry, stated once here: the reserved bytes, the
        // second parents, a blank sex (it comes back "?"), a message line
        // blanked after it was typed (its record), and a place record left
        // with neither place nor check field.
        expected.reserved = std::string(20, ' ');
        expected.secondParents = 0;
        expected.secondAdopted = " ";
        if (expected.sex == " ") expected.sex = "?";
        for (std::size_t i = 0; i < expected.lines.size(); ++i)
            expected.lineRecords[i] = expected.lineRecords[i] && !IsBlank(expected.lines[i]);
        for (std::size_t e = 0; e < expected.places.size(); ++e)
            expected.placeRecords[e] = expected.placeRecords[e] && expected.places[e] != std::string(40, ' ') + "|     ";
        EXPECT_EQ(got, expected) << "person " << n;
    }
    for (int m = 1; m <= before.marriages(); ++m) {
        SeenMarriage expected = SeeMarriage(before.files, m);
        // Children are packed into the first slots; the reserved bytes go.
        std::erase(expected.children, 0);
        expected.children.resize(MarriageRecord::kChildSlots, 0);
        expected.reserved = "    ";
        EXPECT_EQ(SeeMarriage(after.files, m), expected) << "marriage " << m;
    }
    // The second FAMC of the second parents is logged, not lost silently.
    EXPECT_TRUE(kwtest::Logged(importLog, 0, LogKind::Dropped, "a person has one parents' family"));

    // Exported again, the file lacks only the second parents.
    std::string withoutSecondParents = gedcom;
    const std::string secondParents = "1 FAMC @F3@\n2 PEDI adopted\n";
    // The copy has no second parents, so its export must equal the first export minus exactly
    // those two lines. find assumes they are present, as the export of Carl's second parents
    // writes them.
    withoutSecondParents.erase(withoutSecondParents.find(secondParents), secondParents.size());
    GedcomLog again;
    EXPECT_EQ(ExportDir(copy.str(), again, options), withoutSecondParents);
}

// The sample holds 21 persons and 7 marriages, so the two new persons become 22 and 23 and the new
// marriage 8. Every old file must grow and keep its old bytes as an exact prefix.
TEST(ImportFiles, AnImportAddsAfterThePersonsThereAndChangesNoByteOfThem) {
    TempDir dir;
    const kw::Status written = WriteSampleFamily(dir.str());
    ASSERT_TRUE(written.ok()) << written.reason();
    std::map<std::string, std::string> before;
    for (std::string_view name : kDataFileNames) before[std::string(name)] = readFile(dir.file(std::string(name)));

    GedcomLog log;
    const ImportOutcome o = ImportText(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Eve /New/\n1 SEX F\n1 BIRT\n2 PLAC Here\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Adam /New/\n1 SEX M\n1 NOTE hello\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 PLAC There\n0 TRLR\n",
        dir.str(), log);
    ASSERT_TRUE(o.ok()) << o.status.reason();
    EXPECT_EQ(o.firstPerson, 22);
    EXPECT_EQ(o.firstMarriage, 8);
    // A file that shrank or changed an old byte fails here, even if the records read back sound.
    for (const auto& [name, bytes] : before) {
        const std::string now = readFile(dir.file(name));
        ASSERT_GT(now.size(), bytes.size()) << name;
        EXPECT_EQ(now.substr(0, bytes.size()), bytes) << name;
    }
    const DataFiles files(dir.str());
    EXPECT_EQ(files.persons(), 23);
    files.expectSoundLinks();
    const PersonRecord adam = files.files.readPerson(23);
    // Record numbers are text padded to five bytes, and message records carry their owner's number
    // in the same form.
    EXPECT_EQ(adam.number, "23   ");
    EXPECT_EQ(files.files.readMessage(adam.messages[0].value()).owner, "23   ");
    EXPECT_EQ(files.files.readEventPlace(files.files.readPerson(22).events[0].place).place, FitField("Here", 40));
    // The marriage's place record names its event slot; the test expects this exact value.
    EXPECT_EQ(files.files.readLocation(files.files.readMarriage(8).events[0].place.value()).eventSlot, '6');
    // The index finds the new persons by name.
    AlphaIndex index;
    index.load(files.files.alphaFile(), 23);
    // The index was loaded with all 23 persons, so an exact name search must find Adam under the
    // new number.
    EXPECT_EQ(FindByName(index, SearchKey("Adam New"), 1).firstMatch, 23);
}

// A person file of n blank persons with their keys, written in one piece.
void WritePersons(const TempDir& dir, int n) {
    // Writes the files directly, with no marriages and no other files. Each person's key goes into
    // the alpha file in number order, one key per person.
    std::string persons, keys;
    for (int i = 1; i <= n; ++i) {
        PersonRecord p;
        p.number = NumberText(i);
        p.name = FitField("Person " + std::to_string(i), 40);
        p.sex = '?';
        persons += p.toBytes();
        keys += NameKey(p.name);
    }
    kwtest::writeFile(dir.file(std::string(kPersonFileName)), persons);
    kwtest::writeFile(dir.file(std::string(kAlphaFileName)), keys);
}

std::string PersonsGedcom(int n) {
    std::string g = "0 HEAD\n";
    // Each person gets a distinct given name and the surname Q, so "P20 Q" matches only the
    // twentieth person.
    for (int i = 1; i <= n; ++i) g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Q/\n";
    return g + "0 TRLR\n";
}

// An import killed at each point of putting its files in place: once the
// next program has taken the lock (as every program does before it reads),
// the data directory holds the old files whole or the new files whole, and
// after the next writer no work of the import is left.
TEST(ImportFiles, AKillAtAnyPointOfTheCommitLeavesTheOldFilesOrTheNew) {
    // The nine CONT lines make a note long enough to go to a text file, which adds one more file
    // to the commit.
    std::string note = "1 NOTE A long note\n";
    for (int i = 0; i < 9; ++i) note += "2 CONT line " + std::to_string(i) + "\n";
    const std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Eve /New/\n1 SEX F\n1 BIRT\n2 PLAC Here\n" + note +
                               "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Adam /New/\n1 FAMS @F1@\n"
                               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n0 @I3@ INDI\n1 NAME Cain /New/\n"
                               "1 FAMC @F1@\n0 TRLR\n";
    TempDir source;
    kwtest::writeFile(source.file("in.ged"), gedcom);
    // A lambda that throws, since ASSERT cannot be used in a lambda that returns a value.
    const auto sample = [](const TempDir& dir) {
        if (const kw::Status written = WriteSampleFamily(dir.str()); !written) throw std::runtime_error(written.reason());
    };
    // Runs a full import of the same GEDCOM file. stop is called with each commit point, so a test
    // can end the process there.
    const auto import = [&](const TempDir& dir, std::function<void(int)> stop) {
        ImportRequest request;
        request.gedcomPath = source.file("in.ged");
        request.dataDir = dir.str();
        const Options options;
        request.options = options;
        request.dates = MakeDateSettings(options.dateFormat(), options.months());
        request.commitStopPoints = std::move(stop);
        HeadlessHost host;
        GedcomLog log;
        return ImportGedcom(request, host, log).ok();
    };
    TempDir oldDir, newDir;
    sample(oldDir);
    sample(newDir);
    const auto before = Snapshot(oldDir);
    // A run with no stop gives the "after" state that the stopped runs are measured against.
    ASSERT_TRUE(import(newDir, {}));
    const auto after = Snapshot(newDir);
    std::vector<std::string> made;
    for (const auto& [name, bytes] : after)
        if (before.count(name) == 0) made.push_back(name);
    // Only one file is new: the text file for the note. Every other change is to a file that was
    // already there.
    ASSERT_EQ(made.size(), 1u) << "the note's text file is among the files put in place";
    EXPECT_TRUE(made[0].ends_with(".TXT")) << made[0];

    // Exit code of a child that finished the import. 0 means stopped by the hook and 1 means the
    // import failed, which must not happen.
    constexpr int kFinished = 3;
    int point = 0;
    // Each pass stops one point later, until a pass runs to the end without hitting its stop
    // point.
    for (;; ++point) {
        TempDir dir;
        sample(dir);
        // The import runs in a child process so that _exit can end it at the stop point without
        // unwinding, the way a kill would.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool done = import(dir, [point](int at) {
                if (at == point) ::_exit(0);  // as a kill: nothing more runs
            });
            ::_exit(done ? kFinished : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1) << point;
        const bool finished = WEXITSTATUS(status) == kFinished;
        DataLock reader;
        // Taking the read lock is what recovers an interrupted commit. Only after it is taken is
        // the state checked.
        ASSERT_TRUE(reader.acquire(dir.str(), DataLock::Access::Read, "kwreport").taken) << point;
        auto seen = Snapshot(dir);
        // Stage entries may still exist at this point. The check is on the data the reader sees,
        // and the writer check below requires them gone.
        std::erase_if(seen, [](const auto& entry) { return entry.first.starts_with(".kwstage."); });
        EXPECT_TRUE(seen == before || seen == after) << "stopped at " << point;
        // A stop at point 0, before the commit record, must leave the old files. Once the record
        // exists, any later stop must end with the new ones.
        EXPECT_EQ(seen == after, finished || point > 0) << point;
        reader.release();
        DataLock writer;
        ASSERT_TRUE(writer.acquire(dir.str(), DataLock::Access::Write, "kinward").taken) << point;
        // After a writer has taken the lock, no stage entry or half-moved file is left: the
        // directory equals what the reader saw, with stage entries already removed.
        EXPECT_EQ(Snapshot(dir), seen) << "work left after a stop at " << point;
        if (finished) break;
    }
    // Before the commit record, before each of the six moves, after the last.
    EXPECT_EQ(point, 8);
}

// The directory starts 20 persons short of kMaxPersons, so 20 more fit and 21 do not. Each failing
// case must leave the files unchanged and log no additions.
TEST(ImportFiles, AnImportPastThePersonLimitChangesNothing) {
    TempDir dir;
    WritePersons(dir, kMaxPersons - 20);
    const auto before = Snapshot(dir);
    struct Case {
        std::string gedcom;
        std::string reason;
    };
    const auto withFamilies = [](int persons, const std::string& families) {
        const std::string g = PersonsGedcom(persons);
        // 7 is the length of "0 TRLR\n". The family records go in before the trailer.
        return g.substr(0, g.size() - 7) + families + "0 TRLR\n";
    };
    // Whether the persons alone pass the limit (found before the file is
    // read further) or only with the placeholders (found by the plan), the
    // words are the same.
    const std::vector<Case> cases = {
        {PersonsGedcom(21),
         "would pass the limit of 18,020 persons: the data files hold 18,000, and the file adds 21 persons"},
        {withFamilies(21, "0 @F1@ FAM\n1 HUSB @I1@\n0 @F2@ FAM\n1 CHIL @I2@\n"),
         "the file adds 21 persons and 3 *UNKNOWN placeholders for missing spouses"},
        // Twenty persons fit, but the *UNKNOWN wife their family needs does not.
        {withFamilies(20, "0 @F1@ FAM\n1 HUSB @I1@\n"),
         "the data files hold 18,000, and the file adds 20 persons and 1 *UNKNOWN placeholder for a missing spouse"},
    };
    for (const Case& c : cases) {
        GedcomLog log;
        const ImportOutcome o = ImportText(c.gedcom, dir.str(), log);
        EXPECT_FALSE(o.ok());
        EXPECT_NE(o.status.reason().find(c.reason), std::string::npos) << o.status.reason();
        EXPECT_EQ(Snapshot(dir), before);
        // Nothing was added, and the log does not say otherwise.
        EXPECT_EQ(log.count(LogKind::Added), 0) << log.render("");
    }
    // Exactly up to the limit is fine, and person 18,020 is found by name.
    GedcomLog log;
    ASSERT_TRUE(ImportText(PersonsGedcom(20), dir.str(), log).ok());
    const DataFiles files(dir.str());
    EXPECT_EQ(files.persons(), kMaxPersons);
    AlphaIndex index;
    index.load(files.files.alphaFile(), kMaxPersons);
    // The index is loaded with all kMaxPersons keys, so the last person added is reached by name
    // search.
    EXPECT_EQ(FindByName(index, SearchKey("P20 Q"), 1).firstMatch, kMaxPersons);
}

TEST(ImportFiles, DamagedOrUnwritableDataFilesStopTheImportBeforeAnythingChanges) {
    // The 600-byte note goes to a text file, so the last case can take that file's name away.
    const std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 NOTE " + std::string(600, 'n') + "\n0 TRLR\n";
    struct Case {
        std::string name;
        std::function<void(const TempDir&)> damage;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a person file cut inside a record",
         [](const TempDir& d) { kwtest::writeFile(d.file("FAMLFILE.DT4"), std::string(231, ' ')); },
         "the data files are damaged (FAMLFILE.DT4 ends with 1 bytes of an unfinished record"},
        {"a spouse slot naming a marriage that is not there",
         [](const TempDir& d) {
             std::string persons = readFile(d.file("FAMLFILE.DT4"));
             // Overwrites two bytes of person 1 with a reference to marriage 5. The directory
             // holds no marriages, so the link points at nothing.
             persons.replace(173, 2, RecordRef::to(5).text());
             kwtest::writeFile(d.file("FAMLFILE.DT4"), persons);
         },
         "check and repair them with dadodoru before importing"},
        {"a data file that cannot be read",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("LOCATEFL.DT4")); }, "LOCATEFL.DT4"},
        {"a text file name taken by a directory meanwhile",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("KW00002.TXT")); }, ""},
    };
    // Each case starts from one blank person, damages one thing, and expects the same snapshot
    // after the failed import.
    for (const Case& c : cases) {
        TempDir dir;
        WritePersons(dir, 1);
        c.damage(dir);
        const auto before = Snapshot(dir);
        GedcomLog log;
        const ImportOutcome o = ImportText(gedcom, dir.str(), log);
        if (c.reason.empty()) {
            // The name is seen taken and another one is chosen.
            EXPECT_TRUE(o.ok()) << c.name;
            continue;
        }
        EXPECT_FALSE(o.ok()) << c.name;
        EXPECT_NE(o.status.reason().find(c.reason), std::string::npos) << c.name << ": " << o.status.reason();
        EXPECT_EQ(Snapshot(dir), before) << c.name;
    }
}

// While another program holds the write lock, the import must refuse and change nothing. Once that
// lock is released, the same import succeeds.
TEST(ImportFiles, DataAnotherProgramWritesIsLeftAlone) {
    TempDir dir;
    WritePersons(dir, 3);
    DataLock other;
    ASSERT_TRUE(other.acquire(dir.str(), DataLock::Access::Write, "kinward").taken);
    const auto before = Snapshot(dir);
    GedcomLog log;
    const ImportOutcome o = ImportText(PersonsGedcom(2), dir.str(), log);
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.status.reason().find("the data is in use by kinward (process"), std::string::npos) << o.status.reason();
    EXPECT_EQ(Snapshot(dir), before);
    other.release();
    EXPECT_TRUE(ImportText(PersonsGedcom(2), dir.str(), log).ok());
}

// The records are read from the GEDCOM file again while they are written:
// a file changed meanwhile, however, stops the import.
TEST(ImportFiles, AGedcomFileChangedDuringTheImportChangesNothing) {
    // Larger than the blocks the file is read again in, so that records
    // after the change are read from the changed file.
    std::string gedcom = "0 HEAD\n";
    // 3000 persons with 60-byte notes make the file large enough to be re-read in more than one
    // block.
    for (int i = 1; i <= 3000; ++i)
        gedcom += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Q/\n1 NOTE " +
                  std::string(60, 'n') + "\n";
    gedcom += "0 TRLR\n";
    std::string renamed = gedcom;
    // Turns every "/Q/" into "/R/" in place: the pre-increment moves onto the Q, and the next
    // search starts after it. The file keeps its length and only its bytes differ.
    for (std::size_t at = renamed.find("/Q/"); at != std::string::npos; at = renamed.find("/Q/", at)) renamed[++at] = 'R';
    struct Case {
        const char* name;
        std::string changed;
    };
    const std::vector<Case> cases = {
        {"a record added", gedcom + "0 NOTE added\n"},
        {"cut short", gedcom.substr(0, gedcom.size() / 3)},
        {"emptied", ""},
        {"the same length, other bytes", renamed},
        {"the same length, the lines moved", "0 HEAD\n" + std::string(gedcom.size() - 14, '\n') + "0 TRLR\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WritePersons(dir, 3);
        const auto before = Snapshot(dir);
        TempDir source;
        const std::string path = source.file("in.ged");
        kwtest::writeFile(path, gedcom);
        kw::RecordFile probe;
        ASSERT_TRUE(probe.open(path, kw::RecordFile::Mode::ReadOnly));
        // Change detection relies on the file's change time. Where the file system does not keep
        // one, the case cannot be checked.
        if (!probe.identity().changeTimeKept) GTEST_SKIP() << "the file system does not keep change times";
        kw::ImportRequest request;
        request.gedcomPath = path;
        request.dataDir = dir.str();
        request.dates = kw::MakeDateSettings(1, 1);
        int changes = 0;
        // The first progress call replaces the GEDCOM file, after reading has started but before
        // the import has committed.
        request.progress = [&](int, int) {
            if (changes++ == 0) kwtest::writeFile(path, c.changed);
        };
        kw::HeadlessHost host;
        GedcomLog log;
        const ImportOutcome o = kw::ImportGedcom(request, host, log);
        EXPECT_GT(changes, 0) << c.name;
        EXPECT_FALSE(o.ok()) << c.name;
        // Every kind of change, including ones that keep the length, must produce this reason and
        // leave the data files untouched.
        EXPECT_EQ(o.status.reason(), path + " changed while it was imported") << c.name;
        EXPECT_EQ(Snapshot(dir), before) << c.name;
    }
}

// File names in _FILE are reduced to their last part, and a note text starting with "$$" is not
// taken as a file reference.
TEST(ImportFiles, FileNamesFromTheGedcomFileStayInsideTheDataDirectory) {
    TempDir outer;
    std::filesystem::create_directory(outer.file("data"));
    const std::string dataDir = outer.file("data");
    GedcomLog log;
    const ImportOutcome o = ImportText(
        "0 HEAD\n0 @I1@ INDI\n1 NOTE secret\n2 _FILE ../../escape.txt\n1 NOTE other\n2 _FILE /etc/passwd\n"
        "1 NOTE $$../up.txt\n0 TRLR\n",
        dataDir, log);
    ASSERT_TRUE(o.ok()) << o.status.reason();
    // Nothing was written outside the data directory: the outer directory still holds only "data".
    EXPECT_EQ(kwtest::directoryEntries(outer.path()), std::vector<std::string>{"data"});
    EXPECT_EQ(readFile(dataDir + "/ESCAPE.TXT"), "secret\r\n");
    EXPECT_EQ(readFile(dataDir + "/PASSWD.TXT"), "other\r\n");
    const DataFiles files(dataDir);
    const PersonRecord p = files.files.readPerson(1);
    std::vector<std::string> lines;
    for (const RecordRef& slot : p.messages)
        if (!slot.none()) lines.push_back(RightTrimmed(files.files.readMessage(slot.value()).text));
    // The "$$" note is stored as a message line with a leading blank, so it is not read as a file
    // reference. The two _FILE notes become "$$" references to the files written in the data
    // directory.
    EXPECT_EQ(lines, (std::vector<std::string>{" $$../up.txt", "$$ESCAPE.TXT", "$$PASSWD.TXT"}));
}

}  // namespace

namespace {

TEST(ImportFiles, KeysMissingFromTheIndexAreMadeFromTheNamesBeforeTheNewOnes) {
    TempDir dir;
    WritePersons(dir, 5);
    std::string keys = readFile(dir.file("ALPHFILE.DT4"));
    // 30 bytes keep the 10-byte keys of persons 1 to 3 only.
    kwtest::writeFile(dir.file("ALPHFILE.DT4"), keys.substr(0, 30));  // persons 4 and 5 have no key
    GedcomLog log;
    ASSERT_TRUE(ImportText("0 HEAD\n0 @I1@ INDI\n1 NAME New /Person/\n0 TRLR\n", dir.str(), log).ok());
    keys = readFile(dir.file("ALPHFILE.DT4"));
    // Six keys of 10 bytes: persons 4 and 5 get keys made from their names, and the new person 6
    // follows them at offset 50.
    ASSERT_EQ(keys.size(), 60u);
    EXPECT_EQ(keys.substr(30, 10), NameKey(FitField("Person 4", 40)));
    EXPECT_EQ(keys.substr(50, 10), NameKey(FitField("New Person", 40)));
    EXPECT_TRUE(kwtest::Logged(log, 0, LogKind::Adjusted, "2 persons already in the data files had no name key"));
}

// Person 1 gets a spouse slot to marriage 99, marriage 1 gets a child slot to person 50, and
// person 3 gets message slot 7. None of those records exist.
TEST(ImportFiles, ExportLeavesOutAndLogsLinksToRecordsTheFilesDoNotHold) {
    kwtest::FamilyTree tree;
    const int dad = tree.person("Dad Smith", 'M');
    const int mum = tree.person("Mum Smith", 'F');
    const int kid = tree.person("Kid Smith", 'M');
    tree.marry(dad, mum, {kid});
    tree.edit(dad, [](PersonRecord& p) { p.spouses[1] = RecordRef::to(99); });
    tree.editMarriage(1, [](MarriageRecord& m) { m.children[1] = RecordRef::to(50); });
    tree.edit(kid, [](PersonRecord& p) { p.messages[0] = RecordRef::to(7); });
    GedcomLog log;
    const std::string gedcom = ExportDir(tree.dir(), log);
    EXPECT_EQ(gedcom.find("@F99@"), std::string::npos);
    EXPECT_EQ(gedcom.find("@I50@"), std::string::npos);
    EXPECT_TRUE(kwtest::Logged(log, 0, LogKind::Dangling, "person 1: the marriage 99 is not in the data files"));
    EXPECT_TRUE(kwtest::Logged(log, 0, LogKind::Dangling, "marriage 1: the child 50 is not in the data files"));
    EXPECT_TRUE(kwtest::Logged(log, 0, LogKind::Dangling, "person 3: the message line 7 is not in the data files"));
    // Exactly the three bad links are logged; nothing else is.
    EXPECT_EQ(log.total(), 3);
    // What is left reads back sound.
    TempDir copy;
    GedcomLog again;
    ASSERT_TRUE(ImportText(gedcom, copy.str(), again).ok());
    DataFiles(copy.str()).expectSoundLinks();
}

}  // namespace

namespace {

// The export writes what the records say and invents nothing: a name with
// no surname keeps none, an event kept in an Other slot goes out under the
// tag it came in with, and an *UNKNOWN that only stands for a missing
// spouse is no person of the file.
struct ExportCase {
    std::string name;
    std::function<void(kwtest::FamilyTree&)> make;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Sets the marriage's Other event to the given date and a check field with a blank place. The
// export derives the event's tag from the check field.
void OtherEvent(kwtest::FamilyTree& tree, int m, std::string_view date, std::string_view check) {
    tree.editMarriage(m, [&](MarriageRecord& r) {
        r.events[MarriageRecord::Other].date = FitField(date, 15);
        ASSERT_TRUE(tree.files
                        .saveEventPlace(r.events[MarriageRecord::Other].place,
                                        {std::string(40, ' '), FitField(check, 5)}, r.number, 7)
                        .ok());
    });
}

// Husband, wife and, when named, a child, numbered in that order; the marriage.
int Couple(kwtest::FamilyTree& tree, std::string_view husband, std::string_view wife, std::string_view child = {}) {
    const int h = tree.person(husband, 'M');
    const int w = tree.person(wife, 'F');
    if (child.empty()) return tree.marry(h, w);
    return tree.marry(h, w, {tree.person(child, 'M')});
}

// For each case, the needed strings must appear in the export and the forbidden ones must not.
// Reading the export back must give the same persons and marriages, except for reserved bytes.
TEST(ImportFiles, TheExportWritesWhatTheRecordsSayAndNoMore) {
    const std::vector<ExportCase> cases = {
        {"a name marked as having no surname",
         [](kwtest::FamilyTree& t) {
             const int n = t.person("Albert Augustus Charles", 'M');
             // The mark is made from the name itself, so it holds and the name goes out with an
             // empty surname "//".
             t.edit(n, [](PersonRecord& p) { p.reserved215 = NoSurnameMark(p.name); });
         },
         {"1 NAME Albert Augustus Charles //\n"}, {"/Charles/"}},
        {"a mark made for a name typed over since",
         [](kwtest::FamilyTree& t) {
             const int n = t.person("Albert Augustus Smith", 'M');
             // The mark was made for another name, so it no longer holds: the last word is
             // exported as the surname.
             t.edit(n, [](PersonRecord& p) { p.reserved215 = NoSurnameMark(FitField("Albert Augustus Charles", 40)); });
         },
         {"1 NAME Albert Augustus /Smith/\n"}, {"//"}},
        {"a divorce known, nothing more",
         [](kwtest::FamilyTree& t) { OtherEvent(t, Couple(t, "H", "W"), "", "*DIV "); },
         {"1 WIFE @I2@\n1 DIV Y\n"}, {"EVEN", "_CHK"}},
        {"a dated divorce",
         [](kwtest::FamilyTree& t) { OtherEvent(t, Couple(t, "H", "W"), "1980", "*DIV "); },
         {"1 DIV\n2 DATE 1980\n"}, {"EVEN", "_CHK"}},
        {"a check field that names no event",
         [](kwtest::FamilyTree& t) { OtherEvent(t, Couple(t, "H", "W"), "1980", "*XYZ"); },
         {"1 EVEN\n2 TYPE Other\n2 DATE 1980\n2 _CHK *XYZ\n"}, {"DIV"}},
        {"an *UNKNOWN wife",
         [](kwtest::FamilyTree& t) { Couple(t, "H", "*UNKNOWN", "K"); },
         {"0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n"}, {"*UNKNOWN", "0 @I2@ INDI", "WIFE"}},
        {"an *UNKNOWN husband of whom something is known",
         [](kwtest::FamilyTree& t) {
             // The birth date makes this *UNKNOWN a person in his own right, so he goes out as an
             // INDI.
             const int h = t.person("*UNKNOWN", 'M', "1900");
             t.marry(h, t.person("W", 'F'));
         },
         {"0 @I1@ INDI\n1 NAME *UNKNOWN\n", "1 HUSB @I1@\n"}, {}},
        {"two *UNKNOWN spouses without a child",
         [](kwtest::FamilyTree& t) { Couple(t, "*UNKNOWN", "*UNKNOWN"); },
         {"1 HUSB @I1@\n1 WIFE @I2@\n"}, {}},
        {"two *UNKNOWN parents of a child",
         [](kwtest::FamilyTree& t) { Couple(t, "*UNKNOWN", "*UNKNOWN", "K"); },
         {"0 @F1@ FAM\n1 CHIL @I3@\n"}, {"*UNKNOWN"}},
    };
    for (const ExportCase& c : cases) {
        kwtest::FamilyTree tree;
        c.make(tree);
        ASSERT_TRUE(tree.files.flush());
        GedcomLog log;
        const std::string gedcom = ExportDir(tree.dir(), log);
        for (const std::string& text : c.present) EXPECT_NE(gedcom.find(text), std::string::npos) << c.name << "\n" << gedcom;
        for (const std::string& text : c.absent) EXPECT_EQ(gedcom.find(text), std::string::npos) << c.name << "\n" << gedcom;
        // Read back, the records are the ones exported, numbers and all.
        TempDir copy;
        GedcomLog again;
        ASSERT_TRUE(ImportText(gedcom, copy.str(), again).ok()) << c.name;
        const DataFiles before(tree.dir()), after(copy.str());
        ASSERT_EQ(after.persons(), before.persons()) << c.name;
        for (int n = 1; n <= before.persons(); ++n) {
            // Of the reserved bytes only a mark that still holds comes back.
            SeenPerson expected = See(before.files, n);
            const PersonRecord r = before.files.readPerson(n);
            // Only reserved215 can come back, and only while HasNoSurnameMark still holds for the
            // name. The 12 and 2 bytes around it return as blanks.
            expected.reserved = std::string(12, ' ') +
                                (HasNoSurnameMark(r.name, r.reserved215) ? r.reserved215 : std::string(6, ' ')) + "  ";
            EXPECT_EQ(See(after.files, n), expected) << c.name << " " << n;
        }
        for (int m = 1; m <= before.marriages(); ++m)
            EXPECT_EQ(SeeMarriage(after.files, m), SeeMarriage(before.files, m)) << c.name << " " << m;
    }
}

}  // namespace
