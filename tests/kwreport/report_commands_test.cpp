/*
 * Checks the command-line front end, RunReportCommand over KwReportCommands, against the keyed
 * reports. For the indented, register, cards and index reports, a run driven by a KeyScript writes
 * its output first, and then the same choices given as arguments must write the same bytes or a
 * stored golden file. The other tests pin the exit statuses: 0 for success; 2 for refused
 * arguments, with nothing written; 1 when the report cannot run, with the output file left as it
 * was. Each case builds a fresh KwReportFixture holding a SmithFamily. Printer output lands in the
 * file named by the KINWARD_LPT1 entry of fx.host's environment, so it can be read back like a
 * disk file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kwreport/cards.h"
#include "kwreport/indented_report.h"
#include "kwreport/kwreport_fixture.h"
#include "kwreport/register_report.h"
#include "kwreport/report_commands.h"
#include "platform/data_lock.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// kwreport report ARGUMENTS on the fixture's data directory.
int RunCommand(KwReportFixture& fx, const std::vector<std::string>& arguments) {
    // Passes fx.host, so the environment entries the tests set and the sleeps they check are the
    // ones the command sees. Returns the command's exit status unchanged, which the tests compare
    // with 0, 1 or 2.
    return RunReportCommand(KwReportCommands(fx.dir.str()), arguments, fx.host);
}

// Takes the first list by value so callers can pass braced lists, and returns it with more
// appended in order. For example, With({"indented", "--person", "1"}, {"-o", f}) gives the four
// original words followed by -o and f.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace

// The same answers given at the keyboard and on the command line write the
// same bytes, on each device of the program.
TEST(IndentedCommand, WritesWhatTheKeyedRunWrites) {
    // One device described two ways: answers are the keys typed after the person's number, and
    // arguments are the matching options, not counting --person and -o, which the loop adds
    // itself.
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;  // besides the person and the output
        std::function<void(KeyScript&)> answers;  // after the person
    };
    // Each Enter in a key script takes the offered answer, so an option left off the command line
    // must have the same value as its default for the bytes to match.
    const std::vector<Case> cases = {
        {"every answer typed, index in two columns", DeviceKind::DiskWithCodes,
         {"--device", "codes", "--messages", "all", "--size", "regular", "--margin", "2", "--width", "60", "--lines",
          "30", "--code-numbers", "--reference", "--occupation", "--index", "regular"},
         [](KeyScript& k) {
             k.press(keys::Enter).type("A").type("R").line("2").line("60").line("30");
             k.press(keys::Enter, 2).type("Y").type("Y").type("Y").press(keys::Enter);
             k.line("Y").press(keys::Enter).type("R");
         }},
        {"defaults in a file with tabs", DeviceKind::DiskWithTabs, {"--device", "tabs"},
         [](KeyScript& k) { k.press(keys::Enter, 12); }},
        {"whole words, starred lines, three generations from page 7, compressed index", DeviceKind::DiskWithCodes,
         {"--words", "whole", "--messages", "starred", "--generations", "3", "--first-page", "7", "--lines", "20",
          "--index", "compressed"},
         [](KeyScript& k) {
             k.type("W").type("*").press(keys::Enter, 3).line("20").press(keys::Enter).line("7");
             k.press(keys::Enter, 3).line("3");
             k.line("Y").press(keys::Enter).type("C");
         }},
        {"the printer", DeviceKind::Printer, {"--device", "printer", "--margin", "0", "--no-page-numbers"},
         [](KeyScript& k) { k.press(keys::Enter, 3).line("0").press(keys::Enter, 2).type("N").press(keys::Enter, 4); }},
    };
    // Each case runs the keyed report first and keeps its bytes. It then runs the command with a
    // different output file and requires byte-for-byte equality.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwReportFixture fx;
        SmithFamily family(fx);
        // The printer port is pointed at a file inside the program directory, so a printer run
        // leaves bytes the test can read.
        const std::string printer = fx.programFile("LPT1.PRN");
        fx.host.environment["KINWARD_LPT1"] = printer;
        const bool toPrinter = c.device == DeviceKind::Printer;

        fx.st.output.select(c.device);
        KeyScript& keys = fx.console.script();
        // Only disk devices ask for an output file name first. Enter accepts the offered name,
        // which is the 10DEC26.TXT read below.
        if (!toPrinter) keys.press(keys::Enter);  // the file's name
        keys.line(std::to_string(family.john));
        c.answers(keys);
        IndentedReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        const std::string keyed = kwtest::readFile(toPrinter ? printer : fx.programFile("10DEC26.TXT"));
        ASSERT_FALSE(keyed.empty());
        // Removes the keyed printer file so that the read after the command run sees only that
        // run's bytes.
        if (toPrinter) std::filesystem::remove(printer);

        const std::string file = fx.programFile("COMMAND.TXT");
        // The keys gave John's number, while the command names him as "John Smith". Both ways must
        // reach the same person.
        std::vector<std::string> arguments = With({"indented", "--person", "John Smith"}, c.arguments);
        // Printer runs get no -o, because the refusals test below expects the printer together
        // with a file to give status 2.
        if (!toPrinter) arguments = With(arguments, {"-o", file});
        EXPECT_EQ(RunCommand(fx, arguments), 0);
        EXPECT_EQ(kwtest::readFile(toPrinter ? printer : file), keyed);
    }
}

TEST(IndentedCommand, GivesTheGoldenFileOfTheKeyedReport) {
    KwReportFixture fx;
    SmithFamily family(fx);
    const std::string file = fx.programFile("OUT.TXT");
    // Uses the --name=value form throughout, which is accepted as well as the form with the value
    // as a separate word.
    EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "--messages=all", "--size=regular", "--margin=2",
                              "--width=60", "--lines=30", "--code-numbers", "--reference", "--occupation",
                              "--index=regular", "-o", file}),
              0);
    KwReportFixture::expectGolden("indented_crlf.txt", kwtest::readFile(file));
}

// The golden files of the keyed register tests, from the command line.
TEST(RegisterCommand, GivesTheGoldenFilesOfTheKeyedReport) {
    struct Case {
        const char* golden;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"register_crlf.txt",
         {"--messages", "all", "--spouse-messages", "--size", "regular", "--margin", "2", "--width", "60", "--lines",
          "30", "--code-numbers", "--reference", "--reference-word", "Ref.", "--occupation", "--occupation-word",
          "occ.", "--heading", "THE SMITH FAMILY", "--index", "regular"}},
        {"register_tabs.txt",
         {"--device", "tabs", "--words", "whole", "--messages", "unformatted", "--spouse-messages",
          "--generation-labels", "next", "--baptism", "if-birth-unknown", "--baptism-word", "bapt."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        KwReportFixture fx;
        SmithFamily family(fx);
        const std::string file = fx.programFile("OUT.TXT");
        // The outer With appends an empty list, so the arguments are just the report, person and
        // output followed by the case's options.
        EXPECT_EQ(RunCommand(fx, With(With({"register", "--person", "1", "-o", file}, c.arguments), {})), 0);
        KwReportFixture::expectGolden(c.golden, kwtest::readFile(file));
    }
}

// A person named, the printer, whole children's names and labelled events
// asked for: the keyed run's bytes.
TEST(RegisterCommand, WritesWhatTheKeyedRunWritesOnThePrinter) {
    KwReportFixture fx;
    SmithFamily family(fx);
    const std::string printer = fx.programFile("LPT1.PRN");
    fx.host.environment["KINWARD_LPT1"] = printer;
    KeyScript& keys = fx.console.script();
    keys.line("Thomas Smith").press(keys::F1);
    keys.type("W").press(keys::Enter, 3);        // whole names; abbreviations, no messages, labelled
    keys.press(keys::Enter).line("4").press(keys::Enter).line("40");  // compressed, margin 4, width, 40 lines
    keys.press(keys::Enter).line("3");           // page numbers from page 3
    keys.press(keys::Enter);                     // no code numbers
    keys.type("Y").line("chr.");                 // baptism
    keys.press(keys::Enter, 2);                  // no reference, no occupation
    keys.line("THOMAS").line("2");               // heading, two lines of top margin
    keys.line("N");                              // no index
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    const std::string keyed = kwtest::readFile(printer);
    ASSERT_FALSE(keyed.empty());
    std::filesystem::remove(printer);
    // The same choices as the keys above. Options not given take their defaults, which stand for
    // the Enter presses in the key script.
    EXPECT_EQ(RunCommand(fx, {"register", "--person", "Thomas Smith", "--device", "printer", "--children", "whole",
                              "--margin", "4", "--lines", "40", "--first-page", "3", "--baptism", "yes",
                              "--baptism-word", "chr.", "--heading", "THOMAS", "--top-margin", "2"}),
              0);
    EXPECT_EQ(kwtest::readFile(printer), keyed);
}

// Every refusal must return 2 and must create neither the output file nor the printer's file.
TEST(ReportCommand, RefusesBadArgumentsBeforeWritingAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"no report", {}},
        {"unknown report", {"ledger"}},
        {"unknown option", {"indented", "--person", "1", "--colour", "red"}},
        {"number out of range", {"indented", "--person", "1", "--generations", "11"}},
        {"not a number", {"indented", "--person", "1", "--margin", "five"}},
        {"choice not offered", {"indented", "--person", "1", "--messages", "some"}},
        {"choice not offered by this report", {"indented", "--person", "1", "--messages", "unformatted"}},
        {"choice in another case", {"register", "--person", "1", "--children", "Whole"}},
        {"choice of the index", {"register", "--person", "1", "--index", "wide"}},
        {"value missing at the end", {"indented", "--person", "1", "--lines"}},
        {"yes-no option with a value", {"indented", "--person", "1", "--reference=yes"}},
        {"negated option that is not yes-no", {"indented", "--person", "1", "--no-generations"}},
        {"option given twice", {"indented", "--person", "1", "--lines", "20", "--lines", "30"}},
        {"person missing", {"indented"}},
        {"person not in the file", {"indented", "--person", "999"}},
        {"name nobody has", {"indented", "--person", "Nobody Known"}},
        {"a device kwreport does not have", {"indented", "--person", "1", "--device", "text"}},
        {"the printer with a file", {"indented", "--person", "1", "--device", "printer", "-o", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwReportFixture fx;
        SmithFamily family(fx);
        const std::string file = fx.programFile("OUT.TXT");
        fx.host.environment["KINWARD_LPT1"] = fx.programFile("LPT1.PRN");
        // The file right after the report's name, so an option at the end still lacks its value.
        std::vector<std::string> arguments = c.arguments;
        // Inserting at position 1 puts -o FILE right after the report name. A case with one word
        // or none, such as "person missing" ({"indented"}) or "no report", gets no -o. A case that
        // names its own -o keeps it.
        if (arguments.size() > 1 && std::find(arguments.begin(), arguments.end(), "-o") == arguments.end())
            arguments.insert(arguments.begin() + 1, {"-o", file});
        // Status 2 is kept for argument problems; the tests further down give status 1 when a run
        // itself fails.
        EXPECT_EQ(RunCommand(fx, arguments), 2);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(fx.programFile("LPT1.PRN")));
    }
}

TEST(ReportCommand, HelpListAndReportHelpAnswerWithoutOpeningAnything) {
    // No options file, no data: nothing is opened for these.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"--list"}, {"register", "--help"}, {"cards", "--batch", "range", "--help"}}) {
        // Each case gets a new empty temporary directory and a HeadlessHost, so any file a command
        // created would show up in the emptiness check.
        kwtest::TempDir empty;
        HeadlessHost host;
        EXPECT_EQ(RunReportCommand(KwReportCommands(empty.str()), arguments, host), 0) << arguments[0];
        // The directory must still be empty: help, list and per-report help answer without making
        // an options file, data or output.
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
}

// PersonNamed gives number 0 and a problem text listing the candidates with their numbers when
// more than one person matches.
TEST(ReportCommand, SeveralPersonsOfOneNameAreRefusedWithTheirNumbers) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // "?" for the given name: every Smith.
    const NamedPerson smiths = PersonNamed(fx.report(), "? Smith");
    EXPECT_EQ(smiths.number, 0);
    EXPECT_NE(smiths.problem.find("1 John Smith"), std::string::npos) << smiths.problem;
    // A leading "." is dropped before matching, and "#3" names person 3 by number.
    EXPECT_EQ(PersonNamed(fx.report(), ".Mary Jones").number, family.mary);
    EXPECT_EQ(PersonNamed(fx.report(), "#3").number, 3);
}

// Status 1 covers runs whose arguments were accepted but which could not produce a report.
TEST(ReportCommand, FailsWithStatusOneWhenTheReportCannotRun) {
    {
        // No options file: the terminal's first run makes it.
        KwReportFixture fx;
        SmithFamily family(fx);
        // Without FOPTIONS.DT4 the command does not make one. It fails, and no output file
        // appears.
        std::filesystem::remove(fx.programFile("FOPTIONS.DT4"));
        EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "-o", fx.programFile("OUT.TXT")}), 1);
        EXPECT_FALSE(std::filesystem::exists(fx.programFile("OUT.TXT")));
    }
    {
        // An output file that cannot be made.
        KwReportFixture fx;
        SmithFamily family(fx);
        // The output path lies in directories that do not exist, so the file cannot be created.
        EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "-o", fx.programFile("no/such/dir/OUT.TXT")}), 1);
    }
}

TEST(ReportCommand, ListAndHelpNameTheReportsAndTheQuestionsDefaults) {
    // A directory that does not exist is enough, because listing and help read no data.
    const ReportProgram program = KwReportCommands("/nowhere");
    const std::string list = ReportList(program);
    // Each report's list line shows a key letter followed by its command name.
    for (const char* line : {"R  register", "I  indented", "3  cards", "P  index"})
        EXPECT_NE(list.find(line), std::string::npos) << line << "\n" << list;
    const auto indented = std::find_if(program.reports.begin(), program.reports.end(),
                                       [](const ReportDescription& r) { return r.name == "indented"; });
    ASSERT_NE(indented, program.reports.end());
    const std::string help = ReportHelp(program, *indented);
    // Help shows the argument form, the allowed range or choices, and the default for each
    // question; a required question shows "(must be given)".
    for (const char* expected : {"--person N|NAME", "(must be given)", "--generations 2..10", "(default: 9)",
                                 "--messages all|none|starred", "(default: none)", "--code-numbers, --no-code-numbers",
                                 "--device codes|tabs|printer", "(default: codes)"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
}

TEST(SortedIndexCommand, PrintsTheIndexSortedAfterAReport) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // The index written and sorted after a register report, left unprinted.
    fx.st.output.select(DeviceKind::DiskWithCodes);
    // The keyed register run picks the disk file, starts at person 1, accepts the usual questions
    // and answers the index questions Y, Enter, X, leaving index work files for the index command
    // below.
    fx.console.script().press(keys::Enter).line("1");
    fx.acceptRegisterQuestions();
    fx.console.script().line("Y").press(keys::Enter).type("X");
    RegisterReport(fx.report());
    ASSERT_EQ(fx.console.keysLeft(), 0u);

    const std::string file = fx.programFile("INDEX.TXT");
    EXPECT_EQ(RunCommand(fx, {"index", "--columns", "compressed", "-o", file}), 0);
    KwReportFixture::expectGolden("index_three_columns.txt", kwtest::readFile(file));
}

// The index's work files are one program's at a time: while another holds
// them a report's index waits, then the run fails naming that program, and
// no work file is written or read.
TEST(SortedIndexCommand, WaitsForTheWorkFilesAnotherProgramHolds) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"a register report's index", {"register", "--person", "1", "--index", "regular"}},
        {"an indented report's index", {"indented", "--person", "1", "--index", "compressed"}},
        {"the index sorted earlier", {"index"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwReportFixture fx;
        SmithFamily family(fx);
        // An empty KWINDEX2.DTA exists in every case, so the index command has a work file to find
        // once the lock is released.
        kwtest::writeFile(fx.programFile("KWINDEX2.DTA"), "");
        WorkFileLock other;
        // The lock is taken under the name "kinward" by this same process, which is why the
        // expected message carries getpid().
        ASSERT_TRUE(other.tryAcquire(fx.dir.str(), "kinward").taken);
        const std::string file = fx.programFile("OUT.TXT");
        // Captures standard error so the message naming the holding program can be checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommand(fx, With(c.arguments, {"-o", file})), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("in use by kinward (process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << said;
        // The run's total recorded sleep must equal WorkFileLock::kPatienceMs: it waits that long
        // for the lock before failing.
        EXPECT_EQ(fx.host.sleptMs, WorkFileLock::kPatienceMs);
        // While locked, KWINDEX1.DTA must not appear and the output file must not be created.
        EXPECT_FALSE(std::filesystem::exists(fx.programFile("KWINDEX1.DTA")));
        EXPECT_FALSE(std::filesystem::exists(file));
        // Let go, the same run prints.
        other.release();
        EXPECT_EQ(RunCommand(fx, With(c.arguments, {"-o", file})), 0);
    }
}

// A run that fails after its report is written leaves its output file as
// it was: here the index cannot be written (a folder stands in the way of
// KWINDEX1.DTA), so the register report's pages are not added either.
TEST(ReportCommand, ARunThatFailsLeavesItsOutputFileAsItWas) {
    // Two starting states: an output file that already holds "kept", and no output file at all.
    for (const std::optional<std::string>& before : {std::optional<std::string>("kept\r\n"), std::optional<std::string>()}) {
        SCOPED_TRACE(before ? "a file that is there" : "no file");
        KwReportFixture fx;
        SmithFamily family(fx);
        const std::string file = fx.programFile("OUT.TXT");
        if (before) kwtest::writeFile(file, *before);
        // A directory with the work file's name makes writing the index fail after the report
        // pages exist.
        std::filesystem::create_directory(fx.programFile("KWINDEX1.DTA"));
        const std::vector<std::string> arguments{"register", "--person", "1", "--index", "regular", "-o", file};
        EXPECT_EQ(RunCommand(fx, arguments), 1);
        // A failed run must not create a file that was absent, nor change one that was present.
        EXPECT_EQ(std::filesystem::exists(file), before.has_value());
        if (before) {
            EXPECT_EQ(kwtest::readFile(file), *before);
        }

        // Once the index can be written the same run adds the report to the file.
        std::filesystem::remove(fx.programFile("KWINDEX1.DTA"));
        EXPECT_EQ(RunCommand(fx, arguments), 0);
        const std::string after = kwtest::readFile(file);
        const std::string kept = before.value_or("");
        // The successful run adds to the file: the earlier content stays as a prefix, and the
        // report follows it.
        EXPECT_EQ(after.substr(0, kept.size()), kept);
        EXPECT_NE(after.find("John Smith", kept.size()), std::string::npos) << after;
        // No entry ending in ".part" may remain in the data directory after the run.
        for (const auto& entry : std::filesystem::directory_iterator(fx.dir.path()))
            EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
    }
}

TEST(CardsCommand, GivesTheGoldenFilesOfTheKeyedRange) {
    struct Case {
        const char* golden;
        int lineEnd;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"cards_crlf.txt", 0, {"-o", "OUT.TXT"}},
        // No pause after each card: nobody stands at the printer.
        {"cards_printer_lfcr.txt", 1, {"--device", "printer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // LineEnd 0 goes with the crlf golden file and 1 with the lfcr one.
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::LineEnd, c.lineEnd); });
        SmithFamily family(fx);
        fx.host.environment["KINWARD_LPT1"] = fx.programFile("LPT1.PRN");
        std::vector<std::string> arguments =
            With({"cards", "--batch", "range", "--margin", "2", "--code-numbers", "--reference"}, c.arguments);
        // The relative "OUT.TXT" in the case is replaced by the full path inside the fixture's
        // directory.
        if (arguments.back() == "OUT.TXT") arguments.back() = fx.programFile("OUT.TXT");
        EXPECT_EQ(RunCommand(fx, arguments), 0);
        // The golden file is compared with the disk file when the case gave -o, and with the
        // printer's file otherwise.
        KwReportFixture::expectGolden(c.golden, kwtest::readFile(fx.programFile(c.arguments[0] == "-o" ? "OUT.TXT" : "LPT1.PRN")));
    }
}

TEST(CardsCommand, WritesWhatTheKeyedRunWritesForEachBatch) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::function<void(KeyScript&, const SmithFamily&)> batch;  // at the cards' prompt
    };
    // Each case pairs the keys typed at the cards prompt with the options that choose the same
    // batch.
    const std::vector<Case> cases = {
        {"one person by name", {"--person", "Emma Smith"},
         [](KeyScript& k, const SmithFamily&) { k.line("Emma Smith").press(keys::F1); }},
        {"descendants", {"--batch", "descendants", "--person", "1"},
         [](KeyScript& k, const SmithFamily&) { k.line("D").line("1"); }},
        {"ancestors", {"--batch", "ancestors", "--person", "Alice Smith"},
         [](KeyScript& k, const SmithFamily& f) { k.line("A").line(std::to_string(f.alice)); }},
        {"a range, each person", {"--batch", "range", "--each-person", "--to", "3"},
         [](KeyScript& k, const SmithFamily&) { k.line("R").type("2").press(keys::Enter).press(keys::Esc).line("3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwReportFixture fx;
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithTabs);
        KeyScript& keys = fx.console.script();
        // Key order here matches the questions asked before the cards prompt, so the batch keys
        // reach that prompt.
        keys.press(keys::Enter).line("").press(keys::Enter, 2);  // the file, no margin, no numbers or references
        c.batch(keys, family);
        keys.press(keys::Enter);  // the prompt left empty
        ThreeByFiveCards(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        const std::string keyed = kwtest::readFile(fx.programFile("10DEC26.TXT"));
        ASSERT_FALSE(keyed.empty());

        const std::string file = fx.programFile("OUT.TXT");
        EXPECT_EQ(RunCommand(fx, With({"cards", "--device", "tabs", "-o", file}, c.arguments)), 0);
        // Both runs write with tabs and must produce identical bytes.
        EXPECT_EQ(kwtest::readFile(file), keyed);
    }
}

TEST(CardsCommand, RefusesABatchItCannotPrint) {
    KwReportFixture fx;
    SmithFamily family(fx);
    const std::string file = fx.programFile("OUT.TXT");
    // Each refused batch returns 2: no person, a range whose start is after its end, a range end
    // of 99, and a descendants batch from family.harold.
    EXPECT_EQ(RunCommand(fx, {"cards", "-o", file}), 2);                                        // nobody named
    EXPECT_EQ(RunCommand(fx, {"cards", "--batch", "range", "--from", "5", "--to", "2", "-o", file}), 2);
    EXPECT_EQ(RunCommand(fx, {"cards", "--batch", "range", "--to", "99", "-o", file}), 2);
    EXPECT_EQ(RunCommand(fx, {"cards", "--batch", "descendants", "--person", std::to_string(family.harold), "-o", file}), 2);
    // After all four refusals, the output file must still not exist.
    EXPECT_FALSE(std::filesystem::exists(file));
}
