/*
 * Runs the main menu's utility routines against a UtilityRig. The rig supplies a KinwardState with
 * scripted keys, a console that records pages, beeps and a simulated clock, and a headless host
 * whose environment, free-space figure and list of started programs the tests set or read. Hooks
 * let a test act part way through a run: console.meanwhile as pages are recorded, host.whileAway
 * while a jump has left kinward. The tests cover the bytes PrintStrings sends, how Jump gives the
 * data lock and the terminal away and takes them back, and the counters it re-reads afterwards.
 * They also cover menu dispatch, reconstructing the alpha index, the low-disk warning and the help
 * screen.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/database/file_check.h"
#include "common/names_dates/names.h"
#include "kinward/disk_space_check.h"
#include "kinward/family_entry.h"
#include "kinward/help_screen.h"
#include "kinward/main_menu.h"
#include "kinward/print_strings.h"
#include "kinward/program_jump.h"
#include "kinward/reconstruct_index.h"
#include "kinward/utility_rig.h"

using namespace kw;
using kwtest::readFile;
using kwtest::UtilityRig;

namespace {

// Each choice is answered as a whole line, so choices({"4", ""}) picks 4 and then leaves with a
// blank answer.
KeyScript choices(std::initializer_list<const char*> typed) {
    KeyScript keys;
    for (const char* t : typed) keys.line(t);
    return keys;
}

}  // namespace

TEST(PrintStrings, SendsExactlyTheChosenBytesToTheFirstPort) {
    UtilityRig rig;
    const std::string lpt1 = rig.dir.file("lpt1.out");
    // The port environment variables point LPT1 and LPT2 at files, so whatever is sent can be read
    // back byte for byte.
    rig.host.environment["KINWARD_LPT1"] = lpt1;
    rig.host.environment["KINWARD_LPT2"] = rig.dir.file("lpt2.out");
    KinwardState& st = rig.start(
        choices({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", ""}));
    st.options.setNumber(Setting::PrinterPort, 2);  // the routine still uses the first port
    st.options.setText(TextSetting::PrinterString1, "27,69");
    st.options.setText(TextSetting::PrinterString2, "27 64");
    // String 3 is split on commas, slashes and backslashes; "1/2\\3" gives the values 1, 2 and 3,
    // and " 0 " gives 0. Values of 300, -1 and 65563 fall outside a byte and "ESC" is not a
    // number, so each is reported and left out. String 2's space-separated "27 64" is rejected as
    // a single value and sends nothing.
    st.options.setText(TextSetting::PrinterString3, "1/2\\3 , 300,-1,65563, 0 ,ESC");
    PrintStrings(st);

    EXPECT_EQ(rig.console.keysLeft(), 0u);
    // The explicit length 6 is needed because string 3 ends with a zero byte, and the constructor
    // from a literal alone would stop at it. Strings 4 to 13 are fixed printer commands, expected
    // in order after it.
    EXPECT_EQ(readFile(lpt1), std::string("\x1B" "E"                     // string 1
                                          "\x01\x02\x03\x00", 6)        // string 3, its good values
                                  + "\x1B@" "\x1B" "E" "\x1B&l0O" "\x1B&l1O" "\x1B&l7.27C" "\x1B&l5.55C"
                                    "\x1B&l6D" "\x1B&l7D" "\x1B&l8D" "\x1B(10U");
    EXPECT_FALSE(std::filesystem::exists(rig.dir.file("lpt2.out")));
    EXPECT_TRUE(rig.console.showed(6, 1, " Sent print string #2"));
    EXPECT_TRUE(rig.console.showed(7, 1, "Invalid value: 27 64"));
    EXPECT_TRUE(rig.console.showed(7, 1, "Invalid value: 300  Invalid value: -1  Invalid value: 65563  Invalid value: ESC"));
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(PrintStrings, ListsTheStringsAndCommands) {
    UtilityRig rig;
    rig.host.environment["KINWARD_LPT1"] = rig.dir.file("lpt1.out");
    KinwardState& st = rig.start(choices({""}));
    st.options.setText(TextSetting::PrinterString1, "27,69");
    PrintStrings(st);
    // The first recorded page is the list as shown while the first choice was awaited, before
    // anything was sent.
    const Page& shown = rig.console.pages.front();
    EXPECT_EQ(shown.rowText(1), " This routine will send to the printer the codes which are contained");
    EXPECT_EQ(shown.rowText(4), " Send string number (1 - 13)");
    EXPECT_EQ(shown.rowText(8), " Print string 1: 27,69");
    EXPECT_EQ(shown.rowText(10), " Print string 3:");
    EXPECT_EQ(shown.rowText(12), " 4 = Reset printer (IBM or Epson)   Esc @");
    EXPECT_EQ(shown.rowText(14), " Hewlett Packard Laserjet and Deskjet commands");
    EXPECT_EQ(shown.rowText(23), "13 = IBM character set with graphic lines");
    // Column 31 on row 4 is where the number field starts; the failure test reads the same two
    // columns.
    EXPECT_EQ(shown.cursorCol, 31);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.file("lpt1.out"))) << "nothing sent, nothing written";
}

// A send that fails says so and why beside a blank field at once: no pause
// holds the old number or takes the next key typed.
TEST(PrintStrings, ASendThatFailsSaysWhyAndAsksAgainAtOnce) {
    struct Case {
        const char* what;
        std::string port;  // KINWARD_LPT1
        std::string reason;
    };
    // This rig only supplies a temporary directory for building a path that cannot be created.
    UtilityRig dirs;
    const std::string missing = dirs.dir.file("no/such/dir/x.prn");
    const Case cases[] = {
        {"no printer", "", "No printer is set up for LPT1 (KINWARD_LPT1)"},
        {"a file that cannot be made", missing, "Cannot open " + missing + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        UtilityRig rig;
        rig.host.environment["KINWARD_LPT1"] = c.port;
        // The second choice is typed during the moment after the first.
        KeyScript keys = choices({"4"});
        // Interrupt keys arrive while the routine would be pausing after the first failure. A
        // clock still at 0 shows no pause was taken, so 5 and Enter go to the field asked again.
        keys.interrupt(keys::Char('5')).interrupt(keys::Enter).line("");
        PrintStrings(rig.start(std::move(keys)));
        EXPECT_EQ(rig.console.keysLeft(), 0u) << c.what;
        EXPECT_EQ(rig.console.clockMs(), 0) << c.what;
        // Two beeps: one for each failed send.
        EXPECT_EQ(rig.console.beeps(), 2) << c.what;
        // As the field is asked again after each failure: blank, with the failure beside it.
        for (const char* number : {"4", "5"}) {
            const std::string failed = std::string(" Print string #") + number + " was not sent";
            // Some recorded page must show all three at once: the failure on row 6, a blank field
            // at row 4, column 31, and the reason on row 25.
            const bool asked = std::any_of(rig.console.pages.begin(), rig.console.pages.end(), [&](const Page& p) {
                return p.rowText(6) == failed && p.text(4, 31, 2) == "  " && p.rowText(25) == " " + c.reason;
            });
            EXPECT_TRUE(asked) << c.what << ": " << number;
        }
        EXPECT_FALSE(rig.console.showed(6, 1, " Sent print string")) << c.what;
    }
}

// Once the port can be written again, the next send goes and the failure goes from the screen.
TEST(PrintStrings, ASendAfterAFailureTriesThePortAfresh) {
    UtilityRig rig;
    const std::string lpt1 = rig.dir.file("later/lpt1.out");
    rig.host.environment["KINWARD_LPT1"] = lpt1;
    KinwardState& st = rig.start(choices({"4", "5", ""}));
    // The hook runs as pages are recorded. Once the failure of #4 is on screen it creates the
    // missing directory, so the send of #5 can open the port file.
    rig.console.meanwhile = [&](const Page& page) {
        if (page.rowText(6) == " Print string #4 was not sent") std::filesystem::create_directories(rig.dir.file("later"));
    };
    PrintStrings(st);
    // Only #5's bytes reach the file; #4 failed before anything was written.
    EXPECT_EQ(readFile(lpt1), "\x1B" "E");
    EXPECT_EQ(rig.row(6), " Sent print string #5");
    EXPECT_EQ(rig.row(25), "");
    EXPECT_EQ(rig.console.beeps(), 1);
}

TEST(Jump, StartsTheChosenProgramByItsLowerCaseName) {
    struct Case {
        const char* typed;
        const char* program;  // empty: nothing is started
        const char* shown;
    };
    const Case cases[] = {
        {"3", "kwreport", "KWREPORT"}, {"1", "revod", "REVOD"}, {"5", "dadodoru", "DADODORU"},
        {"6", "zorura", "ZORURA"},     {"", "", ""},            {"7", "", ""},
        {"98", "", ""},                {"-3", "", ""},
    };
    for (const Case& c : cases) {
        UtilityRig rig;
        KinwardState& st = rig.start(KeyScript().line(c.typed));
        Jump(st);
        EXPECT_EQ(rig.console.keysLeft(), 0u);
        EXPECT_FALSE(st.files.isOpen()) << c.typed << ": the files are closed first";
        // The empty program name marks the cases where no program may be started.
        if (*c.program == '\0') {
            EXPECT_TRUE(rig.host.started.empty()) << c.typed;
            continue;
        }
        // The host records the lower-case program name, while row 19 shows it in capitals.
        EXPECT_EQ(rig.host.started, std::vector<std::string>{c.program}) << c.typed;
        EXPECT_EQ(rig.row(19), c.shown);
        // The headless host cannot start programs: the reason stays on the screen.
        EXPECT_EQ(rig.row(21), std::string("cannot start ") + c.program);
        EXPECT_EQ(rig.console.beeps(), 1);
    }
}

TEST(Jump, TheTerminalIsHandedOverToTheOtherProgramAndTakenBackAfter) {
    // A program that does not start, and the shell that ends.
    for (const char* typed : {"3", "99"}) {
        UtilityRig rig;
        Jump(rig.start(KeyScript().line(typed)));
        // One entry of true means the terminal was handed over exactly once, whether the program
        // failed to start or the shell ran and ended. A console that is not suspended afterwards
        // shows it was taken back.
        EXPECT_EQ(rig.host.terminalHandedOver, std::vector<bool>{true}) << typed;
        EXPECT_FALSE(rig.console.suspended) << typed;
    }
}

// While the other program or the shell has the terminal, kinward holds no
// lock on the data: the report program may read them, a utility change
// them. Back again (the headless host starts nothing), kinward holds the
// writer's lock and keeps the others out.
TEST(Jump, TheDataAreLetGoWhileAwayAndTakenBackAfter) {
    for (const char* typed : {"3", "99"}) {
        SCOPED_TRACE(typed);
        UtilityRig rig;
        KinwardState& st = rig.start(KeyScript().line(typed));
        // The write lock is taken before the jump, so the test can see Jump give it up and take it
        // again.
        ASSERT_TRUE(st.lockData(DataLock::Access::Write, KinwardState::kName).taken);
        const std::string data = rig.dir.file("data");
        bool readerLetIn = false;
        bool writerLetIn = false;
        // The hook runs while Jump has left kinward. A reader and then a writer both getting in
        // shows that kinward holds no lock of either kind while away.
        rig.host.whileAway = [&] {
            DataLock report;
            readerLetIn = report.acquire(data, DataLock::Access::Read, "kwreport").taken;
            report.release();
            DataLock utility;
            writerLetIn = utility.acquire(data, DataLock::Access::Write, "dadodoru").taken;
        };
        Jump(st);
        EXPECT_TRUE(readerLetIn);
        EXPECT_TRUE(writerLetIn);
        ASSERT_TRUE(st.dataLock.held());
        EXPECT_EQ(st.dataLock.access(), DataLock::Access::Write);
        DataLock report;
        // After the jump, a reader is refused, and the holder named is this test's own process
        // under the kinward name.
        EXPECT_EQ(report.acquire(data, DataLock::Access::Read, "kwreport").holder,
                  "kinward (process " + std::to_string(::getpid()) + ")");
        // rowWith returns 0 when no row contains the text, so no in-use notice was shown.
        EXPECT_EQ(rig.rowWith("are in use by"), 0);
    }
}

// A program run from the shell still has the data when the shell ends:
// kinward says who, then waits for it (Enter tries again) or stops (S).
TEST(Jump, BackFromTheShellWhileAnotherWriterHasTheData) {
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops);
        UtilityRig rig;
        // The second answer is for the in-use notice: a blank line tries again, "s" stops.
        KinwardState& st = rig.start(KeyScript().line("99").line(stops ? "s" : ""));
        ASSERT_TRUE(st.lockData(DataLock::Access::Write, KinwardState::kName).taken);
        // The optional lets the test end the other writer's lock by reset while kinward's notice
        // is waiting.
        std::optional<DataLock> other;
        rig.host.whileAway = [&] {
            other.emplace();
            ASSERT_TRUE(other->acquire(rig.dir.file("data"), DataLock::Access::Write, "dadodoru").taken);
        };
        // The other program ends while the notice waits for the user.
        if (!stops) rig.console.meanwhile = [&](const Page&) { other.reset(); };
        if (stops) {
            // Choosing S throws ProgramEnd without taking the lock, and the other writer keeps its
            // own.
            EXPECT_THROW(Jump(st), ProgramEnd);
            EXPECT_FALSE(st.dataLock.held());
            EXPECT_TRUE(other->held());
        } else {
            Jump(st);
            EXPECT_TRUE(st.dataLock.held());
        }
        EXPECT_EQ(rig.console.keysLeft(), 0u);
        // The notice shows the data directory by its drive name and the other holder's name and
        // process.
        EXPECT_TRUE(rig.console.showed(2, 1, " The data files in C:"));
        EXPECT_TRUE(rig.console.showed(3, 1, " are in use by dadodoru (process " + std::to_string(::getpid()) + ")."));
    }
}

namespace {

// Add family: a new couple with a place each, the marriage saved, no child,
// and back to the menu.
void TypeCouple(KeyScript& k, const char* husband, const char* wife) {
    k.line(husband).line("5/4/1954").type("Leeds").press(keys::F1);
    k.line(wife).line("6/7/1955").type("York").press(keys::F1);
    k.line("6/7/1975").type("York").press(keys::F1);
    k.press(keys::Enter).press(keys::F1).press(keys::Enter);
}

}  // namespace

// Another kinward adds a family while this one is away at the shell. Back
// again, this one reads what it keeps about the files afresh: its next
// family is numbered after the other's, whose records stay as they were.
TEST(Jump, BackFromTheShellTheNextFamilyIsNumberedAfterWhatAnotherProgramAdded) {
    UtilityRig rig;
    // "99" runs the shell, and the couple typed after it is for kinward's own Add family once it
    // is back.
    KeyScript keys = KeyScript().line("99");
    TypeCouple(keys, "Adam Home", "Eve Home");
    KinwardState& st = rig.start(std::move(keys));
    ASSERT_TRUE(st.lockData(DataLock::Access::Write, KinwardState::kName).taken);
    // Before the jump all four counters stand at 1.
    ASSERT_EQ(st.next, (NextNumbers{1, 1, 1, 1}));

    rig.host.whileAway = [&] {
        // A second kinward, started from the shell on the same data.
        kwtest::PhotoConsole console;
        kwtest::RigHost host{console};
        host.environment = rig.host.environment;
        KinwardState other(console, host, rig.dir.str());
        other.options = NewOptions(true, "C:");
        other.applyOptions();
        ASSERT_TRUE(other.lockData(DataLock::Access::Write, KinwardState::kName).taken);
        ASSERT_TRUE(other.readDataFiles().opened);
        TypeCouple(console.script(), "John Away", "Mary Away");
        RunFamilyEntry(other, FamilyHandover{FamilyHandover::To::Add});
        EXPECT_EQ(console.keysLeft(), 0u);
        other.files.close();
    };
    Jump(st);
    // The counts the menu shows, the counters and the name index are the files' own.
    EXPECT_EQ(st.next, (NextNumbers{3, 2, 1, 4}));
    EXPECT_EQ(st.index.count(), 2);
    EXPECT_EQ(st.index.key(2), NameKey(FitField("Mary Away", 40)));

    // The files are reopened before Family entry runs; Jump does not leave them open.
    ASSERT_TRUE(st.reopenFiles());
    RunFamilyEntry(st, FamilyHandover{FamilyHandover::To::Add});
    EXPECT_EQ(rig.console.keysLeft(), 0u);
    const std::vector<std::string> names{"John Away", "Mary Away", "Adam Home", "Eve Home"};
    // Records 1 and 2 are the other program's couple and 3 and 4 this one's, so nothing was
    // overwritten.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(st.files.readPerson(n).name, FitField(names[static_cast<std::size_t>(n - 1)], 40)) << n;
    EXPECT_EQ(st.files.readMarriage(1).husband.value(), 1);
    EXPECT_EQ(st.files.readMarriage(2).husband.value(), 3);
    EXPECT_EQ(st.files.readMarriage(2).wife.value(), 4);
    // A second couple moves the counters from 3, 2, 1, 4 to 5, 3, 1, 7: by two, one, none and
    // three, the same steps as the first couple.
    EXPECT_EQ(st.next, (NextNumbers{5, 3, 1, 7}));
    EXPECT_FALSE(CheckDataFiles(st.files).damaged());
}

TEST(Jump, ShowsItsMenu) {
    UtilityRig rig;
    // Enter alone leaves the jump menu without starting anything, and its first page is the one
    // checked.
    Jump(rig.start(KeyScript().press(keys::Enter)));
    const Page& menu = rig.console.pages.front();
    EXPECT_EQ(menu.rowText(2), " If you have a floppy diskette system, use Stop instead of Jump");
    EXPECT_EQ(menu.rowText(4), " 1 = REVOD     descendant box chart");
    EXPECT_EQ(menu.rowText(8), " 5 = DADODORU  utilities, tiny tafels, pick printer, fix errors");
    EXPECT_EQ(menu.text(14, 1, 51), " Pick the number for the program you wish to start ");
    EXPECT_EQ(menu.text(14, 70, 2), "0 ");
    EXPECT_EQ(menu.rowText(17), " If the program does not start, then start the program from the A> or C> prompt");
}

// The shell's screen starts cleared with the way back on its first line, and
// the shell follows at once: what the user types after 99 is the shell's.
TEST(Jump, NinetyNineTellsHowToComeBackOnTheShellsScreenAndRunsTheShell) {
    UtilityRig rig;
    // The e and c typed after 99 stand for input meant for the shell. Two keys still unread
    // afterwards show that Jump took none of them.
    KinwardState& st = rig.start(KeyScript().line("99").interrupt(keys::Char('e')).interrupt(keys::Char('c')));
    Jump(st);
    EXPECT_EQ(rig.host.started, std::vector<std::string>{"<shell>"});
    // handOverLines records the text written to the screen handed over, and row 20 still shows it
    // afterwards.
    EXPECT_EQ(rig.console.handOverLines, std::vector<std::string>{"Type EXIT to return to KW"});
    EXPECT_EQ(rig.row(20), "Type EXIT to return to KW");
    EXPECT_EQ(rig.console.keysLeft(), 2u) << "no key typed for the shell is taken";
    EXPECT_EQ(rig.console.clockMs(), 0);
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(Jump, NinetyNineRunsTheShellAndTheMenuReopensTheFiles) {
    UtilityRig rig;
    KinwardState& st = rig.start(KeyScript().type("j").line("99"));
    // j at the menu runs Jump and 99 runs the shell. The menu then comes back and waits for a key,
    // so the script running out throws ScriptEnded.
    EXPECT_THROW(MainMenu(st), ScriptEnded);  // back on the menu, waiting for a choice
    EXPECT_EQ(rig.host.started, std::vector<std::string>{"<shell>"});
    EXPECT_TRUE(st.files.isOpen());
    EXPECT_NE(rig.rowWith("names in file"), 0);
}

TEST(MainMenu, UtilityChoicesRunTheirRoutines) {
    struct Case {
        const char* letter;
        const char* answer;  // what ends the routine at once
        int row, col;
        const char* firstScreen;
    };
    // Each answer ends its routine at once: a blank line for most, "n" to refuse reconstruction.
    const Case cases[] = {
        {"b", "", 3, 1, " This routine will allow you to easily make a backup copy of your data files."},
        {"r", "n", 1, 1, " If the alpha index file ALPHFILE.DT4 becomes bad, you will not be able to "},
        {"j", "", 2, 1, " If you have a floppy diskette system, use Stop instead of Jump "},
        {"p", "", 1, 1, " This routine will send to the printer the codes which are contained"},
        {"h", "", 2, 2, "Use ADD to add people to the file and to link people together."},
        {"e", "", 2, 6, "What is the name of the text file to edit? "},
    };
    for (const Case& c : cases) {
        UtilityRig rig;
        KinwardState& st = rig.start(KeyScript().type(c.letter).line(c.answer));
        EXPECT_THROW(MainMenu(st), ScriptEnded) << c.letter;
        EXPECT_TRUE(rig.console.showed(c.row, c.col, c.firstScreen)) << c.letter;
        // After every routine the files are open again and the menu's counts are back on the
        // screen.
        EXPECT_TRUE(st.files.isOpen()) << c.letter;
        EXPECT_NE(rig.rowWith("names in file"), 0) << c.letter << ": back on the menu";
    }
}

TEST(ReconstructIndex, RebuildsTheIndexOnlyOnYes) {
    struct Case {
        const char* answer;
        bool rebuilt;
    };
    for (const Case c : {Case{"y", true}, Case{"Y", true}, Case{"n", false}, Case{"", false}, Case{"yes", false}}) {
        UtilityRig rig;
        kwtest::writeSmallFamily(rig);
        // Ten bytes that cannot be a correct index for the family, so whether they get replaced
        // shows whether a rebuild happened.
        kwtest::writeFile(rig.dataFile("ALPHFILE.DT4"), "XXXXXXXXXX");  // short and wrong
        KinwardState& st = rig.start(KeyScript().line(c.answer));
        st.reconstructionDue = true;
        ReconstructIndex(st);
        EXPECT_EQ(rig.console.keysLeft(), 0u);
        // The answer is echoed after the question on row 5, so the text compared includes it.
        const std::string asked = std::string(" Do you want to reconstruct the alpha index now? ") + c.answer;
        EXPECT_EQ(rig.console.page().text(5, 1, static_cast<int>(asked.size())), asked) << c.answer;
        // Only "y" or "Y" rebuilds. "n", a blank answer and "yes" leave the file untouched and the
        // reconstruction still due.
        if (!c.rebuilt) {
            EXPECT_EQ(readFile(rig.dataFile("ALPHFILE.DT4")), "XXXXXXXXXX") << c.answer;
            EXPECT_TRUE(st.reconstructionDue);
            EXPECT_EQ(rig.row(7), "") << c.answer;
            continue;
        }
        EXPECT_EQ(readFile(rig.dataFile("ALPHFILE.DT4")), "SMITHJOHN LEE  MARY SMITHSMITH");
        EXPECT_EQ(st.index.key(2), "LEE  MARY ");
        EXPECT_FALSE(st.reconstructionDue);
        EXPECT_EQ(rig.row(7), "Reconstructing alpha index - please wait");
        // Row 9 shows the progress line for record 3, the last one indexed.
        EXPECT_EQ(rig.row(9), "3 " + kw::FitField("Smith", 40) + "  SMITHSMITH");
        EXPECT_EQ(rig.row(11), "Writing new index to file");
        // The rebuild takes at least a second of the console's clock.
        EXPECT_GE(rig.console.clockMs(), 1000);
    }
}

TEST(DiskSpaceCheck, WarnsOfLowSpaceUnlessOnlyTheNumberIsWanted) {
    struct Case {
        std::uint64_t free;
        int mode;
        const char* names;  // the warning's second line; empty: no warning
    };
    // 30,000 bytes for 93.75 names means each name is counted as 320 bytes. 480 / 320 = 1.5, which
    // goes to 2, and 160 / 320 = 0.5, which goes to 0. 30,001 bytes in mode 1 gets no warning.
    const Case cases[] = {
        {30'000, 1, "for 94 more names"},  // 93.75 rounds up
        {30'001, 1, ""},
        {480, 0, "for 2 more names"},  // 1.5: halves go to even
        {160, 1, "for 0 more names"},  // 0.5
        {30'000, kFreeBytesOnly, ""},
    };
    for (const Case& c : cases) {
        UtilityRig rig;
        rig.host.free = c.free;
        KinwardState& st = rig.start(KeyScript());
        // Whatever the mode and whether a warning is shown, the free byte count itself is
        // returned.
        EXPECT_EQ(DiskSpaceCheck(st, 0, c.mode), std::optional<std::uint64_t>(c.free));
        EXPECT_EQ(rig.console.page().text(22, 28, 30), kw::FitField(c.names, 30)) << c.free;
        if (*c.names != '\0') {
            EXPECT_EQ(rig.console.page().text(21, 28, 24), "You only have disk space");
            EXPECT_EQ(rig.console.page().text(23, 28, 12), "on this disk");
        }
    }
}

TEST(DiskSpaceCheck, DrivesGoThroughTheDriveMap) {
    UtilityRig rig;
    // Drive 1 is A:, which the map sends to the "floppy" directory, so the free figure is read and
    // the warning shown.
    rig.mapDrive('A', "floppy");
    rig.host.free = 1000;
    KinwardState& st = rig.start(KeyScript());
    EXPECT_EQ(DiskSpaceCheck(st, 1, 1), std::optional<std::uint64_t>(1000));
    EXPECT_EQ(rig.console.page().text(21, 28, 24), "You only have disk space");
    // The page is cleared so row 21 can only show what the second call writes.
    rig.console.page().clear();
    EXPECT_EQ(DiskSpaceCheck(st, 4, 1), std::nullopt) << "D: has no directory";
    EXPECT_EQ(rig.row(21), "") << "no meaningless count";
}

TEST(Help, ShowsItsScreenUntilEnterWithOrWithoutEffects) {
    for (int effects : {0, 1}) {
        UtilityRig rig;
        KinwardState& st = rig.start(KeyScript().press(keys::Enter));
        // Both settings of screen effects must end on the same screen after one Enter, with the
        // files still open.
        st.options.setNumber(Setting::ScreenEffects, effects);
        Help(st);
        EXPECT_EQ(rig.console.keysLeft(), 0u);
        // The last recorded page is the screen as it stood while Enter was awaited.
        const Page& shown = rig.console.pages.back();  // as Enter was waited for
        EXPECT_EQ(shown.text(2, 2, 62), "Use ADD to add people to the file and to link people together.");
        EXPECT_EQ(shown.text(25, 53, 23), "Push enter to continue ");
        EXPECT_NE(shown.rowText(1).find("Alt+1..Alt+0=F1..F10"), std::string::npos) << "the stand-in keys";
        EXPECT_TRUE(st.files.isOpen());
    }
}
