#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kwreport/indented_report.h"
#include "kwreport/kwreport_fixture.h"
#include "kwreport/report_commands.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// kwreport report ARGUMENTS on the fixture's data directory.
int RunCommand(KwReportFixture& fx, const std::vector<std::string>& arguments) {
    return RunReportCommand(KwReportCommands(fx.dir.str()), arguments, fx.host);
}

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace

// The same answers given at the keyboard and on the command line write the
// same bytes, on each device of the program.
TEST(IndentedCommand, WritesWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;  // besides the person and the output
        std::function<void(KeyScript&)> answers;  // after the person
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwReportFixture fx;
        SmithFamily family(fx);
        const std::string printer = fx.programFile("LPT1.PRN");
        fx.host.environment["KINWARD_LPT1"] = printer;
        const bool toPrinter = c.device == DeviceKind::Printer;

        fx.st.output.select(c.device);
        KeyScript& keys = fx.console.script();
        if (!toPrinter) keys.press(keys::Enter);  // the file's name
        keys.line(std::to_string(family.john));
        c.answers(keys);
        IndentedReport(fx.st);
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        const std::string keyed = kwtest::readFile(toPrinter ? printer : fx.programFile("10DEC26.TXT"));
        ASSERT_FALSE(keyed.empty());
        if (toPrinter) std::filesystem::remove(printer);

        const std::string file = fx.programFile("COMMAND.TXT");
        std::vector<std::string> arguments = With({"indented", "--person", "John Smith"}, c.arguments);
        if (!toPrinter) arguments = With(arguments, {"-o", file});
        EXPECT_EQ(RunCommand(fx, arguments), 0);
        EXPECT_EQ(kwtest::readFile(toPrinter ? printer : file), keyed);
    }
}

TEST(IndentedCommand, GivesTheGoldenFileOfTheKeyedReport) {
    KwReportFixture fx;
    SmithFamily family(fx);
    const std::string file = fx.programFile("OUT.TXT");
    EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "--messages=all", "--size=regular", "--margin=2",
                              "--width=60", "--lines=30", "--code-numbers", "--reference", "--occupation",
                              "--index=regular", "-o", file}),
              0);
    KwReportFixture::expectGolden("indented_crlf.txt", kwtest::readFile(file));
}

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
        if (arguments.size() > 1 && std::find(arguments.begin(), arguments.end(), "-o") == arguments.end())
            arguments.insert(arguments.begin() + 1, {"-o", file});
        EXPECT_EQ(RunCommand(fx, arguments), 2);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(fx.programFile("LPT1.PRN")));
    }
}

TEST(ReportCommand, SeveralPersonsOfOneNameAreRefusedWithTheirNumbers) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // "?" for the given name: every Smith.
    const NamedPerson smiths = PersonNamed(fx.st, "? Smith");
    EXPECT_EQ(smiths.number, 0);
    EXPECT_NE(smiths.problem.find("1 John Smith"), std::string::npos) << smiths.problem;
    EXPECT_EQ(PersonNamed(fx.st, ".Mary Jones").number, family.mary);
    EXPECT_EQ(PersonNamed(fx.st, "#3").number, 3);
}

TEST(ReportCommand, FailsWithStatusOneWhenTheReportCannotRun) {
    {
        // No options file: the terminal's first run makes it.
        KwReportFixture fx;
        SmithFamily family(fx);
        std::filesystem::remove(fx.programFile("FOPTIONS.DT4"));
        EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "-o", fx.programFile("OUT.TXT")}), 1);
        EXPECT_FALSE(std::filesystem::exists(fx.programFile("OUT.TXT")));
    }
    {
        // An output file that cannot be made.
        KwReportFixture fx;
        SmithFamily family(fx);
        EXPECT_EQ(RunCommand(fx, {"indented", "--person", "1", "-o", fx.programFile("no/such/dir/OUT.TXT")}), 1);
    }
}

TEST(ReportCommand, ListAndHelpNameTheReportsAndTheQuestionsDefaults) {
    const ReportProgram program = KwReportCommands("/nowhere");
    const std::string list = ReportList(program);
    EXPECT_NE(list.find("I  indented"), std::string::npos) << list;
    const std::string help = ReportHelp(program, program.reports.front());
    for (const char* expected : {"--person N|NAME", "(must be given)", "--generations 2..10", "(default: 9)",
                                 "--messages all|none|starred", "(default: none)", "--code-numbers, --no-code-numbers",
                                 "--device codes|tabs|printer", "(default: codes)"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
}
