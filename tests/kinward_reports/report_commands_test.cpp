// kinward's reports from the command line: the same answers given at the
// keyboard and as options write the same bytes; the list, the help, and
// what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kinward/report_commands.h"
#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/sideways_patterns.h"
#include "kinward/reports/tree_chart.h"
#include "kinward/reports/word_search.h"
#include "kinward/sample_family.h"
#include "kinward_reports/descendant_family.h"
#include "kinward_reports/lineage_family.h"

namespace {

using kw::DeviceKind;
using kw::keys::Enter;
using kw::keys::Esc;
using kwtest::DescendantRig;
using kwtest::KinwardFixture;

// kinward report ARGUMENTS on the fixture's data directory.
int RunCommand(KinwardFixture& fx, const std::vector<std::string>& arguments) {
    return kw::RunReportCommand(kw::KinwardReportCommands(fx.dir.str()), arguments, fx.host);
}

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::string DeviceName(DeviceKind device) {
    return device == DeviceKind::Printer ? "printer" : device == DeviceKind::DiskWithCodes ? "codes" : "text";
}

// One report run twice on the same files: keyed from the menu's routine
// (the keys after the output file's name), then from the command line with
// the options given; the bytes of each.
struct TwoRuns {
    std::string keyed;
    std::string command;
};

enum class FileName { First, AfterTheQuestions };

TwoRuns RunBoth(KinwardFixture& fx, DeviceKind device, FileName asked, const std::function<void(kw::KeyScript&)>& keys,
                const std::function<void(kw::KinwardState&)>& menuRoutine, std::vector<std::string> arguments) {
    const std::string printer = fx.dir.file("LPT1.PRN");
    fx.host.environment["KINWARD_LPT1"] = printer;
    const bool toPrinter = device == DeviceKind::Printer;
    fx.st.output.select(device);
    if (!toPrinter && asked == FileName::First) fx.console.script().press(Esc).line("KEYED.TXT");
    keys(fx.console.script());
    if (!toPrinter && asked == FileName::AfterTheQuestions) fx.console.script().press(Esc).line("KEYED.TXT");
    menuRoutine(fx.st);
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    TwoRuns runs;
    runs.keyed = kwtest::readFile(toPrinter ? printer : fx.dir.file("KEYED.TXT"));
    if (toPrinter) std::filesystem::remove(printer);

    const std::string file = fx.dir.file("COMMAND.TXT");
    arguments = With(arguments, {"--device", DeviceName(device)});
    if (!toPrinter) arguments = With(arguments, {"-o", file});
    EXPECT_EQ(RunCommand(fx, arguments), 0);
    runs.command = kwtest::readFile(toPrinter ? printer : file);
    return runs;
}

TEST(KinwardReportCommand, DescendantsWriteWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::function<std::vector<std::string>(const kwtest::DescendantFamily&)> arguments;
        std::function<void(kw::KeyScript&, const kwtest::DescendantFamily&)> keys;  // after the person
    };
    const std::vector<Case> cases = {
        {"every answer as offered", DeviceKind::DiskWithoutCodes, [](const auto&) { return std::vector<std::string>{}; },
         [](kw::KeyScript& k, const auto&) { k.press(Enter, 10); }},
        {"code numbers, Ref, lines of 90, relationships", DeviceKind::DiskWithCodes,
         [](const auto& f) {
             return std::vector<std::string>{"--code-numbers", "--ref", "--line-length", "90", "--relationships-to",
                                             std::to_string(f.kit)};
         },
         [](kw::KeyScript& k, const auto& f) {
             k.type("YY").press(Enter).press(Esc).line("90").press(Enter, 3).type("Y").line(std::to_string(f.kit));
             k.press(Enter, 2);
         }},
        {"the printer: blank lines, starred messages, no date, 12 lines, 4 generations", DeviceKind::Printer,
         [](const auto&) {
             return std::vector<std::string>{"--blank-line", "--messages", "starred", "--no-date", "--lines-per-page",
                                             "12", "--generations", "4"};
         },
         [](kw::KeyScript& k, const auto&) {
             k.press(Enter, 2).type("Y").press(Enter).type("*").type("N").press(Esc).line("12").press(Enter);
             k.press(Esc).line("4").press(Enter);
             k.press(Enter);  // the paper is set
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        const auto f = rig.family();
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::AfterTheQuestions,
            [&](kw::KeyScript& k) {
                k.line(std::to_string(f.adam));
                c.keys(k, f);
            },
            kw::DescendantReport, With({"descendants", "--person", std::to_string(f.adam)}, c.arguments(f)));
        EXPECT_NE(runs.keyed.find("Adam Root"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, TreeWritesWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        std::function<void(kw::KeyScript&)> keys;  // after the person
    };
    const std::vector<Case> cases = {
        {"every answer as offered", DeviceKind::DiskWithoutCodes, {}, [](kw::KeyScript& k) { k.press(Enter, 7); }},
        {"years, spouses with children, compressed", DeviceKind::DiskWithCodes,
         {"--name-length", "15", "--spouses", "with-children", "--no-uppercase", "--dates", "death", "--generations",
          "4", "--page-length", "20", "--print", "compressed"},
         [](kw::KeyScript& k) {
             k.press(Esc).line("15").type("C").type("NN").type("D").press(Enter).press(Esc).line("4");
             k.press(Esc).line("20").type("C");
         }},
        {"sideways on the printer", DeviceKind::Printer,
         {"--name-length", "15", "--generations", "2", "--print", "sideways"},
         [](kw::KeyScript& k) { k.press(Esc).line("15").press(Enter, 3).press(Esc).line("2").press(Enter).type("S"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        const auto f = rig.family();
        const kw::Status written = kw::WriteSidewaysFile(rig.fx.dir.str());
        ASSERT_TRUE(written.ok()) << written.reason();
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First,
            [&](kw::KeyScript& k) {
                k.line(std::to_string(f.bert));
                c.keys(k);
            },
            kw::TreeChart, With({"tree", "--person", std::to_string(f.bert)}, c.arguments));
        EXPECT_FALSE(runs.keyed.empty());
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, AncestorsWriteWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        const char* keys;  // the format letter, the answers and the root ("\r" is Enter)
    };
    const std::vector<Case> cases = {
        {"format a as offered", DeviceKind::DiskWithCodes, {}, "A\r\r\r6\r"},
        {"format b, standardized numbers, the saved message", DeviceKind::DiskWithCodes,
         {"--format", "b", "--numbering", "standardized", "--message"}, "BS\rY\r\r\r\rN6\r"},
        {"format g without the date", DeviceKind::DiskWithCodes, {"--format", "g", "--no-date"}, "G\rN\r6\r"},
        {"format h without numbers, in plain text", DeviceKind::DiskWithoutCodes, {"--format", "h", "--numbering", "none"},
         "HN6\r"},
        {"format e on the printer", DeviceKind::Printer, {"--format", "e"}, "E6\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig(kwtest::RenamedLabels);
        kwtest::SmithFamily(rig);
        kwtest::writeFile(rig.fx.dir.file("BOTTMESS.DTA"),
                          kw::BottomMessage{{"Compiled by A. Person", "12 Long Road", "", ""}}.fileImage());
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First, [&](kw::KeyScript&) { rig.type(c.keys); }, kw::AncestorChart,
            With({"ancestors", "--person", "Robert Smith"}, c.arguments));
        EXPECT_NE(runs.keyed.find("Robert Smith"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, WordSearchWritesWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        const char* keys;  // the choice of search, the text, the marriages' question ("\r" is Enter)
    };
    const Case cases[] = {
        {"salem, then the marriages, in plain text", DeviceKind::DiskWithoutCodes, {"--text", "salem"}, "1salem\r\r"},
        {"boston without the marriages, with codes", DeviceKind::DiskWithCodes, {"--text", "Boston", "--no-marriages"},
         "1Boston\rS\r"},
        {"a blank typed after the text, on the printer", DeviceKind::Printer, {"--text", "smith "}, "1smith \r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig;
        kwtest::SmithFamily(rig);
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First, [&](kw::KeyScript&) { rig.type(c.keys); }, kw::WordSearch,
            With({"words"}, c.arguments));
        EXPECT_NE(runs.keyed.find("Entries which match"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, ListAndHelpNameTheReportsAndTheQuestionsDefaults) {
    const kw::ReportProgram program = kw::KinwardReportCommands("/nowhere");
    const std::string list = kw::ReportList(program);
    for (const char* expected : {"C  ancestors", "D  descendants", "T  tree", "W  words"})
        EXPECT_NE(list.find(expected), std::string::npos) << expected << "\n" << list;
    for (const kw::ReportDescription& report : program.reports) {
        const std::string help = kw::ReportHelp(program, report);
        for (const char* expected : {"(must be given)", "--device text|codes|printer", "(default: text)"})
            EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
        const char* starts = report.name == "words" ? "--text TEXT" : "--person N|NAME";
        EXPECT_NE(help.find(starts), std::string::npos) << starts << "\n" << help;
    }
    const std::string descendants = kw::ReportHelp(program, program.reports[1]);
    for (const char* expected : {"--relationships-to N|NAME", "(default: nobody)", "--generations 2..21",
                                 "(default: 21)", "--messages all|none|starred", "(default: none)",
                                 "--lines-per-page", "(default: the device's page)"})
        EXPECT_NE(descendants.find(expected), std::string::npos) << expected << "\n" << descendants;
}

TEST(KinwardReportCommand, RefusesBadArgumentsAndFailsWithTheReason) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    };
    DescendantRig probe;
    const auto f = probe.family();
    const std::string adam = std::to_string(f.adam);
    const Case cases[] = {
        {"a device kinward does not have", {"descendants", "--person", adam, "--device", "tabs"}, 2},
        {"no search text", {"words"}, 2},
        {"a blank search text", {"words", "--text", "   "}, 2},
        {"a search text longer than the field", {"words", "--text", std::string(41, 'a')}, 2},
        {"generations out of range", {"descendants", "--person", adam, "--generations", "22"}, 2},
        {"a person outside the file", {"descendants", "--person", "999"}, 2},
        {"sideways to a file", {"tree", "--person", adam, "--print", "sideways"}, 2},
        {"a person without children", {"descendants", "--person", std::to_string(f.hank)}, 1},
        {"a relationship outside the descent",
         {"descendants", "--person", std::to_string(f.bert), "--relationships-to", std::to_string(f.beth)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        rig.family();
        const std::string file = rig.fx.dir.file("OUT.TXT");
        EXPECT_EQ(RunCommand(rig.fx, With(c.arguments, {"-o", file})), c.status);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
