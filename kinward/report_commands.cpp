#include "kinward/report_commands.h"

#include <array>

#include "common/program/command_start.h"
#include "kinward/kinward_state.h"

#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/print_parameters.h"
#include "kinward/reports/sheet_output.h"
#include "kinward/reports/tree_chart.h"
#include "kinward/reports/word_search.h"
#include "platform/cp437.h"

namespace kw {

namespace {

// An option whose default is not one value: the words stand in --help, and
// the run works the value out when the option is not given.
ReportOption WorkedOutOption(std::string name, OptionKind kind, std::string byDefault, int least, int most,
                             std::string help) {
    return {std::move(name), kind, std::move(byDefault), std::move(help), {}, least, most};
}

// The person an option names; nothing (the outcome refused) when nobody fits.
ReportOutcome GivenPerson(KinwardState& st, const ReportArguments& a, std::string_view option, int& person) {
    const NamedPerson named = PersonNamed(st, a.text(option));
    if (named.number == 0) return ReportOutcome::refused("--" + std::string(option) + ": " + named.problem);
    person = named.number;
    return ReportOutcome::done();
}

// --- descendants ---

ReportDescription DescendantDescription() {
    return {"descendants",
            'D',
            "a person and all his descendants as an indented outline",
            {
                PersonOption("person", "whose descendants"),
                YesNoOption("code-numbers", false, "each person's code number"),
                YesNoOption("ref", false, "the Ref field"),
                YesNoOption("blank-line", false, "a blank line after each person"),
                NumberOption("line-length", DescendantSettings::kDefaultLineLength, 60, 999,
                             "the maximum length of a printed line"),
                ChoiceOption("messages", {"all", "none", "starred"}, "none", "which message lines"),
                YesNoOption("date", true, "today's date on each page"),
                WorkedOutOption("lines-per-page", OptionKind::Number, "the device's page", 6, kNoPageBreaks,
                                "lines on a page"),
                WorkedOutOption("relationships-to", OptionKind::Person, "nobody", 0, 0,
                                "the person each one's relationship is computed to"),
                NumberOption("generations", DescendantSettings::kMostGenerations, 2,
                             DescendantSettings::kMostGenerations, "the most generations printed"),
            }};
}

ReportOutcome DescendantGiven(KinwardState& st, const ReportArguments& a, DescendantSettings& s) {
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.codeNumbers = a.yes("code-numbers");
    s.ref = a.yes("ref");
    s.blankLine = a.yes("blank-line");
    s.lineLength = a.number("line-length");
    const std::string& messages = a.text("messages");
    s.messages = messages == "all"       ? DescendantSettings::Messages::All
                 : messages == "starred" ? DescendantSettings::Messages::Starred
                                         : DescendantSettings::Messages::None;
    s.todaysDate = a.yes("date");
    if (a.given("lines-per-page")) s.linesPerPage = a.number("lines-per-page");
    if (a.given("relationships-to"))
        if (ReportOutcome refused = GivenPerson(st, a, "relationships-to", s.relationshipsTo); refused.status != 0)
            return refused;
    s.generations = a.number("generations");
    return ReportOutcome::done();
}

// --- tree ---

ReportDescription TreeDescription() {
    return {"tree",
            'T',
            "a person's descendants as a sideways tree, a generation to a column",
            {
                PersonOption("person", "whose descendants"),
                NumberOption("name-length", 30, 15, 40, "characters of each name"),
                ChoiceOption("spouses", {"no", "yes", "with-children"}, "no",
                             "spouses' names: none, all, or those who had children"),
                YesNoOption("uppercase", true, "with spouses: descendants in capitals, spouses in word case"),
                YesNoOption("marriage-of-origin", false, "with spouses: which spouse produced which children"),
                ChoiceOption("dates", {"none", "birth", "death"}, "none",
                             "names shorter than 40: no dates, birth only, or birth and death"),
                YesNoOption("code-numbers", false, "names shorter than 40: code numbers"),
                WorkedOutOption("generations", OptionKind::Number, "as many as fit", 2, 20,
                                "generations shown, the person's included"),
                NumberOption("page-length", 9999, 1, 9999, "lines a page (under 10: continuous forms)"),
                ChoiceOption("print", {"normal", "compressed", "wide", "sideways"}, "normal",
                             "strips of normal, compressed or wide-carriage width, or sideways graphics (printer)"),
            }};
}

ReportOutcome TreeGiven(KinwardState& st, const ReportArguments& a, TreeSettings& s) {
    using Print = TreeSettings::Print;
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.nameLength = a.number("name-length");
    const std::string& spouses = a.text("spouses");
    s.spouses = spouses == "yes"             ? TreeSettings::Spouses::All
                : spouses == "with-children" ? TreeSettings::Spouses::WithChildren
                                             : TreeSettings::Spouses::None;
    // The questions that depend on an answer are asked only with it.
    if (s.spouses != TreeSettings::Spouses::None) {
        s.upperCase = a.yes("uppercase");
        s.marriageOfOrigin = a.yes("marriage-of-origin");
    }
    if (s.nameLength != 40) {
        const std::string& dates = a.text("dates");
        s.dates = dates == "birth" ? TreeSettings::Dates::Birth
                  : dates == "death" ? TreeSettings::Dates::Years
                                     : TreeSettings::Dates::None;
        s.codeNumbers = a.yes("code-numbers");
    }
    if (a.given("generations")) s.generations = a.number("generations");
    const int pageLength = a.number("page-length");
    s.pageLength = pageLength < 10 ? 9999 : pageLength;
    const std::string& print = a.text("print");
    s.print = print == "compressed" ? Print::Compressed
              : print == "wide"     ? Print::Wide
              : print == "sideways" ? Print::Sideways
                                    : Print::Normal;
    if (s.print == Print::Sideways && a.device != DeviceKind::Printer)
        return ReportOutcome::refused("--print sideways is for the printer");
    return ReportOutcome::done();
}

// --- ancestors ---

ReportDescription AncestorDescription() {
    return {"ancestors",
            'C',
            "a bracketed pedigree of a person's ancestors in one of eight formats",
            {
                PersonOption("person", "whose ancestors"),
                ChoiceOption("format", {"a", "b", "c", "d", "e", "f", "g", "h"}, "a",
                             "the chart's format, as the chart menu lists them"),
                ChoiceOption("numbering", {"code", "none", "standardized"}, "code",
                             "formats a, b, g, h: the numbers shown"),
                WorkedOutOption("date", OptionKind::YesNo, "as last chosen", 0, 0,
                                "formats a, b, g: today's date on the page"),
                YesNoOption("message", false,
                            "formats a, b, g, where lines can be gone back over: the message of BOTTMESS.DTA"),
            }};
}

ReportOutcome AncestorGiven(KinwardState& st, const ReportArguments& a, AncestorChartSettings& s) {
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.format = static_cast<char>(a.text("format")[0] - 'a' + 'A');
    const bool numbered = s.format == 'A' || s.format == 'B' || s.format == 'G' || s.format == 'H';
    const bool dated = numbered && s.format != 'H';
    if (numbered) {
        const std::string& numbering = a.text("numbering");
        s.numbering = numbering == "none"           ? AncestorChartSettings::Numbering::None
                      : numbering == "standardized" ? AncestorChartSettings::Numbering::Standardized
                                                    : AncestorChartSettings::Numbering::Code;
    }
    s.date = dated && a.given("date") ? a.yes("date") : st.printParameters().element(7) != 'N';
    if (dated && a.yes("message") && CanOverprint(st.options, a.device)) {
        s.message = true;
        s.bottom.readFile(st.dataFile("BOTTMESS.DTA"));
    }
    return ReportOutcome::done();
}

// --- words ---

ReportDescription WordSearchDescription() {
    return {"words",
            'W',
            "every person, then every marriage, whose record holds a word or date",
            {
                TextOption("text", "", "what is looked for, up to 40 characters, blanks included; capitals do not matter",
                           true),
                YesNoOption("marriages", true, "then the marriages' dates and places"),
            }};
}

ReportOutcome WordSearchGiven(KinwardState&, const ReportArguments& a, WordSearchSettings& s) {
    // The files hold the DOS character set, as the keyboard types it.
    s.text = cp437::FromUtf8(a.text("text"));
    s.marriages = a.yes("marriages");
    if (const Status fault = CheckWordSearch(s); !fault) return ReportOutcome::refused("--text: " + fault.reason());
    return ReportOutcome::done();
}

// In the order of the main menu.
constexpr std::array<ReportCommand<KinwardState>, 4> kCommands{{
    {AncestorDescription, RunGiven<AncestorChartSettings, AncestorGiven, RunAncestorChart>},
    {DescendantDescription, RunGiven<DescendantSettings, DescendantGiven, RunDescendantReport>},
    {TreeDescription, RunGiven<TreeSettings, TreeGiven, RunTreeChart>},
    {WordSearchDescription, RunGiven<WordSearchSettings, WordSearchGiven, RunWordSearch>},
}};

// The options as the terminal's start takes them, and the group sheet
// settings beside the data files.
Status OpenData(KinwardState& st) {
    return OpenDataForCommand(st, {KinwardState::kName,
                                   [&st](const Options& options) {
                                       st.options = options;
                                       st.applyOptions();
                                   },
                                   [&st] {
                                       st.printParameters() = PrintParameters::load(st.dataFile("PARAMETR.DTA"));
                                       return Status{};
                                   }});
}

}  // namespace

ReportProgram KinwardReportCommands(const std::string& programDirectory) {
    return CommandReports<KinwardState>("kinward", kKinwardDevices, DeviceKind::DiskWithoutCodes, kCommands,
                                        programDirectory, OpenData);
}

}  // namespace kw
