// kinward's reports from the command line: the same answers given at the
// keyboard and as options write the same bytes; the list, the help, and
// what is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kinward/report_commands.h"
#include "kinward/reports/ahnentafel.h"
#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/custom_fields.h"
#include "kinward/reports/custom_format.h"
#include "kinward/reports/custom_fields.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/group_sheets.h"
#include "kinward/reports/name_lists.h"
#include "kinward/reports/sideways_patterns.h"
#include "kinward/reports/tree_chart.h"
#include "kinward/reports/word_search.h"
#include "kinward/sample_family.h"
#include "kinward_reports/descendant_family.h"
#include "kinward_reports/lineage_family.h"
#include "platform/data_lock.h"

namespace {

using kw::DeviceKind;
using kw::keys::Enter;
using kw::keys::Esc;
using kw::keys::F1;
using kwtest::DescendantRig;
using kwtest::KinwardFixture;

// kinward report ARGUMENTS on the fixture's data directory.
int RunCommand(KinwardFixture& fx, const std::vector<std::string>& arguments) {
    // Builds the report program on the fixture's data directory and runs the arguments through the
    // fixture's host, returning the exit status. The tests below expect 0 for a written report, 2
    // for arguments refused before anything runs, and 1 for a report that starts and then fails on
    // the data.
    return kw::RunReportCommand(kw::KinwardReportCommands(fx.dir.str()), arguments, fx.host);
}

// Takes the first list by value, so the caller's vector is never changed, and appends the second
// in order. For example, With({"words"}, {"--text", "salem"}) gives {"words", "--text", "salem"}.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Gives the word that --device takes for each kind. Any kind other than Printer or DiskWithCodes,
// such as DiskWithoutCodes, becomes "text", which the help names as the default.
std::string DeviceName(DeviceKind device) {
    return device == DeviceKind::Printer ? "printer" : device == DeviceKind::DiskWithCodes ? "codes" : "text";
}

// One report run twice on the same files: keyed from the menu's routine
// (the keys after the output file's name), then from the command line with
// the options given; the bytes of each.
struct TwoRuns {
    // Read from KEYED.TXT, or from the printer file when the device is the printer.
    std::string keyed;
    // Read from COMMAND.TXT, or from the same printer file after the keyed run's copy has been
    // removed.
    std::string command;
};

// Where the keyed run is asked for its output file; InTheKeys: the keys
// name it themselves (Esc, then "KEYED.TXT").
enum class FileName { First, AfterTheQuestions, InTheKeys };

// The keyed run comes first: the device is selected in the settings, the file-name answer is
// queued before or after the report's own keys as `asked` says (InTheKeys queues nothing), and the
// menu routine is run. Then the command runs with the same report options plus --device, and -o
// for disk output. Both runs use the same fixture, so files either run leaves behind are still
// there for the other.
TwoRuns RunBoth(KinwardFixture& fx, DeviceKind device, FileName asked, const std::function<void(kw::KeyScript&)>& keys,
                const std::function<void(const kw::KinwardReportContext&)>& menuRoutine, std::vector<std::string> arguments) {
    const std::string printer = fx.dir.file("LPT1.PRN");
    // Printer output from both runs goes to this one file, so the two runs can be compared byte
    // for byte.
    fx.host.environment["KINWARD_LPT1"] = printer;
    const bool toPrinter = device == DeviceKind::Printer;
    fx.st.output.select(device);
    // With First, Esc and the file name are queued ahead of the report's keys, so they answer the
    // first question asked.
    if (!toPrinter && asked == FileName::First) fx.console.script().press(Esc).line("KEYED.TXT");
    keys(fx.console.script());
    if (!toPrinter && asked == FileName::AfterTheQuestions) fx.console.script().press(Esc).line("KEYED.TXT");
    menuRoutine(fx.report());
    // Every scripted key must be consumed. If keys are left over, the script went out of step with
    // the questions, and the keyed output would not answer what the options say.
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    TwoRuns runs;
    runs.keyed = kwtest::readFile(toPrinter ? printer : fx.dir.file("KEYED.TXT"));
    // Removed so that the command run's printer output is read on its own, not mixed with what the
    // keyed run printed into the same file.
    if (toPrinter) std::filesystem::remove(printer);

    const std::string file = fx.dir.file("COMMAND.TXT");
    arguments = With(arguments, {"--device", DeviceName(device)});
    // A printer run gets no -o. Its output reaches the file through KINWARD_LPT1.
    if (!toPrinter) arguments = With(arguments, {"-o", file});
    // A failed command would still leave a file to compare, so the status is checked first.
    EXPECT_EQ(RunCommand(fx, arguments), 0);
    runs.command = kwtest::readFile(toPrinter ? printer : file);
    return runs;
}

TEST(KinwardReportCommand, DescendantsWriteWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::function<std::vector<std::string>(const kwtest::DescendantFamily&)> arguments;
        // Takes the family so that a case can type person numbers, such as f.kit, that are known
        // only once the rig has built it.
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
             // The keys give, in the order the routine asks, the answers the options set. 90 and
             // kit's number are typed as whole lines, just as they follow --line-length and
             // --relationships-to.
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
    // Each case builds its own rig, so no KEYED.TXT, COMMAND.TXT or printer file is left over from
    // an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        const auto f = rig.family();
        // AfterTheQuestions is used because the descendant report asks for its output file only
        // after its questions.
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::AfterTheQuestions,
            [&](kw::KeyScript& k) {
                k.line(std::to_string(f.adam));
                c.keys(k, f);
            },
            kw::DescendantReport, With({"descendants", "--person", std::to_string(f.adam)}, c.arguments(f)));
        // Without this check, two empty outputs would still pass the comparison below.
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
        // The sideways patterns are written before either run. Without them the sideways printer
        // case fails, as the test of the tree before the printer shows.
        const kw::Status written = kw::WriteSidewaysFile(rig.fx.dir.str());
        // ASSERT ends this case at once, since neither run could print sideways without the file.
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
        // These are typed through rig.type as one string, so "\r" stands for each Enter instead of
        // calling press.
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
        // RenamedLabels is passed to this rig and to the group-sheet rig, but not to the
        // word-search, ahnentafel, name-list or field-search rigs.
        kwtest::ReportRig rig(kwtest::RenamedLabels);
        kwtest::SmithFamily(rig);
        // The saved bottom message is four lines, two of them empty. The case that passes
        // --message, or answers Y at the keyboard, prints it.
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
    // In the third case the trailing blank stays in both the typed text and the option. The two
    // outputs must match with the blank kept.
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

// REPORTS.DT4 with two saved formats: 1 name (25) and birth date (15), 2 the name alone (40).
void SaveTwoFormats(KinwardFixture& fx) {
    // Both formats start from the default lengths, and only the fields they use are changed.
    kw::FieldLengths lengths = kw::DefaultLengths();
    kw::CustomFormat nameAndBirth;
    nameAndBirth.fields[0] = 2;
    nameAndBirth.fields[1] = 5;
    // The count is derived after the fields are set. The field-search test sets fieldCount by hand
    // instead.
    nameAndBirth.countFields();
    lengths[2] = 25;
    lengths[5] = 15;
    // make reads the lengths as they are now, so format 1 is saved with 25 for field 2 and 15 for
    // field 5.
    std::string file = kw::SavedFormat::make("Names and births", nameAndBirth, lengths).bytes();
    kw::CustomFormat nameOnly;
    nameOnly.fields[0] = 2;
    nameOnly.countFields();
    // This is changed only after format 1's bytes were made, so format 1 keeps 25 while format 2
    // gets 40.
    lengths[2] = 40;
    // The file holds format 1 followed by format 2. The numbers the keys and --format use follow
    // this order.
    file += kw::SavedFormat::make("Names", nameOnly, lengths).bytes();
    kwtest::writeFile(fx.dir.file("REPORTS.DT4"), file);
}

TEST(KinwardReportCommand, AhnentafelWritesWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        // The keys are split into three parts because F1, which is not a character, must be
        // pressed on the design screen between the format's number and the questions after it.
        const char* questions;  // before the format's number ("\r" is Enter)
        const char* format;     // the number on the list
        const char* after;      // after F1 on the design
    };
    const std::vector<Case> cases = {
        {"format 1 and every answer as offered", DeviceKind::DiskWithoutCodes, {"--format", "1"}, "6\r\r", "1\r",
         "\r\r"},
        {"ruled lines, compressed, no date, a heading", DeviceKind::DiskWithCodes,
         {"--no-relationships", "--format", "1", "--print", "compressed", "--no-date", "--heading", "Smith ancestors"},
         "6\rn\r", "1\r", "c\rn\rSmith ancestors\r"},
        {"format 2 on the printer in regular print", DeviceKind::Printer, {"--format", "2", "--print", "regular"},
         "6\r\r", "2\r", "r\r\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig;
        kwtest::SmithFamily(rig);
        SaveTwoFormats(rig.fx);
        // A snapshot taken before both runs. The check at the end compares against it.
        const std::string formats = rig.fx.dataFile("REPORTS.DT4");
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First,
            [&](kw::KeyScript& k) {
                rig.type(c.questions);
                rig.type(c.format);
                k.press(F1);
                rig.type(c.after);
            },
            kw::Ahnentafel, With({"ahnentafel", "--person", "Robert Smith"}, c.arguments));
        EXPECT_NE(runs.keyed.find("Robert Smith"), std::string::npos);
        EXPECT_NE(runs.keyed.find("Mary"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
        // A recalled format is not offered for saving again, and the command only reads the file.
        EXPECT_EQ(rig.fx.dataFile("REPORTS.DT4"), formats);
    }
}

TEST(KinwardReportCommand, GroupSheetsWriteWhatTheKeyedRunWrites) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        std::function<void(kwtest::ReportRig&)> keys;  // the form and the answers
    };
    const std::vector<Case> cases = {
        {"one person as the form offers", DeviceKind::DiskWithoutCodes, {"--person", "John Albert Smith"},
         [](kwtest::ReportRig& rig) {
             // F1 takes the form with every field as offered. The keys that follow choose one
             // person and accept.
             rig.keys().press(F1);
             rig.type("1\r\r");
         }},
        {"a range of each spouse, every field of the form changed", DeviceKind::DiskWithCodes,
         {"--for", "range", "--no-per-marriage", "--start", "3", "--stop", "6", "--no-code-numbers", "--messages",
          "starred", "--child-messages", "yes", "--check-field", "both", "--child-data", "all",
          "--sheets-without-spouse", "--no-date", "--form-feed", "marriage", "--lines-per-page", "72",
          "--page-numbers", "--first-page", "5", "--separation", "graphics", "--compress-messages", "--left-margin",
          "3", "--top-margin", "0"},
         [](kwtest::ReportRig& rig) {
             // The string literal is split after each \x1b because a hex escape swallows every hex
             // digit that follows. "\x1b72" would be one escape, not Esc followed by "72".
             rig.type("N*YTAYNM\x1b" "72\r#\x1b" "5\rGY3 ");
             rig.keys().press(F1);
             rig.type("R\r23\r\x1b" "6\r");
         }},
        {"descendants on the printer with the personal message", DeviceKind::Printer,
         {"--for", "descendants", "--person", "11", "--personal-message"},
         [](kwtest::ReportRig& rig) {
             // Fourteen Enters keep the form's answers, and Y asks for the personal message that
             // --personal-message selects.
             rig.type(std::string(14, '\r') + "Y");
             rig.type("\r\r\r\r\r");  // the four lines as they are, not saved
             rig.type("D\r11\r\r");
         }},
        {"male ancestors, one sheet a page", DeviceKind::DiskWithCodes,
         {"--for", "ancestors", "--person", "6", "--child-data", "short", "--form-feed", "yes"},
         [](kwtest::ReportRig& rig) {
             rig.keys().press(F1);
             rig.type("A\r6\r\r");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig(kwtest::RenamedLabels);
        kwtest::SmithFamily(rig);
        kwtest::writeFile(rig.fx.dir.file("BOTTMESS.DTA"),
                          kw::BottomMessage{{"The Smith papers", "12 Long Road", "", ""}}.fileImage());
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First, [&](kw::KeyScript&) { c.keys(rig); }, kw::GroupSheets,
            With({"group-sheets"}, c.arguments));
        EXPECT_NE(runs.keyed.find("Family group sheet"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, NameListsWriteWhatTheKeyedRunWrites) {
    // The separate literal ends the Esc escape before "KEYED.TXT". The cases splice this string in
    // wherever their list asks for the file, which is why RunBoth is given InTheKeys.
    const std::string file = "\x1b" "KEYED.TXT\r";  // the output file, asked when a list is chosen
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        std::function<void(kwtest::ReportRig&)> keys;  // from the list menu on
    };
    const std::vector<Case> cases = {
        {"numbers from 3 without the date", DeviceKind::DiskWithoutCodes, {"numbers", "--start", "3", "--no-date"},
         [&](kwtest::ReportRig& rig) { rig.type("1" + file + "3\rn\r"); }},
        {"numbers as a saved custom format, compressed, with a heading", DeviceKind::DiskWithCodes,
         {"numbers", "--format", "1", "--print", "compressed", "--heading", "Names"},
         [&](kwtest::ReportRig& rig) {
             // Here the file is answered, then an empty line, then format 1, matching --format 1
             // in the options.
             rig.type("2" + file + "\r1\r");
             rig.keys().press(F1);
             rig.type("c\r\rNames\r");
         }},
        {"alphabetical: John's descendants, their spouses and one more, on the printer", DeviceKind::Printer,
         {"alphabetical", "--descendants-of", "1", "--add", "5"},
         [](kwtest::ReportRig& rig) {
             rig.type("3n\r1\r\r5\r\r\r");  // descendants of 1 with spouses, 5 added; sorted
             rig.type("4\r\r");                 // the date, the printer ready
         }},
        {"alphabetical as last sorted, as a custom format", DeviceKind::DiskWithoutCodes,
         {"alphabetical", "--as-sorted", "--format", "2", "--no-date"},
         [&](kwtest::ReportRig& rig) {
             // The keyed run first creates and sorts the full list, then prints it as last sorted.
             // The command asks for the same output with --as-sorted.
             rig.type("3\r\r\r");  // all names, created and sorted
             rig.type("5" + file + "2\r");
             rig.keys().press(F1);
             rig.type("n\r\r");
         }},
        {"birthdays of everyone, ages on the birthday", DeviceKind::DiskWithoutCodes,
         {"birthdays", "--unknown-births", "--dead", "--ages", "birthday"},
         [&](kwtest::ReportRig& rig) {
             // The first line of keys answers the birthday questions. The second chooses the
             // printout, gives the file and answers the ages question.
             rig.type("6y\ry\r\r\r\r");
             rig.type("7" + file + "\ry\r\r");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig;
        kwtest::SmithFamily(rig);
        SaveTwoFormats(rig.fx);
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::InTheKeys, [&](kw::KeyScript&) { c.keys(rig); }, kw::NameLists, c.arguments);
        EXPECT_NE(runs.keyed.find("Smith"), std::string::npos);
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, FieldSearchWritesWhatTheKeyedRunWrites) {
    using kw::keys::F1;
    using kw::keys::F5;
    using kw::keys::Tab;
    struct Case {
        const char* name;
        DeviceKind device;
        std::vector<std::string> arguments;
        std::function<void(kwtest::ReportRig&)> form;  // after the choice of search
        const char* questions;                          // after the saved format is taken ("\r" is Enter)
    };
    const Case cases[] = {
        {"a name, no date, in plain text", DeviceKind::DiskWithoutCodes, {"--name", "smith", "--no-date"},
         [](kwtest::ReportRig& r) {
             // The name is typed into the first field of the form, and F1 takes the form.
             r.type("smith");
             r.keys().press(F1);
         },
         "n\r\r\r"},  // no date, no heading; PUSH ENTER
        {"a death place, compressed, dated, with a heading", DeviceKind::DiskWithCodes,
         {"--died-place", "salem", "--print", "compressed", "--heading", "Smiths of Salem"},
         [](kwtest::ReportRig& r) {
             // 3 + 2 * 4 + 1 = 12 Tabs, which reach the field the command fills with --died-place.
             r.keys().press(Tab, 3 + 2 * 4 + 1);
             r.type("salem");
             r.keys().press(F1);
         },
         "C\r\rSmiths of Salem\r\r"},
        {"either of two names on the printer", DeviceKind::Printer,
         {"--name", "john", "--name2", "mary", "--name-or", "--print", "regular"},
         [](kwtest::ReportRig& r) {
             r.type("john");
             // The second name is typed after F5. In the command this name is given as --name2,
             // and --name-or joins the two names.
             r.keys().press(F5);
             r.type("mary");
             r.keys().press(F1);
         },
         "R\r\r\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::ReportRig rig;
        kwtest::SmithFamily(rig);
        // Format 1: number, last name first in 30, the year of death.
        kw::CustomFormat saved;
        saved.fields = {1, 3, 9};
        // Set by hand to the three fields just assigned.
        saved.fieldCount = 3;
        kw::FieldLengths lengths = kw::DefaultLengths();
        // Field 3 is widened to 30, and field 9 is cut to 4 so that only the year shows.
        lengths[3] = 30;
        lengths[9] = 4;
        // Only one format is written, so --format 1 and the typed "1" both mean this one.
        kwtest::writeFile(rig.fx.dir.file("REPORTS.DT4"), kw::SavedFormat::make("Numbers", saved, lengths).bytes());
        const TwoRuns runs = RunBoth(
            rig.fx, c.device, FileName::First,
            [&](kw::KeyScript& k) {
                // "2" picks the field search in the same WordSearch menu where the word-search
                // cases type "1". The command reaches this search with the word "fields".
                rig.type("2");
                c.form(rig);
                rig.type("1\r");  // the saved format, shown on the design screen
                k.press(F1);
                rig.type(c.questions);  // a format saved already is not offered for saving
            },
            kw::WordSearch, With({"fields", "--format", "1"}, c.arguments));
        // "Smith, John" shows that field 3 printed the last name first. On failure the whole
        // output is printed.
        EXPECT_NE(runs.keyed.find("Smith, John"), std::string::npos) << runs.keyed;
        EXPECT_EQ(runs.command, runs.keyed);
    }
}

TEST(KinwardReportCommand, ListAndHelpNameTheReportsAndTheQuestionsDefaults) {
    // The list and the help are built here for a directory that does not exist.
    const kw::ReportProgram program = kw::KinwardReportCommands("/nowhere");
    const std::string list = kw::ReportList(program);
    // Each line of the list pairs a menu letter with a command name. Several commands share a
    // letter: N for the three name lists, W for words and fields.
    for (const char* expected : {"C  ancestors", "L  ahnentafel", "D  descendants", "G  group-sheets", "T  tree",
                                 "N  numbers", "N  alphabetical", "N  birthdays", "W  words", "W  fields"})
        EXPECT_NE(list.find(expected), std::string::npos) << expected << "\n" << list;
    // Every report, without exception, must offer --device with "text" as its default.
    for (const kw::ReportDescription& report : program.reports) {
        const std::string help = kw::ReportHelp(program, report);
        for (const char* expected : {"--device text|codes|printer", "(default: text)"})
            EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
    }
    // The reports that start from a person need one; the lists and group
    // sheets for a range need nobody.
    for (const std::string name : {"ancestors", "ahnentafel", "descendants", "tree"}) {
        // The reports that need a person are found by name, not by position.
        const auto report = std::find_if(program.reports.begin(), program.reports.end(),
                                         [&](const kw::ReportDescription& r) { return r.name == name; });
        // ASSERT stops this test if a name is missing, because *report would then be past the end.
        ASSERT_NE(report, program.reports.end()) << name;
        const std::string help = kw::ReportHelp(program, *report);
        for (const char* expected : {"--person N|NAME", "(must be given)"})
            EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
    }
    // These lookups use positions in program.reports, which must keep the list's order:
    // descendants at 2, group sheets at 3, words second from last and fields last.
    const std::string words = kw::ReportHelp(program, program.reports[program.reports.size() - 2]);
    for (const char* expected : {"--text TEXT", "(must be given)"}) {
        EXPECT_NE(words.find(expected), std::string::npos) << expected << "\n" << words;
    }
    const std::string fields = kw::ReportHelp(program, program.reports.back());
    // The field-search help shows a choice option in both its forms (--died-place-or and
    // --no-died-place-or), and shows the format as a range.
    for (const char* expected : {"--died-place TEXT", "--died-place-or, --no-died-place-or", "--format 1..9999",
                                 "(must be given)", "--print unchanged|regular|compressed"})
        EXPECT_NE(fields.find(expected), std::string::npos) << expected << "\n" << fields;
    // The group sheet form's fields default to what PARAMETR.DTA holds.
    const std::string sheets = kw::ReportHelp(program, program.reports[3]);
    for (const char* expected : {"--for person|range|descendants|ancestors", "--messages all|starred|none",
                                 "(default: as PARAMETR.DTA holds)", "--left-margin 0..9"})
        EXPECT_NE(sheets.find(expected), std::string::npos) << expected << "\n" << sheets;
    const std::string descendants = kw::ReportHelp(program, program.reports[2]);
    // The descendants help gives "nobody" as the default for relationships, and gives 21 as both
    // the upper bound and the default for generations.
    for (const char* expected : {"--relationships-to N|NAME", "(default: nobody)", "--generations 2..21",
                                 "(default: 21)", "--messages all|none|starred", "(default: none)",
                                 "--lines-per-page", "(default: the device's page)"})
        EXPECT_NE(descendants.find(expected), std::string::npos) << expected << "\n" << descendants;
}

// Status 2 is for arguments refused before the report starts, and 1 is for a report that starts
// and then fails on the data, such as hank without children or beth outside bert's descent.
TEST(KinwardReportCommand, RefusesBadArgumentsAndFailsWithTheReason) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
    };
    // The person numbers are taken from a separate rig and used in each case's fresh rig. This
    // relies on family() numbering the same people the same way every time.
    DescendantRig probe;
    const auto f = probe.family();
    const std::string adam = std::to_string(f.adam);
    const Case cases[] = {
        {"a device kinward does not have", {"descendants", "--person", adam, "--device", "tabs"}, 2},
        {"no search text", {"words"}, 2},
        {"a blank search text", {"words", "--text", "   "}, 2},
        {"a search text longer than the field", {"words", "--text", std::string(41, 'a')}, 2},
        {"a field search without a saved format", {"fields", "--name", "smith"}, 2},
        {"a saved format that is not there", {"fields", "--format", "1"}, 2},
        {"a criterion wider than its field", {"fields", "--sex", "MF", "--format", "1"}, 2},
        {"generations out of range", {"descendants", "--person", adam, "--generations", "22"}, 2},
        {"a person outside the file", {"descendants", "--person", "999"}, 2},
        {"sideways to a file", {"tree", "--person", adam, "--print", "sideways"}, 2},
        {"an ahnentafel without a saved format", {"ahnentafel", "--person", adam}, 2},
        {"a saved format that is not there", {"ahnentafel", "--person", adam, "--format", "1"}, 2},
        {"group sheets for a range past the file", {"group-sheets", "--for", "range", "--stop", "999"}, 2},
        {"group sheets for descendants of nobody", {"group-sheets", "--for", "descendants"}, 2},
        {"group sheets for descendants of a person without a spouse",
         {"group-sheets", "--for", "descendants", "--person", std::to_string(f.hank)}, 1},
        {"a list of descendants of nobody in the file", {"alphabetical", "--descendants-of", "999"}, 2},
        {"a list with an added person outside the file",
         {"birthdays", "--descendants-of", adam, "--add", "999"}, 2},
        {"a heading longer than the question takes",
         {"ahnentafel", "--person", adam, "--format", "1", "--heading", std::string(71, 'x')}, 2},
        {"a person without children", {"descendants", "--person", std::to_string(f.hank)}, 1},
        {"a relationship outside the descent",
         {"descendants", "--person", std::to_string(f.bert), "--relationships-to", std::to_string(f.beth)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        rig.family();
        const std::string file = rig.fx.dir.file("OUT.TXT");
        // -o is added to every case, so each refusal must happen even though an output file was
        // named.
        EXPECT_EQ(RunCommand(rig.fx, With(c.arguments, {"-o", file})), c.status);
        // No case may leave a partial output file, whichever status it ends with.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A chart to be printed sideways without its patterns fails before the
// printer is opened: the printing command is never started.
TEST(KinwardReportCommand, TheTreeLooksForItsSidewaysPatternsBeforeOpeningThePrinter) {
    DescendantRig rig;
    const auto f = rig.family();
    const std::string started = rig.fx.dir.file("STARTED");
    // A printer value that starts with "|" names a command to run. This one would create STARTED,
    // so if the file is missing, the printer was never opened.
    rig.fx.host.environment["KINWARD_LPT1"] = "|cat >'" + started + "'";
    // No pattern file is written in this rig, so the sideways tree has to fail with status 1.
    EXPECT_EQ(RunCommand(rig.fx, {"tree", "--person", std::to_string(f.bert), "--print", "sideways", "--device",
                                  "printer"}),
              1);
    EXPECT_FALSE(std::filesystem::exists(started));
}

// Two runs of a list at once must not mix one work file: while another
// program holds the work files a run waits for them, then fails naming it,
// having written neither a work file nor its output.
TEST(KinwardReportCommand, AListWaitsForTheWorkFilesAnotherProgramHolds) {
    struct Case {
        const char* list;
        const char* workFile;
    };
    for (const Case& c : {Case{"alphabetical", "ALPHA1.DTA"}, Case{"birthdays", "BIRTH1.DTA"}}) {
        SCOPED_TRACE(c.list);
        kwtest::ReportRig rig;
        kwtest::SmithFamily(rig);
        // The other lock is held by this same test process under the name "kwreport", so the
        // refusal message shows this process's own id.
        kw::WorkFileLock other;
        ASSERT_TRUE(other.tryAcquire(rig.fx.dir.str(), "kwreport").taken);
        const std::string file = rig.fx.dir.file("OUT.TXT");
        // Standard error is captured only around the command, so the message can be searched for
        // the holder's name and process.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommand(rig.fx, {c.list, "-o", file}), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("in use by kwreport (process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << said;
        // The host records how long it slept instead of really sleeping. The run must wait exactly
        // the patience and no longer.
        EXPECT_EQ(rig.fx.host.sleptMs, kw::WorkFileLock::kPatienceMs);
        EXPECT_FALSE(std::filesystem::exists(file));
        // The list's work file must not exist after the refusal, so the run failed before
        // preparing anything.
        EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file(c.workFile)));
        // Let go, the list is prepared and printed.
        other.release();
        // The same run in the same rig now succeeds, so the failure came from the lock alone.
        EXPECT_EQ(RunCommand(rig.fx, {c.list, "-o", file}), 0);
        EXPECT_NE(kwtest::readFile(file).find("Smith"), std::string::npos);
        // The work file is created by a successful run. This shows that its absence earlier was
        // caused by the lock.
        EXPECT_TRUE(std::filesystem::exists(rig.fx.dir.file(c.workFile)));
    }
}

// A word a choice does not take is refused with the words it takes, in
// their order, before anything is written.
TEST(KinwardReportCommand, RefusesAWordAChoiceDoesNotTakeNamingTheWordsItTakes) {
    struct Case {
        std::vector<std::string> arguments;
        std::string said;  // the first line on standard error
    };
    DescendantRig probe;
    const std::string adam = std::to_string(probe.family().adam);
    const Case cases[] = {
        {{"descendants", "--person", adam, "--messages", "some"},
         "kinward: --messages takes all|none|starred, not \"some\"\n"},
        {{"tree", "--person", adam, "--spouses=both"}, "kinward: --spouses takes no|yes|with-children, not \"both\"\n"},
        {{"ancestors", "--person", adam, "--format", "A"}, "kinward: --format takes a|b|c|d|e|f|g|h, not \"A\"\n"},
        {{"group-sheets", "--child-data", "full"},
         "kinward: --child-data takes all|short|birth|name|death, not \"full\"\n"},
        {{"birthdays", "--ages", ""}, "kinward: --ages takes none|today|birthday, not \"\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        DescendantRig rig;
        rig.family();
        const std::string file = rig.fx.dir.file("OUT.TXT");
        testing::internal::CaptureStderr();
        const int status = RunCommand(rig.fx, With(c.arguments, {"-o", file}));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        // Only the first line, including its newline, is compared. If there is no newline, find
        // gives npos, npos + 1 wraps to 0, and the empty substring fails the comparison.
        EXPECT_EQ(said.substr(0, said.find('\n') + 1), c.said);
        // The refusal happens before anything is written, so the named output file must not exist.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
