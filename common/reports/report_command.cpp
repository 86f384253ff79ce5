/*
 * Carries out the command-line "report" command. It finds a report by name among the program's
 * descriptions and parses the words after it against that report's ReportOption list into
 * ReportArguments. It then runs the report scripted on a console without keys. RunReportCommand
 * handles the order: --help and --list first, then help for one report, then parsing, staging of
 * an output file, the run, and last the commit of the staged output. PersonNamed turns a person
 * option into a code number, and OpenCommandOutput picks the channel a report writes to: the
 * printer, standard output or a file.
 */
#include "common/reports/report_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/program/person_selection.h"
#include "common/program/program_run.h"
#include "common/program/program_state.h"
#include "platform/cp437.h"
#include "platform/output_stream.h"
#include "platform/standard_streams.h"

namespace kw {

namespace {

// The device names of the command line, each standing for one kind of the
// program's own table.
struct DeviceName {
    std::string_view name;
    DeviceKind kind;
};
// This order is the order of the names in usage, help and refusals. A name is offered or accepted
// only when its kind appears in the program's device table.
constexpr std::array<DeviceName, 4> kDeviceNames{{
    {"text", DeviceKind::DiskWithoutCodes},
    {"codes", DeviceKind::DiskWithCodes},
    {"tabs", DeviceKind::DiskWithTabs},
    {"printer", DeviceKind::Printer},
}};

bool HasDevice(const DeviceTable& table, DeviceKind kind) {
    return std::any_of(table.begin(), table.end(), [kind](const DeviceFacts& f) { return f.kind == kind; });
}

// For example, a table holding the "text" and "printer" kinds gives "text|printer".
std::string DeviceNames(const ReportProgram& program) {
    std::string names;
    for (const DeviceName& d : kDeviceNames)
        if (HasDevice(*program.devices, d.kind)) names += (names.empty() ? "" : "|") + std::string(d.name);
    return names;
}

// A kind not in kDeviceNames shows as "?".
std::string_view NameOf(DeviceKind kind) {
    for (const DeviceName& d : kDeviceNames)
        if (d.kind == kind) return d.name;
    return "?";
}

// The whole text must be a number: "12" gives 12, while "12a", " 12", "+12", "" and values out of
// int range give nothing.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || at != end || text.empty()) return std::nullopt;
    return value;
}

// What a value of the option must look like, for help and refusals.
std::string ValueWords(const ReportOption& option) {
    // A Number option shows its range, for example "1..99", and a Choice option shows its choices
    // joined by "|".
    switch (option.kind) {
        case OptionKind::Number:
            return std::to_string(option.least) + ".." + std::to_string(option.most);
        case OptionKind::YesNo: return "";
        case OptionKind::Choice: {
            std::string words;
            for (const std::string& c : option.choices) words += (words.empty() ? "" : "|") + c;
            return words;
        }
        case OptionKind::Person: return "N|NAME";
        case OptionKind::Text: return "TEXT";
    }
    return "";
}

// Empty when the value suits the option, else what is wrong with it.
std::string CheckValue(const ReportOption& option, const std::string& value) {
    // YesNo and Text options take any value. A Person option only needs non-blank text here,
    // because the person is looked up later through PersonNamed.
    switch (option.kind) {
        case OptionKind::Number: {
            const std::optional<int> n = WholeNumber(value);
            if (n && *n >= option.least && *n <= option.most) return "";
            return "--" + option.name + " takes a number from " + std::to_string(option.least) + " to " +
                   std::to_string(option.most) + ", not \"" + value + "\"";
        }
        case OptionKind::Choice:
            if (std::find(option.choices.begin(), option.choices.end(), value) != option.choices.end()) return "";
            return "--" + option.name + " takes " + ValueWords(option) + ", not \"" + value + "\"";
        case OptionKind::Person:
            if (!Trimmed(value).empty()) return "";
            return "--" + option.name + " needs a code number or a name";
        case OptionKind::YesNo:
        case OptionKind::Text: return "";
    }
    return "";
}

// Messages go to standard error as "program: text".
void Say(std::string_view program, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(), static_cast<int>(text.size()),
                 text.data());
}

// Whether the write succeeded; callers turn this into exit status 0 or 1.
bool Print(std::string_view text) { return WriteStandardOutput(text).ok(); }

// Standard output as a report's channel.
class StandardOutputChannel : public BlockChannel {
private:
    // A failed write is passed to fail with its reason, prefixed by "standard output: ".
    void deliver(std::string_view bytes) override {
        if (const Status written = WriteStandardOutput(bytes); !written.ok())
            fail("standard output: " + written.reason());
    }
};

// Shows three forms of the command. The --device list shows only the devices the program's table
// holds.
std::string Usage(const ReportProgram& program) {
    return "usage: " + program.program + " report --list\n       " + program.program +
           " report NAME --help\n       " + program.program + " report NAME [options] [-o FILE] [--device " +
           DeviceNames(program) + "]\n";
}

// The report run on a console without keys: its exit status, the reasons
// of a failure said on standard error.
int RunReport(const ReportProgram& program, const ReportDescription& report, const ReportArguments& arguments,
              Host& host) {
    // The report's own messages are trimmed, converted from CP437 to UTF-8 and said on standard
    // error, and blank ones are dropped. The checks run in this order: a wait for a key that never
    // came exits 1 and quotes the screen row the cursor was on; then the report's own status and
    // reason; then the run's status; last, an unfinished run gives 1.
    const std::string_view name = program.program;
    ReportOutcome outcome;
    const ScriptedRun run = RunScripted(
        {}, host,
        [&](Console& console, Host& scriptedHost) { outcome = program.run(report, arguments, console, scriptedHost); },
        [name](std::string_view text) {
            const std::string words = Trimmed(text);
            if (!words.empty()) Say(name, cp437::ToUtf8(words));
        });
    if (run.keysRanOut) {
        Say(name, "the " + report.name + " report stopped to wait for a key; the screen reads \"" +
                      cp437::ToUtf8(Trimmed(run.lastPage.rowText(run.lastPage.cursorRow))) + "\"");
        return 1;
    }
    if (outcome.status != 0) {
        Say(name, outcome.reason);
        return outcome.status;
    }
    if (run.status != 0) return run.status;
    // The reason of an output that failed has been passed on as a message.
    return run.unfinished ? 1 : 0;
}

}  // namespace

// The builders fill the fields in this order: name, kind, default, help, choices, least, most,
// required. A number default is stored as text, so ReportArguments::number parses it the same way
// as a typed value.
ReportOption NumberOption(std::string name, int byDefault, int least, int most, std::string help) {
    return {std::move(name), OptionKind::Number, std::to_string(byDefault), std::move(help), {}, least, most, false};
}

ReportOption WorkedOutOption(std::string name, OptionKind kind, std::string byDefault, int least, int most,
                             std::string help) {
    return {std::move(name), kind, std::move(byDefault), std::move(help), {}, least, most, false};
}

// The default is stored as the same "yes" or "no" that --name and --no-name store, so yes() only
// compares with "yes".
ReportOption YesNoOption(std::string name, bool byDefault, std::string help) {
    return {std::move(name), OptionKind::YesNo, byDefault ? "yes" : "no", std::move(help), {}, 0, 0, false};
}

ReportOption PersonOption(std::string name, std::string help, bool required) {
    return {std::move(name), OptionKind::Person, "", std::move(help), {}, 0, 0, required};
}

ReportOption TextOption(std::string name, std::string byDefault, std::string help, bool required) {
    return {std::move(name), OptionKind::Text, std::move(byDefault), std::move(help), {}, 0, 0, required};
}

// The parser fills values_ with every described option's default before it reads any word. So a
// lookup misses only for a name the report never described, and that is thrown as a logic_error.
const ReportArguments::Value& ReportArguments::value(std::string_view name) const {
    const auto found = values_.find(name);
    // Each report asks only for the options it describes.
    if (found == values_.end()) throw std::logic_error("no report option --" + std::string(name));
    return found->second;
}

// Text that is not a whole number gives 0.
int ReportArguments::number(std::string_view name) const { return WholeNumber(value(name).text).value_or(0); }
bool ReportArguments::yes(std::string_view name) const { return value(name).text == "yes"; }
const std::string& ReportArguments::text(std::string_view name) const { return value(name).text; }
bool ReportArguments::given(std::string_view name) const { return value(name).given; }

// Defaults are set first, then the words are read left to right, and the first problem ends the
// parse. refuse records the reason and returns the partly filled result with error set, which
// callers test in place of the arguments.
struct ReportArgumentsParser {
    static ParsedReportArguments parse(const ReportProgram& program, const ReportDescription& report,
                                       const std::vector<std::string>& options) {
        ParsedReportArguments parsed;
        ReportArguments& a = parsed.arguments;
        a.device = program.defaultDevice;
        for (const ReportOption& o : report.options) a.values_[o.name] = {o.byDefault, false};
        bool deviceGiven = false;
        bool outputGiven = false;
        auto refuse = [&parsed](std::string why) {
            parsed.error = std::move(why);
            return parsed;
        };
        for (std::size_t i = 0; i < options.size(); ++i) {
            std::string word = options[i];
            std::optional<std::string> attached;
            // Only words beginning with "--" are split at '=': "--output=a.txt" becomes "--output"
            // with "a.txt" attached, while "-o=a.txt" stays whole and is refused as an unknown
            // argument.
            if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != std::string::npos) {
                attached = word.substr(eq + 1);
                word.resize(eq);
            }
            // The value after the option: attached with "=", or the next argument.
            auto takeValue = [&]() -> std::optional<std::string> {
                // The next word is consumed by advancing i, so it is not read again as an option.
                // This means "--count -3" takes "-3" as its value. At the last word there is no
                // value.
                if (attached) return attached;
                if (i + 1 == options.size()) return std::nullopt;
                return options[++i];
            };
            if (word == "-o" || word == "--output") {
                const std::optional<std::string> file = takeValue();
                // The value is taken before the "twice" test, so a repeated -o also consumes its
                // file name. "-" stands for standard output, and an empty name is refused.
                if (outputGiven) return refuse(word + " is given twice");
                if (!file || file->empty()) return refuse(word + " needs a file name, or - for standard output");
                a.outputFile = *file;
                outputGiven = true;
                continue;
            }
            if (word == "--device") {
                const std::optional<std::string> name = takeValue();
                if (deviceGiven) return refuse("--device is given twice");
                // With no value after --device, the refusal lists the device names alone, without
                // a "not" part.
                const auto known = std::find_if(kDeviceNames.begin(), kDeviceNames.end(), [&](const DeviceName& d) {
                    return name && d.name == *name && HasDevice(*program.devices, d.kind);
                });
                if (known == kDeviceNames.end())
                    return refuse("--device takes " + DeviceNames(program) + (name ? ", not \"" + *name + "\"" : ""));
                a.device = known->kind;
                deviceGiven = true;
                continue;
            }
            // Bare words and single-dash words other than -o are refused here.
            if (!word.starts_with("--")) return refuse("unknown argument " + word);
            // The "--no-" form is allowed only for YesNo options, so "--no-" before a Number
            // option is refused as an unknown option.
            const bool negated = word.starts_with("--no-");
            const std::string name = word.substr(negated ? 5 : 2);
            const auto option = std::find_if(report.options.begin(), report.options.end(),
                                             [&](const ReportOption& o) { return o.name == name; });
            if (option == report.options.end() || (negated && option->kind != OptionKind::YesNo))
                return refuse("the " + report.name + " report has no option " + word);
            ReportArguments::Value& v = a.values_[name];
            // "--x" and "--no-x" together count as one option given twice.
            if (v.given) return refuse("--" + name + " is given twice");
            if (option->kind == OptionKind::YesNo) {
                // A YesNo option takes no attached value, so "--x=yes" is refused.
                if (attached) return refuse(word + " takes no value");
                v = {negated ? "no" : "yes", true};
                continue;
            }
            const std::optional<std::string> value = takeValue();
            if (!value) return refuse(word + " needs a value: " + ValueWords(*option));
            if (std::string why = CheckValue(*option, *value); !why.empty()) return refuse(why);
            v = {*value, true};
        }
        // Required options are checked after every word has been read. Such an option must be
        // typed even when it has a default.
        for (const ReportOption& o : report.options)
            if (o.required && !a.values_[o.name].given)
                return refuse("the " + report.name + " report needs --" + o.name + " " + ValueWords(o));
        // This is checked after the loop, so the refusal comes whichever of --device printer and
        // -o was given first.
        if (a.device == DeviceKind::Printer && outputGiven) return refuse("the printer takes no -o FILE");
        return parsed;
    }
};

ParsedReportArguments ParseReportArguments(const ReportProgram& program, const ReportDescription& report,
                                           const std::vector<std::string>& options) {
    return ReportArgumentsParser::parse(program, report, options);
}

// Each line holds the menu letter, two blanks, the name fitted to 14 characters, a blank and the
// summary.
std::string ReportList(const ReportProgram& program) {
    std::string list;
    for (const ReportDescription& r : program.reports)
        list += std::string(1, r.letter) + "  " + FitField(r.name, 14) + " " + r.summary + "\n";
    return list;
}

std::string ReportHelp(const ReportProgram& program, const ReportDescription& report) {
    std::string help = program.program + " report " + report.name + " [options]   (menu letter " +
                       std::string(1, report.letter) + ")\n" + report.summary + "\n\n";
    // The option column is padded to 30 characters. A longer one stands on its own line, and its
    // text goes on the next line indented by 32 (2 + 30), so it lines up with the others.
    auto line = [&help](const std::string& left, const std::string& text) {
        help += "  " + (left.size() < 30 ? FitField(left, 30) : left + "\n" + std::string(32, ' ')) + text + "\n";
    };
    for (const ReportOption& o : report.options) {
        const std::string words = ValueWords(o);
        const std::string left = o.kind == OptionKind::YesNo ? "--" + o.name + ", --no-" + o.name
                                                              : "--" + o.name + " " + words;
        std::string byDefault;
        if (o.required)
            byDefault = " (must be given)";
        else if (!o.byDefault.empty())
            byDefault = " (default: " + o.byDefault + ")";
        line(left, o.help + byDefault);
    }
    // Every report's help ends with the -o and --device lines.
    line("-o FILE", "where the report goes, added to the file once the report is done (default: - for standard output)");
    line("--device " + DeviceNames(program),
         "the output device (default: " + std::string(NameOf(program.defaultDevice)) + ")");
    return help;
}

// The steps run in this order: with no arguments, usage; then --help or --list as the first
// argument; then the report name; then --help anywhere after it; then parsing; then staging, the
// run and the commit. Usage errors return run_status::kUsage.
int RunReportCommand(const ReportProgram& program, const std::vector<std::string>& arguments, Host& host) {
    const std::string_view name = program.program;
    if (arguments.empty()) {
        Say(name, "report needs --list or the name of a report");
        std::fputs(Usage(program).c_str(), stderr);
        return run_status::kUsage;
    }
    // --help is taken here only as the first argument; later in the line it asks for one report's
    // help.
    if (arguments[0] == "--help") return Print(Usage(program) + "\n" + ReportList(program)) ? 0 : 1;
    if (arguments[0] == "--list") {
        if (arguments.size() > 1) {
            Say(name, "--list takes nothing after it");
            return run_status::kUsage;
        }
        return Print(ReportList(program)) ? 0 : 1;
    }
    const auto report = std::find_if(program.reports.begin(), program.reports.end(),
                                     [&](const ReportDescription& r) { return r.name == arguments[0]; });
    if (report == program.reports.end()) {
        Say(name, "there is no report \"" + arguments[0] + "\"; " + program.program + " report --list names them");
        return run_status::kUsage;
    }
    const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
    // --help after the report name wins over every other word, even words that would be refused,
    // because it is looked for before parsing.
    if (std::find(options.begin(), options.end(), "--help") != options.end())
        return Print(ReportHelp(program, *report)) ? 0 : 1;
    const ParsedReportArguments parsed = ParseReportArguments(program, *report, options);
    if (!parsed.error.empty()) {
        Say(name, parsed.error);
        std::fputs(Usage(program).c_str(), stderr);
        return run_status::kUsage;
    }

    // A file gets the output only once the run has done well.
    ReportArguments given = parsed.arguments;
    // For a file, the report writes to the staged path. The named file receives the output only
    // through commit, which comes after a zero status, so a failed run does not add to it.
    StagedAppend staged;
    if (given.device != DeviceKind::Printer && given.outputFile != "-") {
        staged.prepare(given.outputFile);
        given.stagedFile = staged.path();
    }
    const int status = RunReport(program, *report, given, host);
    if (status != 0) return status;
    if (const Status added = staged.commit(); !added) {
        Say(name, "Cannot write " + given.outputFile + ": " + added.reason());
        return 1;
    }
    return 0;
}

NamedPerson PersonNamed(const ReportContext& st, std::string_view given) {
    const std::string text = Trimmed(given);
    // Code numbers run from 1 to one less than the next free number. For example, with next.person
    // 101 the file holds 100 persons, and 101 is refused.
    const int persons = st.next.person - 1;
    if (const int n = TypedCodeNumber(text); n > 0) {
        if (n > persons) return {0, "there is no person " + std::to_string(n) + " (the file holds " + std::to_string(persons) + ")"};
        return {n, ""};
    }
    // A leading '.' is dropped before the search key is built, so the text is searched as a name.
    const std::string key = PickerSearchKey(text.starts_with('.') ? std::string_view(text).substr(1) : std::string_view(text));
    std::vector<int> found;
    // Each search starts at the previous second match, and found == 2 means there is another match
    // after this one. Up to six matches are gathered, so that more than five can be shown as
    // "..."; with seven matches, five are named and then ", ...".
    for (NameMatches m = FindByName(st.index, key, 1); m.found > 0 && found.size() < 6;
         m = m.found == 2 ? FindByName(st.index, key, m.secondMatch) : NameMatches{})
        found.push_back(m.firstMatch);
    if (found.empty()) return {0, "no person's name matches \"" + text + "\""};
    if (found.size() == 1) return {found[0], ""};
    std::string names;
    // Names are shown without trailing blanks, after their code numbers.
    for (std::size_t i = 0; i < found.size() && i < 5; ++i)
        names += (i ? ", " : "") + std::to_string(found[i]) + " " + RightTrimmed(st.files.readPersonName(found[i]));
    return {0, "several persons match \"" + text + "\" (" + names + (found.size() > 5 ? ", ..." : "") +
                   "); give the code number"};
}

ReportOutput OpenCommandOutput(const ReportContext& st, const ReportArguments& arguments, const PageLengths& pages) {
    // The device is selected before LayoutFor reads the layout from st.output. The channel is the
    // printer port, standard output for "-", or a FileChannel that writes to the staged path when
    // there is one and is given the named file as well.
    st.output.select(arguments.device);
    ReportOutput out;
    static_cast<ReportLayout&>(out) = LayoutFor(st.output, pages, st.lineEnd);
    if (arguments.device == DeviceKind::Printer)
        out.channel = OpenPrinterChannel(st.host, st.options.printerPort());
    else if (arguments.outputFile == "-")
        out.channel = std::make_unique<StandardOutputChannel>();
    else
        out.channel = std::make_unique<FileChannel>(
            arguments.stagedFile.empty() ? arguments.outputFile : arguments.stagedFile, arguments.outputFile);
    return out;
}

OpenOutput CommandOutput(const ReportArguments& arguments) {
    // The lambda holds arguments by reference, so those ReportArguments must outlive the returned
    // OpenOutput.
    return [&arguments](const ReportContext& st, const PageLengths& pages) { return OpenCommandOutput(st, arguments, pages); };
}

}  // namespace kw
