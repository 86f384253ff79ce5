// The check and repair program on damaged data files: each damage of the
// table is found and told in plain words; what can be repaired without
// guessing is repaired after the changed files were copied beside them; the
// rest is left as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "common/database/file_check.h"
#include "common/database/file_repair.h"
#include "common/names_dates/names.h"
#include "common/settings/options.h"
#include "dadodoru/dadodoru.h"
#include "support/family_tree_fixture.h"
#include "platform/data_lock.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

using namespace kw;
using kwtest::FamilyTree;
using kwtest::patch;

namespace {

// A fixture step that fails leaves nothing to test.
void must(const Status& status) {
    // Status converts to false on failure, and its reason becomes the exception text, so a fixture
    // failure stops the test with its cause.
    if (!status) throw std::runtime_error(status.reason());
}

// Every file of the data set, used to snapshot the bytes before a run and compare them after.
const std::vector<std::string> kAllFiles{"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4",
                                         "ALPHFILE.DT4"};

// The program directory with its options (data path blank: the same
// directory) and a sound family: John (1) and Mary (2) married (1) with their
// son Tom (3); John was born in Boston (place 1), the marriage was in Salem
// (place 2), and John has one message line (1).
struct DataDirectory {
    // A temporary directory serves as both the program directory and the data directory.
    kwtest::TempDir dir;
    HeadlessHost host;
    DosPaths paths{host, dir.str()};
    // Kept open while the damage is made; tests close it before CheckAndRepair runs, so the
    // program opens the files itself.
    DataFileSet files;

    DataDirectory() {
        // The options file is written before files.open, so the data path read from it is already
        // in place.
        if (!SaveOptions(NewOptions(true, ""), dir.file("FOPTIONS.DT4"))) throw std::runtime_error("options");
        must(files.open(paths, ""));
        FamilyTree tree(files);
        tree.person("John Smith", 'M', "1 JAN 1900");
        tree.person("Mary Lee", 'F');
        tree.person("Tom Smith", 'M');
        // Marriage 1 has John as husband, Mary as wife and Tom as its child.
        tree.marry(1, 2, {3});
        place(1, "1", '1', "Boston");
        place(2, "1", '6', "Salem");
        // The place and message links are set only after their records are written, so no link
        // ever names a missing record.
        tree.edit(1, [](PersonRecord& p) { p.events[PersonRecord::Born].place = RecordRef::to(1); });
        tree.editMarriage(1, [](MarriageRecord& m) { m.events[MarriageRecord::Married].place = RecordRef::to(2); });
        message(1, 1, "Came from Cork");
        tree.edit(1, [](PersonRecord& p) { p.messages[0] = RecordRef::to(1); });
        // The name index is built last, after every person exists.
        writeIndex();
    }

    // Writes location record n with its number, owner text and event slot, each fitted to its
    // field width.
    void place(int n, std::string_view owner, char slot, std::string_view name) {
        LocationRecord l;
        l.number = NumberText(n);
        l.owner = FitField(owner, 5);
        l.place = FitField(name, LocationRecord::kPlaceWidth);
        l.eventSlot = slot;
        must(files.writeLocation(n, l));
    }
    void message(int n, int owner, std::string_view text) {
        MessageRecord m;
        m.number = NumberText(n);
        m.owner = NumberText(owner);
        m.text = FitField(text, MessageRecord::kTextWidth);
        must(files.writeMessage(n, m));
    }
    // Rebuilds the name index from scratch: one key per person from 1 up to one below the next
    // free person number, in order. The truncate removes any old keys past the new end.
    void writeIndex() {
        std::string keys;
        for (int n = 1; n < files.nextNumbers().person; ++n) keys += NameKey(files.readPerson(n).name);
        must(files.alphaFile().truncate(0));
        must(files.alphaFile().write(0, keys));
    }
    std::string file(const std::string& name) const { return kwtest::readFile(dir.file(name)); }
    void setFile(const std::string& name, const std::string& bytes) { kwtest::writeFile(dir.file(name), bytes); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    // Opens the files again after a run, to read what the program left on disk.
    void reopen() { must(files.open(paths, "")); }
};

// CheckAndRepair on the headless console with a key script.
struct RepairRun {
    // console is declared before st and so is built first; st's constructor receives it. Options
    // are set and applied here, as the program would do after reading the options file.
    explicit RepairRun(DataDirectory& d, KeyScript keys) : console(std::move(keys)), st(console, d.host, d.dir.str()) {
        console.rows = &rows;
        st.options = NewOptions(true, "");
        st.applyOptions();
    }
    // True when any row of any screen recorded before a key read holds the text.
    bool shown(std::string_view text) const {
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    // True when a page shown held the words, wrapped over rows or not.
    bool told(std::string_view words) const {
        // Rows are recorded kRows at a time, one screen per key read. Each block is trimmed and
        // joined with blanks, so a finding wrapped over two rows still matches.
        for (std::size_t top = 0; top + kRows <= rows.size(); top += kRows) {
            std::string page;
            for (std::size_t r = top; r < top + kRows; ++r) page += Trimmed(rows[r]) + " ";
            if (page.find(words) != std::string::npos) return true;
        }
        return false;
    }
    // Runs the choice; false when it wanted more keys than the script had.
    bool run() {
        // ScriptEnded is thrown when the program asks for a key after the script has run out.
        try {
            CheckAndRepair(st);
        } catch (const ScriptEnded&) {
            return false;
        }
        return true;
    }
    struct Watching : HeadlessConsole {
        using HeadlessConsole::HeadlessConsole;
        std::vector<std::string>* rows = nullptr;
        // Runs while the program waits for key number `atKey` (from 0).
        std::size_t atKey = 0;
        std::function<void()> meanwhile;
        Key readKey() override {
            // The whole screen is recorded before each key is read, so every screen the program
            // waited on can be searched afterwards.
            for (int r = 1; r <= kRows; ++r) rows->push_back(page().rowText(r));
            // The hook fires only when the number of keys read so far equals atKey. std::exchange
            // clears it before it runs, so it runs at most once.
            if (meanwhile && keysRead() == atKey) std::exchange(meanwhile, nullptr)();
            return HeadlessConsole::readKey();
        }
    };
    std::vector<std::string> rows;
    Watching console;
    ProgramState st;
};

// The keys of a check whose list fits one page, answered yes.
KeyScript repairYes() { return KeyScript().press(keys::Enter).type("Y").press(keys::Enter); }

// Returns the first finding whose text holds the words, or null when there is none.
const Finding* findingWith(const CheckReport& report, std::string_view words) {
    for (const Finding& f : report.findings)
        if (f.text.find(words) != std::string::npos) return &f;
    return nullptr;
}

// All findings, one per line, for failure messages.
std::string allText(const CheckReport& report) {
    std::string text;
    for (const Finding& f : report.findings) text += f.text + "\n";
    return text;
}

TEST(FileCheck, ASoundFamilyHasNothingToReport) {
    DataDirectory d;
    const CheckReport report = CheckDataFiles(d.files);
    EXPECT_TRUE(report.findings.empty()) << allText(report);
    // With no damage, the numbers SafeNextNumbers derives equal the ones the files keep.
    EXPECT_EQ(SafeNextNumbers(report), d.files.nextNumbers());
}

struct DamageCase {
    const char* name;
    std::function<void(DataDirectory&)> damage;
    Severity severity;
    Remedy remedy;
    const char* words;                  // what the finding says
    // Names in the order FilesToRepair gives them; each of these must get a .BK1 copy of its old
    // bytes.
    std::vector<std::string> changed;   // the files the repair writes (each backed up)
    // Empty for the cases that are not repaired; it is called only when changed is not empty.
    std::function<void(DataDirectory&)> repaired;  // how the files stand after the repair
};

const std::vector<DamageCase>& damageCases() {
    // A function-local static, so the cases are built on first use.
    static const std::vector<DamageCase> cases{
        {"marriage file cut in the middle of a record",
         [](DataDirectory& d) {
             FamilyTree tree(d.files);
             tree.person("Ann Brown", 'F');
             tree.marry(3, 4);
             d.writeIndex();
             // The second marriage, 3 with 4, is cut to 50 bytes after one whole record. Its
             // spouse links are cleared by the repair, which is why FAMLFILE.DT4 is changed too.
             must(d.files.file(DataFile::Marriages).truncate(MarriageRecord::kLength + 50));
         },
         Severity::Damage, Remedy::CutPartialRecord,
         "MARRFILE.DT4 ends with 50 bytes of an unfinished record after 1 marriage.",
         {"FAMLFILE.DT4", "MARRFILE.DT4"},
         [](DataDirectory& d) {
             EXPECT_EQ(d.file("MARRFILE.DT4").size(), MarriageRecord::kLength);
             EXPECT_TRUE(d.files.readPerson(3).spouses[0].none());
             EXPECT_TRUE(d.files.readPerson(4).spouses[0].none());
             EXPECT_EQ(d.files.readPerson(1).spouses[0].value(), 1);
         }},
        {"a spouse slot naming a stranger's marriage",
         [](DataDirectory& d) {
             FamilyTree tree(d.files);
             tree.person("Ann Brown", 'F');
             tree.person("Bob Brown", 'M');
             tree.marry(5, 4);
             d.writeIndex();
             // Marriage 2 is Bob (5) with Ann (4), so John's second spouse slot names a marriage
             // that does not have him.
             tree.edit(1, [](PersonRecord& p) { p.spouses[1] = RecordRef::to(2); });
         },
         Severity::Damage, Remedy::DropSlot,
         "Person 1, spouse slot 2, names marriage 2, which names husband 5 and wife 4, not this person",
         {"FAMLFILE.DT4"},
         [](DataDirectory& d) {
             const PersonRecord john = d.files.readPerson(1);
             EXPECT_EQ(john.spouses[0].value(), 1);
             EXPECT_TRUE(john.spouses[1].none());
         }},
        {"the same marriage in two spouse slots",
         [](DataDirectory& d) {
             // Mary now names marriage 1 in slots 1 and 3; the later slot is emptied.
             FamilyTree(d.files).edit(2, [](PersonRecord& p) { p.spouses[2] = RecordRef::to(1); });
         },
         Severity::Damage, Remedy::DropSlot, "Person 2 names marriage 1 in spouse slots 1 and 3.", {"FAMLFILE.DT4"},
         [](DataDirectory& d) {
             const PersonRecord mary = d.files.readPerson(2);
             EXPECT_EQ(mary.spouses[0].value(), 1);
             EXPECT_TRUE(mary.spouses[2].none());
         }},
        {"a place link past the end of the place file",
         [](DataDirectory& d) {
             FamilyTree(d.files).edit(3, [](PersonRecord& p) { p.events[PersonRecord::Born].place = RecordRef::to(9); });
         },
         Severity::Damage, Remedy::BlankLink,
         "Person 3, Born place, names place record 9, but LOCATEFL.DT4 holds 2 place records.", {"FAMLFILE.DT4"},
         [](DataDirectory& d) { EXPECT_TRUE(d.files.readPerson(3).events[PersonRecord::Born].place.none()); }},
        {"a message line link past the end of the message file",
         [](DataDirectory& d) { FamilyTree(d.files).edit(2, [](PersonRecord& p) { p.messages[1] = RecordRef::to(5); }); },
         Severity::Damage, Remedy::BlankLink,
         "Person 2, message line 2, names message line 5, but MESSFILE.DT4 holds 1 message line.", {"FAMLFILE.DT4"},
         [](DataDirectory& d) { EXPECT_TRUE(d.files.readPerson(2).messages[1].none()); }},
        {"a child slot past the end of the person file",
         [](DataDirectory& d) {
             FamilyTree(d.files).editMarriage(1, [](MarriageRecord& m) {
                 // Slot 2 names person 8, past the three persons, and slot 3 repeats Tom.
                 m.children[1] = RecordRef::to(8);
                 m.children[2] = RecordRef::to(3);
             });
         },
         Severity::Damage, Remedy::DropSlot, "Marriage 1, child slot 2, names person 8, but FAMLFILE.DT4 holds 3 persons.",
         {"MARRFILE.DT4"},
         [](DataDirectory& d) {
             // Both bad slots are taken out, the later ones moving up: Tom stays alone in slot 1.
             const MarriageRecord m = d.files.readMarriage(1);
             EXPECT_EQ(m.children[0].value(), 3);
             EXPECT_TRUE(m.children[1].none());
             EXPECT_TRUE(m.children[2].none());
         }},
        {"a place record two persons share",
         [](DataDirectory& d) {
             // Tom's Died place now points at John's Born place record 1.
             FamilyTree(d.files).edit(3, [](PersonRecord& p) { p.events[PersonRecord::Died].place = RecordRef::to(1); });
         },
         Severity::Damage, Remedy::OwnCopy,
         "Place record 1 (owner: person 1, Born place) is linked from person 1, Born place and from person 3, Died "
         "place",
         {"FAMLFILE.DT4", "LOCATEFL.DT4"},
         [](DataDirectory& d) {
             EXPECT_EQ(d.files.readPerson(1).events[PersonRecord::Born].place.value(), 1);
             EXPECT_EQ(d.files.readPerson(3).events[PersonRecord::Died].place.value(), 3);
             // The copy takes the next free place number, 3, and records person 3 as owner; the
             // original record keeps its owner.
             const LocationRecord copy = d.files.readLocation(3);
             EXPECT_EQ(copy.number, "3    ");
             EXPECT_EQ(copy.owner, "3    ");
             EXPECT_EQ(copy.eventSlot, '3');
             EXPECT_EQ(copy.place, d.files.readLocation(1).place);
             EXPECT_EQ(d.files.readLocation(1).owner, "1    ");
         }},
        {"a message line another person links",
         [](DataDirectory& d) { FamilyTree(d.files).edit(3, [](PersonRecord& p) { p.messages[0] = RecordRef::to(1); }); },
         Severity::Damage, Remedy::OwnCopy, "Message line 1 (owner: person 1) is linked from person 1, message line 1 and from person 3, message line 1",
         {"FAMLFILE.DT4", "MESSFILE.DT4"},
         [](DataDirectory& d) {
             EXPECT_EQ(d.files.readPerson(3).messages[0].value(), 2);
             EXPECT_EQ(d.files.readMessage(2).owner, "3    ");
             EXPECT_EQ(d.files.readMessage(2).text, d.files.readMessage(1).text);
         }},
        {"a name index shorter than the person file",
         [](DataDirectory& d) { must(d.files.alphaFile().truncate(2 * kAlphaRecordLength)); },
         Severity::Index, Remedy::RebuildIndex, "ALPHFILE.DT4 holds 2 name keys for 3 persons.", {"ALPHFILE.DT4"},
         [](DataDirectory& d) { EXPECT_EQ(d.file("ALPHFILE.DT4"), "SMITHJOHN LEE  MARY SMITHTOM S"); }},
        {"a name key that is not the name's",
         [](DataDirectory& d) { must(d.files.alphaFile().write(10, "XXXXXXXXXX")); },
         Severity::Index, Remedy::RebuildIndex, "The name key of person 2 is \"XXXXXXXXXX\" but the name gives \"LEE  MARY \".",
         {"ALPHFILE.DT4"}, [](DataDirectory& d) { EXPECT_EQ(d.file("ALPHFILE.DT4").substr(10, 10), "LEE  MARY "); }},
        {"a person file ending in part of a record",
         [](DataDirectory& d) { must(d.files.personFile().write(3 * PersonRecord::kLength, std::string(100, 'x'))); },
         Severity::Damage, Remedy::CutPartialRecord, "FAMLFILE.DT4 ends with 100 bytes of an unfinished record after 3 persons.",
         {"FAMLFILE.DT4"}, [](DataDirectory& d) { EXPECT_EQ(d.file("FAMLFILE.DT4").size(), 3 * PersonRecord::kLength); }},
        // What cannot be repaired without guessing is told and left alone.
        {"a child whose parents link is empty",
         [](DataDirectory& d) { FamilyTree(d.files).edit(3, [](PersonRecord& p) { p.parents = RecordRef(); }); },
         Severity::Damage, Remedy::None, "Marriage 1, child slot 1, names person 3, whose parents link is empty.", {}, {}},
        {"a husband marked as a woman",
         [](DataDirectory& d) { FamilyTree(d.files).edit(1, [](PersonRecord& p) { p.sex = 'F'; }); },
         Severity::Damage, Remedy::None, "Person 1 is the husband of marriage 1 but is marked \"F\"", {}, {}},
        {"a record that calls itself by another number",
         [](DataDirectory& d) { FamilyTree(d.files).editMarriage(1, [](MarriageRecord& m) { m.number = "7    "; }); },
         Severity::Damage, Remedy::None, "Marriage 1 in MARRFILE.DT4 calls itself 7.", {}, {}},
        {"a place record linked from nowhere",
         [](DataDirectory& d) { d.place(3, "2", '1', "Dover"); },
         Severity::Note, Remedy::None, "Place record 3 (owner: person 2, Born place) is linked from nowhere.", {}, {}},
        {"a child his parents' marriage does not list",
         [](DataDirectory& d) {
             FamilyTree tree(d.files);
             tree.person("Jane Smith", 'F');
             tree.edit(4, [](PersonRecord& p) { p.parents = RecordRef::to(1); });
             d.writeIndex();
         },
         Severity::Note, Remedy::None, "Person 4 names marriage 1 as parents, which does not list him or her", {}, {}},
    };
    return cases;
}

TEST(FileCheck, EachDamageIsFoundInPlainWordsAndRepairedWhereSafeWithABackupLeft) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        DataDirectory d;
        c.damage(d);
        // The check runs on the damaged files before any repair, to test the report itself.
        const CheckReport before = CheckDataFiles(d.files);
        const Finding* found = findingWith(before, c.words);
        ASSERT_NE(found, nullptr) << allText(before);
        EXPECT_EQ(found->severity, c.severity);
        EXPECT_EQ(found->remedy, c.remedy);
        std::vector<std::string> changed;
        // FilesToRepair lists which files a repair of these findings would write.
        for (DataFile f : FilesToRepair(before)) changed.emplace_back(DataFileName(f));
        EXPECT_EQ(changed, c.changed);

        // Every file's bytes are taken before the run, to check the backups and the files left
        // alone.
        std::map<std::string, std::string> was;
        for (const std::string& name : kAllFiles) was[name] = d.file(name);
        // The files are closed so the program opens them itself, as it would when run on its own.
        d.files.close();
        const bool repairs = !c.changed.empty();
        // Enter after the list, then Y and Enter to repair; a case without repairs needs only two
        // Enters.
        RepairRun run(d, repairs ? repairYes() : KeyScript().press(keys::Enter).press(keys::Enter));
        ASSERT_TRUE(run.run());
        EXPECT_EQ(run.console.keysLeft(), 0u);
        // Only the first 30 characters are searched, since a long finding may be wrapped on the
        // screen.
        EXPECT_TRUE(run.shown(std::string(c.words).substr(0, 30))) << "the finding is on the screen";

        d.reopen();
        for (const std::string& name : kAllFiles) {
            // "FAMLFILE.DT4" gives "FAMLFILE.BK1": the name up to the dot, with a new extension.
            const std::string backup = name.substr(0, name.find('.')) + ".BK1";
            // Files the repair writes must have a .BK1 holding their old bytes; the others must
            // have no backup and stay byte for byte as they were.
            const bool written = std::find(c.changed.begin(), c.changed.end(), name) != c.changed.end();
            EXPECT_EQ(d.exists(backup), written) << backup;
            if (written) {
                EXPECT_EQ(d.file(backup), was[name]) << "the backup holds " << name << " as it was";
            } else {
                EXPECT_EQ(d.file(name), was[name]) << name << " is left alone";
            }
        }
        const CheckReport after = CheckDataFiles(d.files);
        if (repairs) {
            // After a repair no Damage or Index finding may remain, though Note findings may.
            EXPECT_EQ(after.count(Severity::Damage), 0) << allText(after);
            EXPECT_EQ(after.count(Severity::Index), 0) << allText(after);
            c.repaired(d);
        } else {
            // A case without a repair must still show the same finding.
            EXPECT_NE(findingWith(after, c.words), nullptr);
        }
    }
}

// An adopted child is listed by both families: his birth parents through the
// parents link, the adoptive parents through the second parents link, as
// kwgedcom writes an adoption. Neither listing is damage.
TEST(FileCheck, AChildLinkedThroughTheSecondParentsLinkIsSound) {
    DataDirectory d;
    FamilyTree tree(d.files);
    const int ann = tree.person("Ann Brown", 'F');
    const int bob = tree.person("Bob Brown", 'M');
    // The adoptive marriage is the third marriage, Bob with Ann, and it lists Tom as its child.
    const int adoptive = tree.marry(bob, ann);
    tree.editMarriage(adoptive, [](MarriageRecord& m) { m.children[0] = RecordRef::to(3); });
    tree.edit(3, [&](PersonRecord& p) {
        p.secondParents = RecordRef::to(adoptive);
        p.secondAdopted = 'A';
    });
    d.writeIndex();
    const CheckReport report = CheckDataFiles(d.files);
    EXPECT_TRUE(report.findings.empty()) << allText(report);

    // The same child listed by a family that names him through neither link is.
    tree.edit(3, [](PersonRecord& p) { p.secondParents = RecordRef(); });
    const CheckReport unlisted = CheckDataFiles(d.files);
    const Finding* found = findingWith(unlisted, "Marriage 2, child slot 1, names person 3");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->severity, Severity::Damage);
}

TEST(FileCheck, AMarriageTakenFromBothSpousesIsALooseEndNotDamage) {
    DataDirectory d;
    // What Modify's delete leaves: neither spouse lists the marriage, the
    // child no longer names it, the marriage keeps its old lists.
    FamilyTree tree(d.files);
    // Both spouses drop the marriage from slot 1, and Tom's parents link is emptied.
    for (int spouse : {1, 2}) tree.edit(spouse, [](PersonRecord& p) { p.spouses[0] = RecordRef(); });
    tree.edit(3, [](PersonRecord& p) { p.parents = RecordRef(); });
    const CheckReport report = CheckDataFiles(d.files);
    // The marriage still lists its spouses and child, which gives loose-end findings but no
    // damage.
    EXPECT_EQ(report.count(Severity::Damage), 0) << allText(report);
    EXPECT_NE(findingWith(report, "Marriage 1 names husband 1, who does not list it"), nullptr);
    EXPECT_NE(findingWith(report, "Marriage 1 names wife 2, who does not list it"), nullptr);
}

TEST(FileCheck, NewNumbersStartPastEveryNumberALinkNames) {
    DataDirectory d;
    FamilyTree tree(d.files);
    tree.person("Ann Brown", 'F');
    tree.marry(3, 4);
    // The second marriage is cut off the file, but Tom and Ann still name it.
    must(d.files.file(DataFile::Marriages).truncate(MarriageRecord::kLength + 10));
    const CheckReport report = CheckDataFiles(d.files);
    const NextNumbers next = SafeNextNumbers(report);
    // Marriage 2 is named by links, so new numbers start at 3 and do not reuse it; the four
    // persons give 5 and the two places give 3.
    EXPECT_EQ(next.marriage, 3);
    EXPECT_EQ(next.person, 5);
    EXPECT_EQ(next.location, 3);
    // Without links to it, an unfinished last record is written over.
    must(d.files.file(DataFile::Locations).write(2 * LocationRecord::kLength, "partial"));
    EXPECT_EQ(SafeNextNumbers(CheckDataFiles(d.files)).location, 3);
}

TEST(FileCheck, FindingsWrapToTheScreenWithTheirKind) {
    Finding f{Severity::Damage, DataFile::Persons, 1, std::string(30, 'a') + " " + std::string(30, 'b') + " " + "ccc",
              Remedy::BlankLink, {}};
    // At 50 columns, "Damage: " plus 30 a's is 38 characters, so the b's wrap. The next line is 8
    // blanks, 30 b's, " ccc" and " (can be", exactly 50, and "repaired)" wraps again.
    const std::vector<std::string> lines = FindingLines(f, 50);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Damage: " + std::string(30, 'a'));
    EXPECT_EQ(lines[1], "        " + std::string(30, 'b') + " ccc (can be");
    EXPECT_EQ(lines[2], "        repaired)");
    for (const std::string& line : lines) EXPECT_LE(line.size(), 50u);
}

TEST(FileRepair, AnEarlierBackupIsKeptAndTheNextNameTaken) {
    DataDirectory d;
    d.setFile("FAMLFILE.BK1", "older backup");
    // An empty key script is enough, since no key is read.
    RepairRun run(d, {});
    // Files are copied in the order given.
    const BackupResult backup = BackUpBeforeRepair(run.st, {DataFile::Persons, DataFile::Alpha});
    EXPECT_EQ(backup.problem, "");
    // FAMLFILE.BK1 is taken, so the next number, 2, is used; each file counts its own numbers.
    EXPECT_EQ(backup.names, (std::vector<std::string>{"FAMLFILE.BK2", "ALPHFILE.BK1"}));
    EXPECT_EQ(d.file("FAMLFILE.BK1"), "older backup");
    EXPECT_EQ(d.file("FAMLFILE.BK2"), d.file("FAMLFILE.DT4"));
}

TEST(FileRepair, NoAnswerNoChange) {
    DataDirectory d;
    FamilyTree(d.files).edit(3, [](PersonRecord& p) { p.events[PersonRecord::Born].place = RecordRef::to(9); });
    const std::string before = d.file("FAMLFILE.DT4");
    d.files.close();
    // Enter after the list, then N refuses the repair.
    RepairRun run(d, KeyScript().press(keys::Enter).type("N"));
    ASSERT_TRUE(run.run());
    EXPECT_EQ(d.file("FAMLFILE.DT4"), before);
    // Refusing leaves no backup behind either.
    EXPECT_FALSE(d.exists("FAMLFILE.BK1"));
}

TEST(FileRepair, FilesAKinwardIsWritingAreNeitherCheckedNorRepaired) {
    DataDirectory d;
    DataLock kinward;
    // The write lock is held by this same process, which is why the message below names getpid().
    ASSERT_TRUE(kinward.acquire(d.dir.str(), DataLock::Access::Write, "kinward").taken);
    RepairRun run(d, KeyScript().press(keys::Enter));
    ASSERT_TRUE(run.run());
    EXPECT_TRUE(run.shown("The data files are in use by kinward (process " + std::to_string(::getpid()) + ")."));
    // "Found" never appears, because the check does not run while another program holds the write
    // lock.
    EXPECT_FALSE(run.shown("Found"));
}

// Files written while this lives cannot grow past the given size, as on a
// full disk; unlike a permission, the limit binds the superuser too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
        // Refused writes fail with EFBIG instead of ending the process.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // Copying is deleted so that only one object puts the process's old limit and handler back.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

// A snapshot of every data file's bytes, by name.
std::map<std::string, std::string> AllFiles(const DataDirectory& d) {
    std::map<std::string, std::string> bytes;
    for (const std::string& name : kAllFiles) bytes[name] = d.file(name);
    return bytes;
}

// Names in the data directory that contain ".BK", in the order directoryEntries returns them.
std::vector<std::string> Backups(const DataDirectory& d) {
    std::vector<std::string> found;
    for (const std::string& name : kwtest::directoryEntries(d.dir.path()))
        if (name.find(".BK") != std::string::npos) found.push_back(name);
    return found;
}

// Points the person's Born place at record 9, past the two place records.
void DamagePlaceLink(DataDirectory& d, int person) {
    FamilyTree(d.files).edit(person, [](PersonRecord& p) { p.events[PersonRecord::Born].place = RecordRef::to(9); });
}

// The user said yes, and still nothing is repaired: the files are as they
// were when the repair began, and the user is told why.
TEST(FileRepair, ARepairThatCannotBeDoneSafelyChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(DataDirectory&)> before;     // with the files open, before the run
        std::function<void(DataDirectory&)> whileAsked;  // while "Repair now?" waits
        rlim_t sizeLimit;                                // 0: none
        std::vector<std::string> said;
        std::vector<std::string> backups;  // the backup files there afterwards
    };
    // Sorted as text, so "BK10" comes before "BK2"; the comparison with Backups needs this order.
    std::vector<std::string> ninetyNine;
    for (int n = 1; n <= 99; ++n) ninetyNine.push_back("FAMLFILE.BK" + std::to_string(n));
    std::sort(ninetyNine.begin(), ninetyNine.end());
    const Case cases[] = {
        {"the files changed while the question waited", {},
         [](DataDirectory& d) {
             // The files are opened, damaged at person 2 and closed again while the program is
             // waiting for an answer.
             d.reopen();
             DamagePlaceLink(d, 2);
             d.files.close();
         },
         0,
         {"The data files changed while they were being checked. Nothing was repaired.", "Check them again."},
         {}},
        {"every backup name taken",
         [](DataDirectory& d) {
             // All 99 backup numbers are taken for FAMLFILE.DT4.
             for (int n = 1; n <= 99; ++n) d.setFile("FAMLFILE.BK" + std::to_string(n), "older");
         },
         {}, 0,
         {"The files could not be copied before the repair: no free backup name for FAMLFILE.DT4.",
          "Nothing was repaired."},
         ninetyNine},
        {"a backup the disk has no room for", {}, {}, 100,
         {"The files could not be copied before the repair: ", "FAMLFILE.BK1: File too large.",
          "Nothing was repaired."},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDirectory d;
        // Every case starts from the same damage at person 3, which needs FAMLFILE.DT4 repaired.
        DamagePlaceLink(d, 3);
        if (c.before) c.before(d);
        d.files.close();
        std::map<std::string, std::string> was = AllFiles(d);
        RepairRun run(d, repairYes());
        if (c.whileAsked) {
            // Keys: Enter after the list, then the answer.
            run.console.atKey = 1;
            // Runs when the second key is read; the snapshot is taken again so the expectation
            // holds the files as they stood after the change.
            run.console.meanwhile = [&] {
                c.whileAsked(d);
                was = AllFiles(d);
            };
        }
        bool ran = false;
        {
            // An optional holds the limit, so it exists only when the case asks for one. The block
            // ends it before any checks run, so the test's own reads and writes are not limited.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
            ran = run.run();
        }
        ASSERT_TRUE(ran);
        EXPECT_EQ(run.console.keysLeft(), 0u);
        for (const std::string& words : c.said) EXPECT_TRUE(run.told(words)) << words;
        EXPECT_FALSE(run.shown("Repairs made"));
        // Even after a yes, every data file is byte for byte as it was before the repair began.
        EXPECT_EQ(AllFiles(d), was);
        // Only backups that already existed may be left; in the 99 case they stay, and no new one
        // is made.
        EXPECT_EQ(Backups(d), c.backups);
    }
}

TEST(FileRepair, ABackupWhoseFileCannotBeReadStopsTheBackups) {
    DataDirectory d;
    d.files.close();
    std::filesystem::remove(d.dir.file("MESSFILE.DT4"));
    RepairRun run(d, {});
    // Messages come first in the list; their file is missing, so the copy stops there and Persons
    // is not copied either.
    const BackupResult backup = BackUpBeforeRepair(run.st, {DataFile::Messages, DataFile::Persons});
    EXPECT_EQ(backup.problem, "MESSFILE.DT4: No such file or directory");
    EXPECT_TRUE(backup.names.empty());
    EXPECT_EQ(Backups(d), std::vector<std::string>{});
}

// A repair that fails half-way says so; the copies made first hold the
// files as they were.
TEST(FileRepair, ARepairThatStopsSaysSoAndLeavesTheCopies) {
    DataDirectory d;
    // Two keys of 10 bytes remain, so the index is 20 bytes and its rebuild needs 30.
    must(d.files.alphaFile().truncate(2 * kAlphaRecordLength));
    d.files.close();
    const std::string index = d.file("ALPHFILE.DT4");
    RepairRun run(d, repairYes());
    bool ran = false;
    {
        // Room for the 20-byte copy of the index, not for its 30 bytes made again.
        const FileSizeLimit limit(25);
        ran = run.run();
    }
    ASSERT_TRUE(ran);
    EXPECT_TRUE(run.shown("The files were copied first to ALPHFILE.BK1."));
    EXPECT_TRUE(run.shown("The repair stopped: "));
    EXPECT_TRUE(run.shown("The copies hold the files as they were before it began."));
    // The copy succeeded but the rewrite did not, so the count of repairs is 0 and the index
    // damage is still found.
    EXPECT_TRUE(run.shown("Repairs made: 0."));
    EXPECT_TRUE(run.shown("Checked again: 0 damaged, 1 in the name index"));
    EXPECT_EQ(d.file("ALPHFILE.BK1"), index);
}

TEST(Dadodoru, FilesItCannotHaveAreToldAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(DataDirectory&)> make;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"no data files in the data path",
         [](DataDirectory& d) {
             // With all data files gone, the data path holds none of them, though the options file
             // remains.
             for (const std::string& name : kAllFiles) std::filesystem::remove(d.dir.file(name));
         },
         {"There are no data files in the program directory.", "The data path is set on KINWARD's options screen 1."}},
        {"a data file that cannot be opened",
         [](DataDirectory& d) {
             std::filesystem::remove(d.dir.file("MARRFILE.DT4"));
             // A directory under the file's name exists but cannot be opened as a file.
             std::filesystem::create_directory(d.dir.file("MARRFILE.DT4"));
         },
         {"The data files cannot be opened: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDirectory d;
        d.files.close();
        c.make(d);
        const std::vector<std::string> entries = kwtest::directoryEntries(d.dir.path());
        // Q starts the check and S ends the program; Enter answers the message between them.
        RepairRun run(d, KeyScript().type("Q").press(keys::Enter).type("S"));
        Dadodoru(run.st);
        EXPECT_EQ(run.console.keysLeft(), 0u);
        for (const std::string& words : c.said) EXPECT_TRUE(run.shown(words)) << words;
        EXPECT_FALSE(run.shown("Found"));
        // Nothing made, and the lock let go: a writer gets in.
        std::vector<std::string> after = kwtest::directoryEntries(d.dir.path());
        // The lock file may be left behind, so it is removed from the listing before comparing.
        std::erase(after, std::string("KINWARD.LCK"));
        EXPECT_EQ(after, entries);
        DataLock writer;
        // A new writer gets the lock, so the program let go of it on every path.
        EXPECT_TRUE(writer.acquire(d.dir.str(), DataLock::Access::Write, "kinward").taken);
    }
}

TEST(Dadodoru, TheMenuRunsTheCheckAndStops) {
    DataDirectory d;
    d.files.close();
    // A letter it does not offer only beeps.
    RepairRun run(d, KeyScript().type("X").type("Q").press(keys::Enter).type("S"));
    Dadodoru(run.st);
    EXPECT_TRUE(run.shown("Q = Check the data files and fix errors"));
    EXPECT_TRUE(run.shown("The data files are sound"));
    EXPECT_EQ(run.console.keysLeft(), 0u);
    EXPECT_EQ(run.console.beeps(), 1);
}

// A list longer than the screen goes a page at a time; Esc skips to what
// can be done.
TEST(FileCheck, AListLongerThanTheScreenGoesAPageAtATime) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        DataDirectory d;
        FamilyTree tree(d.files);
        // Persons 4 to 23 each get a bad place link, giving 20 damage findings, more than fit on
        // one screen.
        for (int n = 0; n < 20; ++n) DamagePlaceLink(d, tree.person("Lost Place", 'M'));
        d.writeIndex();
        d.files.close();
        KeyScript keys;
        // Esc skips the remaining pages; without it, two Enters page through. N then refuses the
        // repair.
        if (skip) keys.press(keys::Esc);
        else keys.press(keys::Enter, 2);
        RepairRun run(d, std::move(keys.type("N")));
        ASSERT_TRUE(run.run());
        EXPECT_EQ(run.console.keysLeft(), 0u);
        EXPECT_TRUE(run.shown("Push Enter for more, or Esc to skip to the end"));
        // Person 23 is the last finding, shown only when every page is seen.
        EXPECT_EQ(run.shown("Person 23, Born place, names place record 9"), !skip);
        EXPECT_TRUE(run.shown("Found: 20 damaged, 0 in the name index, 0 loose ends that do no harm."));
    }
}

TEST(Dadodoru, WithoutAnOptionsFileItSaysWhereToStart) {
    DataDirectory d;
    std::filesystem::remove(d.dir.file("FOPTIONS.DT4"));
    // One Enter answers the message.
    RepairRun run(d, KeyScript().press(keys::Enter));
    Dadodoru(run.st);
    EXPECT_TRUE(run.shown("FOPTIONS.DT4 is not in this directory."));
}

}  // namespace
