// Runs driven by a script of keys: the arguments, the run on the headless
// console, and the built program started with --keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program/program_run.h"
#include "kinward/kinward_program.h"
#include "kinward/sample_family.h"
#include "platform/headless_console.h"
#include "platform/host.h"
#include "scripted/built_programs.h"
#include "support/test_support.h"

using namespace kw;
using namespace kwtest;

namespace {

// The sample family in a directory of its own.
class SampleDirectory {
public:
    // The dir member is built before this body runs, even though it is declared below, so writing
    // into it here is sound; a failed write throws with its reason so no test runs on a partial
    // sample.
    SampleDirectory() {
        if (const kw::Status written = WriteSampleFamily(dir.str()); !written) throw std::runtime_error(written.reason());
    }
    TempDir dir;
};

// The directory is captured by value, so the body stays valid after the caller's string is gone
// and can be handed to several runs.
ProgramBody Kinward(const std::string& directory) {
    return [directory](Console& console, Host& host) { RunKinward(console, host, directory); };
}

// A notation that fails to parse counts as a failed expectation, but the test goes on with
// whatever keys were read.
std::vector<NotedKey> Keys(std::string_view notation) {
    const KeyNotation read = ReadKeyNotation(notation);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.keys;
}

// Rows are numbered from 1 through kRows; the first row holding the text anywhere ends the search.
bool Shows(const Page& page, std::string_view text) {
    for (int row = 1; row <= kRows; ++row)
        if (page.text(row).find(text) != std::string::npos) return true;
    return false;
}

// Each row gives the arguments and the parse expected; when an error is expected only the error is
// compared, so the other fields of such rows are not checked.
TEST(RunArguments, NoneRunOnTheTerminalKeysAndScreenRunAScriptAnythingElseIsRefused) {
    const struct {
        std::vector<std::string> arguments;
        bool scripted;
        std::string keysFile;
        bool screen;
        std::string error;
    } cases[] = {
        {{}, false, "", false, ""},
        {{"--keys", "report.keys"}, true, "report.keys", false, ""},
        {{"--screen", "--keys", "-"}, true, "-", true, ""},
        {{"--keys", "-", "--screen"}, true, "-", true, ""},
        {{"--keys"}, false, "", false, "--keys needs a file of keys, or - for standard input"},
        {{"--keys", ""}, false, "", false, "--keys needs a file of keys, or - for standard input"},
        {{"--screen"}, false, "", true, "--screen goes with --keys"},
        {{"--keys", "a", "--keys", "b"}, true, "a", false, "--keys is given twice"},
        {{"--keys", "a", "--screen", "--screen"}, true, "a", true, "--screen is given twice"},
        {{"-k", "a"}, false, "", false, "unknown argument -k"},
        {{"FAMILY"}, false, "", false, "unknown argument FAMILY"},
        {{"--keys", "a", "extra"}, true, "a", false, "unknown argument extra"},
    };
    for (const auto& c : cases) {
        const ParsedRunRequest parsed = ParseRunArguments(c.arguments);
        // Failures are labelled by the first argument alone, so rows that share it, such as the
        // several starting with --keys, are told apart only by the error shown.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(parsed.error, c.error) << shown;
        if (!c.error.empty()) continue;
        EXPECT_EQ(parsed.request.scripted, c.scripted) << shown;
        EXPECT_EQ(parsed.request.keysFile, c.keysFile) << shown;
        EXPECT_EQ(parsed.request.screen, c.screen) << shown;
    }
}

TEST(ScriptedRun, KinwardStartsAndStopsOnTheKeysOfAScript) {
    SampleDirectory sample;
    HeadlessHost host;
    const ScriptedRun run = RunScripted(Keys("# start, then Stop\n{Enter}\ns"), host, Kinward(sample.dir.str()));
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.lastLine, 3);
    EXPECT_TRUE(Shows(run.lastPage, "Thank you for using Kinward."));
}

TEST(ScriptedRun, KeysThatRunOutEndTheRunWithItsOwnStatusAndTheLineOfTheLastKey) {
    SampleDirectory sample;
    HeadlessHost host;
    const ScriptedRun run = RunScripted(Keys("{Enter}\n\n{F9}\n# the menu waits now\n"), host, Kinward(sample.dir.str()));
    EXPECT_EQ(run.status, run_status::kKeysRanOut);
    EXPECT_TRUE(run.keysRanOut);
    EXPECT_EQ(run.lastLine, 3);
    // F9 moved the output on to the screen.
    EXPECT_EQ(run.lastPage.text(23, 61, 6), "SCREEN");

    // With no keys at all the run ends at once on the title screen and lastLine is 0.
    const ScriptedRun none = RunScripted({}, host, Kinward(sample.dir.str()));
    EXPECT_TRUE(none.keysRanOut);
    EXPECT_EQ(none.lastLine, 0);
    EXPECT_TRUE(Shows(none.lastPage, "Push enter to start"));
}

// Neither a jump to 3 nor one to 99 adds anything to host.started; in both the program returns to
// its menu and then waits for keys that are not there.
TEST(ScriptedRun, AJumpStartsNoOtherProgramAndSaysWhy) {
    SampleDirectory sample;
    HeadlessHost host;
    const ScriptedRun run = RunScripted(Keys("{Enter}j3{Enter}"), host, Kinward(sample.dir.str()));
    EXPECT_TRUE(host.started.empty());
    EXPECT_TRUE(run.keysRanOut);  // back on the menu, waiting
    const ScriptedRun shell = RunScripted(Keys("{Enter}j99{Enter}"), host, Kinward(sample.dir.str()));
    EXPECT_TRUE(host.started.empty());
    EXPECT_TRUE(shell.keysRanOut);


    // What the jump shows on its screen, and that the date and environment still come from the host.
    host.environment["KINWARD_LPT1"] = "lpt.prn";
    // The body is given the host as the scripted run presents it: starting another program returns
    // a reason, the shell returns -1, while the environment set above and the date still pass
    // through.
    RunScripted({}, host, [](Console&, Host& h) {
        EXPECT_EQ(h.replaceWithProgram("kwreport"), "kwreport is not started in a run from a script of keys");
        EXPECT_EQ(h.runShell(), -1);
        EXPECT_EQ(h.env("KINWARD_LPT1"), "lpt.prn");
        EXPECT_EQ(h.today().year, 2026);
    });
    EXPECT_TRUE(host.started.empty());
}

// With capsLock on, a becomes A, B becomes b, the digit is unchanged and F1, being no character,
// is written as *; so the four keys give "Ab1*".
TEST(ScriptedRun, TheSoftwareCapsLockTurnsTypedLettersAsOnTheTerminal) {
    HeadlessHost host;
    std::string typed;
    RunScripted(Keys("aB1{F1}"), host, [&](Console& console, Host&) {
        console.capsLock = true;
        for (int i = 0; i < 4; ++i) {
            const Key k = console.readKey();
            typed += k.isChar() ? static_cast<char>(k.ascii) : '*';
        }
    });
    EXPECT_EQ(typed, "Ab1*");
}

// The page holds the byte \x82, and the message quotes that row in its UTF-8 form; a cursor that
// is visible gives both row and column.
TEST(ScriptedRun, WhereItStoppedNamesTheScriptLineAndTheCursorsRow) {
    ScriptedRun run;
    run.keysRanOut = true;
    run.lastPage.put(24, 1, "Push enter \x82", kGreyOnBlack);
    run.lastPage.cursorRow = 24;
    run.lastPage.cursorCol = 13;
    run.lastLine = 7;
    EXPECT_EQ(WhereItStopped(run, "report.keys"),
              "the keys ran out after line 7 of report.keys while the program waited for a key\n"
              "the cursor stands at row 24, column 13, which reads \"Push enter \xC3\xA9\"");
    // lastLine 0 turns the wording into "before the first key", and a hidden cursor gives only the
    // row it was last on, with no column.
    run.lastLine = 0;
    run.lastPage.cursorShape = CursorShape::Hidden;
    EXPECT_EQ(WhereItStopped(run, "standard input"),
              "the keys ran out before the first key of standard input while the program waited for a key\n"
              "the cursor is hidden; it was last at row 24, which reads \"Push enter \xC3\xA9\"");
}

// Text put at column 3 leaves two leading spaces; each of the three box bytes becomes a three-byte
// UTF-8 sequence; rows 2 to 24 are empty lines, and the trailing blanks of "end  " are dropped,
// giving 25 lines in all.
TEST(ScriptedRun, ThePageAsTextHasTwentyFiveLinesInUtf8WithoutTrailingBlanks) {
    Page page;
    page.put(1, 3, "\xC9\xCD\xBB", kGreyOnBlack);
    page.put(25, 1, "end  ", kGreyOnBlack);
    EXPECT_EQ(PageText(page), "  \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n" + std::string(23, '\n') + "end\n");
}

// --- The built programs ---

// Both programs take the same arguments through the same code; each is
// started as built. stopped is a line of the screen each shows after Stop.
struct BuiltProgramCase {
    const char* name;
    const char* stopped;
};

// Each stopped line includes the frame's vertical bar in its UTF-8 form, as --screen prints it.
const BuiltProgramCase kBuiltPrograms[] = {
    {"kinward", "\xE2\x94\x82    Thank you for using Kinward.    \xE2\x94\x82"},
    {"kwreport", "\xE2\x94\x82 Thank you for using the Kinward reports. \xE2\x94\x82"},
};

TEST(BuiltPrograms, ATinyScriptedRunStartsStopsAndPrintsTheLastScreen) {
    for (const BuiltProgramCase& program : kBuiltPrograms) {
        SCOPED_TRACE(program.name);
        SampleDirectory sample;
        writeFile(sample.dir.file("stop.keys"), "{Enter}\ns\n");
        const ProgramResult run = RunBuiltProgram(sample.dir.str(), program.name, "--keys stop.keys --screen");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(program.stopped), std::string::npos) << run.out;
        // With --screen the standard output is the last page alone, one line per row, so it holds
        // exactly 25 newlines.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
    }
}

// Without --screen nothing is printed; kinward's cursor is hidden at that point, so only the start
// of its second message is matched.
TEST(BuiltPrograms, KeysFromStandardInputThatRunOutGiveStatusThreeAndSayWhere) {
    SampleDirectory sample;
    const ProgramResult run = RunBuiltProgram(sample.dir.str(), "kinward", "--keys -", "{Enter}\n{F9}\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("kinward: the keys ran out after line 2 of standard input while the program waited for a key\n"
                           "kinward: the cursor is hidden; it was last at row "),
              std::string::npos)
        << run.err;

    // The report program waits on its menu's choice field, at row 15, column 50.
    const ProgramResult report = RunBuiltProgram(sample.dir.str(), "kwreport", "--keys - --screen", "{Enter}\n{F9}\n");
    // The kwreport error is compared whole: its cursor is visible on an empty choice field, so the
    // quoted text is empty.
    EXPECT_EQ(report.status, 3);
    EXPECT_EQ(report.err,
              "kwreport: the keys ran out after line 2 of standard input while the program waited for a key\n"
              "kwreport: the cursor stands at row 15, column 50, which reads \"\"\n");
    // F9 moved the output on to the screen.
    EXPECT_NE(report.out.find("\n   21 names in file\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("  SCREEN\n"), std::string::npos) << report.out;
}

TEST(BuiltPrograms, AScriptThatDoesNotReadRunsNothingAndWritesNothing) {
    for (const BuiltProgramCase& program : kBuiltPrograms) {
        SCOPED_TRACE(program.name);
        TempDir empty;
        writeFile(empty.file("bad.keys"), "{Enter}\nC\n{Entr}\n");
        const ProgramResult run = RunBuiltProgram(empty.str(), program.name, "--keys bad.keys --screen");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  std::string(program.name) + ": bad.keys, line 3: {Entr} is no key of the PC keyboard; nothing was run\n");
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(empty.path()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"bad.keys"});
    }
}

// Each refused run ends with status 2 and leaves the empty directory empty; a keys file that
// cannot be read gives its own reason in place of the usage.
TEST(BuiltPrograms, ArgumentsTheyDoNotTakeAreRefusedWithTheUsage) {
    for (const BuiltProgramCase& program : kBuiltPrograms) {
        TempDir empty;
        for (const char* arguments : {"--screen", "FAMILY", "--keys", "--keys missing.keys"}) {
            SCOPED_TRACE(std::string(program.name) + " " + arguments);
            const ProgramResult run = RunBuiltProgram(empty.str(), program.name, arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
            if (std::string(arguments) == "--keys missing.keys")
                EXPECT_NE(run.err.find(std::string(program.name) + ": cannot read the keys from missing.keys: "),
                          std::string::npos)
                    << run.err;
            else
                EXPECT_NE(run.err.find("\nusage: " + std::string(program.name) + " "), std::string::npos) << run.err;
        }
    }
}

}  // namespace
