#pragma once
// A report run from the command line, without a terminal:
//
//   PROGRAM report --list                 every report, one line each, with its menu letter
//   PROGRAM report NAME --help            the report's options and their defaults
//   PROGRAM report NAME [options]         the report, written to -o FILE (- or none:
//                                         standard output) on --device D
//
// A report describes its options (ReportDescription); each stands for one of
// its questions, and its default is the question's. A yes-no option is given
// as --name or --no-name, the others as --name VALUE or --name=VALUE. The
// frame refuses an unknown option or a bad value with exit status 2 before
// anything is opened; the program then opens its data as a reader, builds the
// report's settings from the values and runs it on a console without keys.
// A report that fails, or that stops to wait for a key, exits 1 with the
// reason on standard error, and leaves its output file as it was.
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/output_device.h"
#include "common/reports/report_context.h"
#include "common/reports/report_output.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/status.h"

namespace kw {

enum class OptionKind {
    Number,  // a whole number, within least..most
    YesNo,   // --name, --no-name
    Choice,  // one of the words listed
    Person,  // a code number, or a name as the person picker takes it
    Text,    // anything
};

struct ReportOption {
    std::string name;       // given as --name
    OptionKind kind = OptionKind::Text;
    std::string byDefault;  // the question's default
    std::string help;       // one line
    std::vector<std::string> choices;  // Choice: the words taken
    int least = 0;                     // Number: the range taken
    int most = 0;
    bool required = false;             // must be given (the person or text the report starts from)
};

// A word a choice option takes, and the setting it stands for.
template <class Value>
struct ChoiceWord {
    std::string_view word;
    Value value;
};

// The options of each kind, as reports describe them.
ReportOption NumberOption(std::string name, int byDefault, int least, int most, std::string help);
ReportOption YesNoOption(std::string name, bool byDefault, std::string help);
// A choice's words are listed once, each with the setting it stands for:
// --help and the refusal of any other word name them in that order, and
// Chosen turns the word given into its setting. Words is any table of
// ChoiceWord (std::array, std::vector); byDefault is one of its words, or
// what stands in --help for a default that is worked out.
template <class Words>
ReportOption ChoiceOption(std::string name, const Words& words, std::string byDefault, std::string help) {
    std::vector<std::string> choices;
    for (const auto& w : words) choices.emplace_back(w.word);
    return {std::move(name), OptionKind::Choice, std::move(byDefault), std::move(help), std::move(choices), 0, 0, false};
}
// An option whose default is not one value: the words stand in --help, and
// the run works the value out when the option is not given.
ReportOption WorkedOutOption(std::string name, OptionKind kind, std::string byDefault, int least, int most,
                             std::string help);
// A person; one that is required must be given.
ReportOption PersonOption(std::string name, std::string help, bool required = true);
// A text; one that is required must be given.
ReportOption TextOption(std::string name, std::string byDefault, std::string help, bool required = false);

struct ReportDescription {
    std::string name;   // report NAME
    char letter = ' ';  // its menu letter
    std::string summary;
    std::vector<ReportOption> options;
};

// The options of one run, each given or at its default, with the device and
// the output file.
class ReportArguments {
public:
    int number(std::string_view name) const;
    bool yes(std::string_view name) const;
    // A choice's word, a text, or a person as given.
    const std::string& text(std::string_view name) const;
    // The option was on the command line (a default that depends on other
    // answers is worked out by the report).
    bool given(std::string_view name) const;

    DeviceKind device = DeviceKind::DiskWithCodes;
    std::string outputFile = "-";  // "-": standard output; unused for the printer
    // Where the output for the file is written first, beside it, to be added
    // to it once the run has done well; empty: straight into the file.
    std::string stagedFile;

private:
    friend struct ReportArgumentsParser;
    struct Value {
        std::string text;
        bool given = false;
    };
    const Value& value(std::string_view name) const;
    std::map<std::string, Value, std::less<>> values_;
};

// The setting the word of a choice option stands for, from the option's
// table of words.
template <class Words>
auto Chosen(const ReportArguments& arguments, std::string_view name, const Words& words) {
    const std::string& word = arguments.text(name);
    const auto chosen = std::find_if(std::begin(words), std::end(words), [&word](const auto& w) { return w.word == word; });
    // The parser takes no other word, and a default is one of them.
    if (chosen == std::end(words)) throw std::logic_error("--" + std::string(name) + " has no word \"" + word + "\"");
    return chosen->value;
}

// What a program's run of a report came to.
struct ReportOutcome {
    int status = 0;  // 0 done, 1 failed, 2 refused (nothing written)
    std::string reason;
    static ReportOutcome done() { return {}; }
    static ReportOutcome failed(std::string why) { return {1, std::move(why)}; }
    static ReportOutcome refused(std::string why) { return {2, std::move(why)}; }
};

// A program's reports for the command line.
struct ReportProgram {
    std::string program;        // "kwreport", as messages name it
    const DeviceTable* devices = nullptr;  // which of text, codes, tabs and printer it has
    DeviceKind defaultDevice = DeviceKind::DiskWithCodes;
    std::vector<ReportDescription> reports;
    // Opens the data, builds the report's settings from the arguments and
    // runs it, on a console that has no keys.
    std::function<ReportOutcome(const ReportDescription&, const ReportArguments&, Console&, Host&)> run;
};

// One report of a program on the command line: what --list and --help say
// of it, and its run from the arguments on the program's state.
template <class State>
struct ReportCommand {
    ReportDescription (*describe)();
    ReportOutcome (*run)(State&, const ReportArguments&);
};

// The output a run from the command line prints on: the file or printer
// the arguments name (which must outlive it).
OpenOutput CommandOutput(const ReportArguments& arguments);

// The run of a report from the arguments: `given` builds its Settings
// (refusing what it cannot take), then `print` prints them on the output
// the arguments name. Nothing is opened for writing until the settings are
// good. Both see only the report's context (ReportContextOf the program's state).
template <class Settings, auto given, auto print, class State>
ReportOutcome RunGiven(State& st, const ReportArguments& arguments) {
    const auto report = ReportContextOf(st);
    Settings settings;
    if (ReportOutcome refused = given(report, arguments, settings); refused.status != 0) return refused;
    const Status printed = print(report, settings, CommandOutput(arguments));
    return printed ? ReportOutcome::done() : ReportOutcome::failed(printed.reason());
}

// A program's reports on the command line. Each run makes a fresh State on
// the program directory, opens the data with `open` (a failure exits 1 with
// its reason), sets the output device the arguments name and runs the report.
template <class State>
ReportProgram CommandReports(std::string program, const DeviceTable& devices, DeviceKind defaultDevice,
                             std::span<const ReportCommand<State>> commands, std::string programDirectory,
                             Status (*open)(State&)) {
    ReportProgram made;
    made.program = std::move(program);
    made.devices = &devices;
    made.defaultDevice = defaultDevice;
    for (const ReportCommand<State>& c : commands) made.reports.push_back(c.describe());
    made.run = [commands, programDirectory = std::move(programDirectory), open](
                   const ReportDescription& report, const ReportArguments& arguments, Console& console, Host& host) {
        State st(console, host, programDirectory);
        if (const Status opened = open(st); !opened) return ReportOutcome::failed(opened.reason());
        st.output.select(arguments.device);
        for (const ReportCommand<State>& c : commands)
            if (c.describe().name == report.name) return c.run(st, arguments);
        return ReportOutcome::failed("no report " + report.name);
    };
    return made;
}

// The arguments after "report". Returns the exit status; what the user is
// told goes to standard output (the list, the help) or standard error.
int RunReportCommand(const ReportProgram& program, const std::vector<std::string>& arguments, Host& host);

// The lines --list and --help print.
std::string ReportList(const ReportProgram& program);
std::string ReportHelp(const ReportProgram& program, const ReportDescription& report);

struct ParsedReportArguments {
    ReportArguments arguments;
    std::string error;  // empty when the arguments are good
};
// The options after the report's name.
ParsedReportArguments ParseReportArguments(const ReportProgram& program, const ReportDescription& report,
                                           const std::vector<std::string>& options);

// The person an option names: a code number within the file, or the only
// person whose name matches (a leading "." is dropped, as the report
// program's picker drops it). 0 and the reason when none, or several, do.
struct NamedPerson {
    int number = 0;
    std::string problem;
};
NamedPerson PersonNamed(const ReportContext& report, std::string_view given);

// The output of a run from the command line: the output device set as the arguments say,
// the layout the menu's device would give, and the channel to the staged file
// beside the file named (added to it once the run has done well), standard
// output, or the printer port.
ReportOutput OpenCommandOutput(const ReportContext& report, const ReportArguments& arguments, const PageLengths& pages);

}  // namespace kw
