// Menu choice N: the number-order, alphabetical and birthday lists, their
// work files and the sort between them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "report_rig.h"
#include "kinward/reports/name_lists.h"

namespace {

using kw::keys::Enter;
using kw::PersonRecord;

// Builds one expected work-file line in the same layout the list code writes to ALPHA1.DTA and
// BIRTH1.DTA: the name padded to 41 columns, the number text, then the date padded to 11, ending
// in CRLF, so whole files can be compared as strings.
std::string workLine(std::string_view name, int n, std::string_view date) {
    return kw::FitField(name, 41) + kw::NumberText(n) + kw::FitField(date, 11) + "\r\n";
}

// Eight persons, two of them never listed.
struct ListFamily {
    kwtest::ReportRig rig;
    // Record numbers as the tree hands them out, in creation order; the expected lines below rely
    // on John 1, Mary 2, Ann 3, Peter 6, Zoe 7 and Carl 8, with 4 and 5 the two that are never
    // listed.
    int john, mary, ann, notUsed, unknown, peter, zoe, carl;

    // Zoe has no birth date and Carl a garbled one, so the birthday tests can tell an unknown
    // birth from a date without a usable day and month.
    ListFamily() {
        auto& t = rig.tree;
        john = t.person("John Albert Smith", 'M', "12-Mar-1920");
        mary = t.person("Mary Jones", 'F', " 1-Jan-1922");
        ann = t.person("Ann Smith", 'F', "05-May-1954");
        notUsed = t.person("Not Used", 'M');
        unknown = t.person("*UNKNOWN", 'M');
        peter = t.person("Peter Brown, Jr.", 'M', "20-Jun-1950");
        zoe = t.person("Zoe Adams", 'F');
        carl = t.person("Carl Brown", 'M', "xx-Foo-1960");
        t.marry(john, mary, {ann});
        // Ann's death date is what drops her from birthday lists that leave out the dead.
        t.edit(ann, [](PersonRecord& p) { p.events[PersonRecord::Died].date = kw::FitField("2001", 15); });
        // The edits must come before ready(), which the other tests also call after changing the
        // tree.
        rig.ready();
    }
    kw::KeyScript& keys() { return rig.keys(); }
    void run() { kw::NameLists(rig.report()); }
    std::string data(const std::string& name) const { return rig.fx.dataFile(name); }
    // Choice 3 or 6 with all names, the file made and sorted (6 asks two more questions first).
    kw::KeyScript& prepareAll(char choice) { return keys().type(std::string(1, choice)); }
};

// The list from settings, to the disk file offered.
void RunList(ListFamily& f, const kw::NameListSettings& settings) {
    // Enter takes the disk file name the report offers; the keysLeft check then proves the run
    // used exactly the keys scripted, no more and no fewer.
    f.keys().press(Enter);
    const kw::Status ran = kw::RunNameList(f.rig.report(), settings);
    EXPECT_TRUE(ran.ok()) << ran.reason();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
}

TEST(NameLists, NumberOrderLeavesOutUnusedAndUnknownNamesFromTheStartNumber) {
    struct Case {
        int start;  // below the first and past the last number: the first and the last
        std::string golden;
    };
    // A start of 0 lies below the first record and 99 past the last, so the two golden files cover
    // both ends of the range.
    for (const Case& c : {Case{0, "lists_number_order.txt"}, Case{99, "lists_number_last.txt"}}) {
        ListFamily f;
        f.rig.toDevice(kw::DeviceKind::DiskWithCodes);
        kw::NameListSettings settings;
        settings.start = c.start;
        RunList(f, settings);
        kwtest::ExpectGolden(f.rig.output(), c.golden);
    }
}

TEST(NameLists, AlphabeticalListIsPreparedSortedAndPrinted) {
    ListFamily f;
    f.rig.toDisk();
    f.keys().type("3").line("").line("").line("");  // all names, create, sort
    f.keys().type("4").press(Enter).line("n");      // back at the list menu: print it
    f.run();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    // The unsorted file follows record order, skips 4 and 5, and turns each name to surname first
    // with any suffix after the given names: "Peter Brown, Jr." becomes "Brown, Peter, Jr.".
    const std::string written = workLine("Smith, John Albert", 1, "12-Mar-1920") + workLine("Jones, Mary", 2, " 1-Jan-1922") +
                                workLine("Smith, Ann", 3, "05-May-1954") + workLine("Brown, Peter, Jr.", 6, "20-Jun-1950") +
                                workLine("Adams, Zoe", 7, "") + workLine("Brown, Carl", 8, "xx-Foo-1960");
    EXPECT_EQ(f.data("ALPHA1.DTA"), written);
    // Sorted on the first 25 columns, the /+1,25 of the sort command, so "Brown, Carl" comes
    // before "Brown, Peter, Jr.".
    const std::string sorted = workLine("Adams, Zoe", 7, "") + workLine("Brown, Carl", 8, "xx-Foo-1960") +
                               workLine("Brown, Peter, Jr.", 6, "20-Jun-1950") + workLine("Jones, Mary", 2, " 1-Jan-1922") +
                               workLine("Smith, Ann", 3, "05-May-1954") + workLine("Smith, John Albert", 1, "12-Mar-1920");
    EXPECT_EQ(f.data("ALPHA2.DTA"), sorted);
    auto& console = f.rig.fx.console;
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "Executing  SORTF ALPHA1.DTA ALPHA2.DTA  /C /+1,25"));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "If the sort was successful, you may print now using number 4 or 5"));
    kwtest::ExpectGolden(f.rig.output(), "lists_alphabetical.txt");
}

TEST(NameLists, BirthdayListByMonthWithAgesAsOfToday) {
    ListFamily f;
    // The host date is set first, and applyOptions is run after it so the heading takes that date;
    // the ages in the golden file depend on it too.
    f.rig.fx.host.date = {2026, 6, 10};
    f.rig.st().applyOptions();  // today's heading date
    f.rig.toDisk();
    kw::NameListSettings settings;
    settings.list = kw::NameListSettings::List::Birthdays;
    settings.prepare.emplace().unknownBirths = true;  // the dead left out
    settings.date = false;  // the ages bring it back
    settings.ages = kw::NameListSettings::Ages::AsOfToday;
    RunList(f, settings);
    // Birthday lines store the date as month, day, year: "12-Mar-1920" gives "03121920", "
    // 1-Jan-1922" keeps the blank day as "01 11922", and the unreadable month of "xx-Foo-1960"
    // becomes two blanks before "xx". A wife is filed under her husband's surname (Mary as "Smith,
    // Mary"), and Ann is missing because she is dead.
    EXPECT_EQ(f.data("BIRTH1.DTA"), workLine("Smith, John Albert", 1, "03121920") + workLine("Smith, Mary", 2, "01 11922") +
                                        workLine("Brown, Peter, Jr.", 6, "06201950") + workLine("Adams, Zoe", 7, "") +
                                        workLine("Brown, Carl", 8, "  xx1960"));
    kwtest::ExpectGolden(f.rig.output(), "lists_birthday.txt");
}

// Without unknown births, a birth date that gives no day and month (a year
// alone, a phrase, a garbled date) is no birthday either: those persons are
// left out and counted, where they were filed under a day ("1887" under the
// 18th) and a month ("ABT 1333" under "AB").
TEST(NameLists, BirthdayListLeavesOutDatesWithoutDayAndMonthAndSaysHowMany) {
    ListFamily f;
    // Added after the fixture, these two get the next record numbers, 9 and 10.
    f.rig.tree.person("Hugo Year", 'M', "1887");
    f.rig.tree.person("Ida Phrase", 'F', "ABT 1333");
    f.rig.ready();
    f.rig.toDisk();
    f.keys().type("6").line("n").line("n").line("").line("").line("");  // unknown births out, the dead out
    f.keys().type("7").press(Enter).line("n").line("n");
    f.run();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    // Only John, Mary and Peter remain. Of the others Ann is dead and Zoe has no date at all,
    // which leaves Carl, Hugo and Ida as the three counted in the message.
    EXPECT_EQ(f.data("BIRTH1.DTA"), workLine("Smith, John Albert", 1, "03121920") + workLine("Smith, Mary", 2, "01 11922") +
                                        workLine("Brown, Peter, Jr.", 6, "06201950"));
    EXPECT_TRUE(kwtest::ShownAnywhere(f.rig.fx.console, "Left out, as their birth dates give no day and month: 3 persons"));
    kwtest::ExpectGolden(f.rig.output(), "lists_birthday_known_days.txt");
}

TEST(Birthdays, ADateGivesABirthdayOnlyWithADayAndAMonth) {
    struct Case {
        const char* date;
        int format;
        bool birthday;
    };
    // Format 1 reads day, month name, year, so a blank day or a month name it cannot read fails.
    // Under format 0 the month comes first, so 12-31-1999 passes and 13-01-1999, with month 13,
    // fails; format 9 reads 31-12-1999 day first.
    for (const Case c : {Case{"12-Mar-1920", 1, true}, Case{" 1-Jan-1922", 1, true}, Case{"1887", 1, false},
                         Case{"ABT 1333", 1, false}, Case{"xx-Foo-1960", 1, false}, Case{"  -Mar-1920", 1, false},
                         Case{"31-Dec-1999", 1, true}, Case{"12-31-1999", 0, true}, Case{"1887", 0, false},
                         Case{"13-01-1999", 0, false}, Case{"31-12-1999", 9, true}}) {
        kw::RecordEvent born;
        born.date = kw::FitField(c.date, 15);
        EXPECT_EQ(kw::HasBirthday(born, c.format), c.birthday) << c.date << " format " << c.format;
    }
}

TEST(NameLists, DescendantsWithSpousesAndAnAddedPerson) {
    ListFamily f;
    const int ann = f.ann;
    // The new marriage gives John's daughter Ann a husband, Peter, and a son, Carl, so the
    // descendants walk goes two generations deep and picks up a spouse on the way.
    f.rig.tree.marry(f.peter, ann, {f.carl});
    f.rig.ready();
    f.keys().type("3").line("n").line("1").line("y");  // descendants of John, spouses too
    f.keys().type("7").press(Enter).press(Enter);    // Zoe added, then done
    f.keys().line("n");                                // not sorted
    f.run();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    // Walk order puts each spouse straight after the person (Mary after John, Peter after Ann), a
    // child after the parents, and the hand-added Zoe last.
    EXPECT_EQ(f.data("ALPHA1.DTA"), workLine("Smith, John Albert", 1, "12-Mar-1920") + workLine("Jones, Mary", 2, " 1-Jan-1922") +
                                        workLine("Smith, Ann", 3, "05-May-1954") + workLine("Brown, Peter, Jr.", 6, "20-Jun-1950") +
                                        workLine("Brown, Carl", 8, "xx-Foo-1960") + workLine("Adams, Zoe", 7, ""));
    EXPECT_EQ(f.data("ALPHA2.DTA"), "");
}

TEST(NameLists, EscDuringTheDescendantsWalkLeavesTheWorkFileUnsorted) {
    ListFamily f;
    f.keys().type("3").line("n").line("1").line("n");
    f.keys().interrupt(kw::keys::Esc);
    f.run();
    // The interrupt notice appears on row 19, and the walk stops before the sort is offered, so
    // ALPHA2.DTA is never written.
    EXPECT_TRUE(f.rig.fx.console.everShown(19, 1, " - INTERRUPTED - "));
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    EXPECT_EQ(f.data("ALPHA2.DTA"), "");
}

TEST(NameLists, PrintingBeforeSortingSaysTheFileDoesNotExist) {
    ListFamily f;
    f.rig.toDevice(kw::DeviceKind::Display);
    f.keys().type("7").line("n");
    f.run();
    auto& console = f.rig.fx.console;
    // Asking to print the birthday list before BIRTH2.DTA exists beeps once and shows both lines
    // of the message instead of printing.
    EXPECT_EQ(console.beeps(), 1);
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "The file:  BIRTH2.DTA does not exist."));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "You must sort the file before printing"));
}

// A work file that cannot be written stops the list before the sort; the
// sorted file of an earlier run stays as it was.
TEST(NameLists, AWorkFileThatCannotBeWrittenStopsTheListWithAMessage) {
    const std::string earlier = workLine("Older, List", 1, "");
    {
        ListFamily f;
        // A directory under the work file's name makes opening it for writing fail.
        std::filesystem::create_directory(f.rig.fx.dir.file("ALPHA1.DTA"));
        kwtest::writeFile(f.rig.fx.dir.file("ALPHA2.DTA"), earlier);
        f.keys().type("3").line("").line("");
        f.run();
        EXPECT_TRUE(kwtest::ShownAnywhere(f.rig.fx.console, " The file ALPHA1.DTA could not be written:"));
        EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);  // no sort question
        EXPECT_EQ(f.data("ALPHA2.DTA"), earlier);
    }
    {
        // The disk fills up after two lines.
        ListFamily f;
        kwtest::writeFile(f.rig.fx.dir.file("ALPHA2.DTA"), earlier);
        f.keys().type("3").line("").line("");
        // SIGXFSZ is ignored so that going past the file-size limit makes the write fail with an
        // error instead of ending the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        // With room for two work lines only, the third line's write is the one that fails.
        full.rlim_cur = 2 * kw::kWorkLineLength;
        setrlimit(RLIMIT_FSIZE, &full);
        f.run();
        // The limit and the handler go back to what they were as soon as the run ends, because
        // they apply to the whole test process.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(kwtest::ShownAnywhere(f.rig.fx.console, " The file ALPHA1.DTA could not be written:"));
        EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
        EXPECT_EQ(f.data("ALPHA2.DTA"), earlier);
    }
}

TEST(NameLists, ASortThatFailsIsToldAndNothingIsPrinted) {
    ListFamily f;
    // A directory under the sorted file's name gives the sort nowhere to write its output.
    std::filesystem::create_directory(f.rig.fx.dir.file("ALPHA2.DTA"));
    f.keys().type("3").line("").line("").line("");
    f.run();
    EXPECT_TRUE(kwtest::ShownAnywhere(f.rig.fx.console, "The sort failed: "));
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);  // back to the main menu, not the list menu
}

TEST(NameLists, EscOnThePrinterEndsTheListWithAMessageAndAFormFeed) {
    ListFamily f;
    const std::string printer = f.rig.fx.dir.file("printer.out");
    // The printer port is sent to a file through this variable, so what the printer received can
    // be read back.
    f.rig.fx.host.environment["KINWARD_LPT1"] = printer;
    f.rig.st().options.setNumber(kw::Setting::Regular1, 0);
    f.keys().type("1").line("1").line("n").line("");  // from 1, no date, printer ready
    // The two heading lines and the look before John's line pass; Esc comes at the end of his line.
    f.keys().interrupt(kw::keys::Char('x')).interrupt(kw::keys::Char('x')).interrupt(kw::keys::Char('x'));
    f.keys().interrupt(kw::keys::Esc);
    f.run();
    const std::string out = kwtest::readFile(printer);
    EXPECT_NE(out.find("John Albert Smith"), std::string::npos);
    EXPECT_EQ(out.find("Mary Jones"), std::string::npos);
    // The interrupted printout ends with its notice and a form feed, and Mary's line never follows
    // John's.
    EXPECT_TRUE(out.ends_with("\r\n- PRINTOUT INTERRUPTED -\r\n\f")) << out;
}

TEST(NameLists, WorkLinesOfOnePerson) {
    kwtest::FamilyTree t;
    const int john = t.person("John Smith", 'M');
    const int mary = t.person("Mary Jones", 'F', "04-05-1954");
    const int nameless = t.person("", 'M');
    const int lee = t.person("Lee Wong", 'F', "05-MAY-1954");
    const int m = t.marry(john, mary);
    t.marry(nameless, lee);
    // A record built by hand and never stored, so its number, 12, appears only through the record
    // itself.
    PersonRecord twelve;
    twelve.number = kw::NumberText(12);
    twelve.name = kw::FitField("John Albert Smith", 40);
    twelve.events[PersonRecord::Born].date = kw::FitField("05-MAY-1954", 15);
    EXPECT_EQ(kw::AlphaWorkLine(twelve), kw::FitField("Smith, John Albert", 41) + "12   05-MAY-1954\r\n");
    // With format 1, "05-MAY-1954" becomes month 05, day 05, "05051954".
    EXPECT_EQ(kw::BirthdayWorkLine(t.files, twelve, 1), kw::FitField("Smith, John Albert", 41) + "12   05051954   \r\n");
    // Format 9 reads "04-05-1954" day first, so month 05 and day 04 give "05041954", and Mary
    // takes her husband's surname.
    EXPECT_EQ(kw::BirthdayWorkLine(t.files, t.files.readPerson(mary), 9),
              kw::FitField("Smith, Mary", 41) + kw::NumberText(mary) + "05041954   \r\n");
    EXPECT_EQ(kw::BirthdayNameText(t.files, t.files.readPerson(lee)), kw::FitField("Lee Wong", 41));  // husband nameless
    // With the husband link cleared, Mary has no surname to take and her name is returned as
    // stored, not turned around.
    t.editMarriage(m, [](kw::MarriageRecord& rec) { rec.husband = kw::RecordRef(); });
    EXPECT_EQ(kw::BirthdayNameText(t.files, t.files.readPerson(mary)), kw::FitField("Mary Jones", 41));
    EXPECT_EQ(kw::BirthdayNameText(t.files, t.files.readPerson(john)), kw::FitField("Smith, John", 41));
}

TEST(NameLists, BirthdayNamesAndAges) {
    // Only record 6 has a stored name; for every other number the printed name has to be rebuilt
    // from the work line.
    auto stored = [](int n) { return n == 6 ? kw::FitField("Peter Brown, Jr.", 40) : std::string(40, ' '); };
    struct NameCase {
        std::string line;
        std::string printed;
    };
    const NameCase names[] = {
        {workLine("Smith, Mary", 2, ""), "Mary Smith"},
        {workLine("Brown, Peter, Jr.", 6, ""), "Peter Brown, Jr."},
        {workLine("Brown, Peter, Jr.", 9, ""), "Peter, Jr. Brown"},  // not a person: taken apart at the comma
        {workLine("Madonna", 3, ""), kw::FitField("Madonna", 40)},
        {workLine(",Odd", 3, ""), kw::FitField(",Odd", 40)},
    };
    for (const NameCase& c : names) EXPECT_EQ(kw::BirthdayPrintedName(c.line, 8, stored), c.printed) << c.line;

    struct AgeCase {
        int month, day, year;
        bool today;
        int age;
    };
    const kw::CivilDate tenthOfJune{2026, 6, 10};
    // Taking 10 Jun 2026 as the day: born 20 Jun 1950 gives 75 counted as of today, as the
    // birthday has not yet come, but 76 when not counted as of today; a birthday on 10 Jun itself
    // already counts. A year still to come gives a negative age: 2026 minus 2027, less one for the
    // birthday not yet reached, is -2.
    const AgeCase ages[] = {{6, 20, 1950, true, 75}, {6, 20, 1950, false, 76}, {6, 10, 1950, true, 76},
                            {1, 1, 1950, true, 76},  {12, 31, 2027, true, -2}};
    for (const AgeCase& c : ages)
        EXPECT_EQ(kw::BirthdayAge(tenthOfJune, c.month, c.day, c.year, c.today), c.age) << c.month << "/" << c.day;
}

TEST(NameLists, NamesThatAreNotListed) {
    // A blank name, "not used" or "*Unknown" in any case is left out, but the same words followed
    // by more text are listed.
    const std::pair<std::string, bool> cases[] = {{"", true},          {"not used", true},  {"NOT USED x", false},
                                                  {"*Unknown", true},   {"*UNKNOWN Jones", false}, {"Ann Lee", false}};
    for (const auto& [name, left] : cases) {
        PersonRecord p;
        p.name = kw::FitField(name, 40);
        EXPECT_EQ(kw::NotListed(p), left) << name;
    }
}

}  // namespace
