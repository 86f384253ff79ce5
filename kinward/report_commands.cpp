#include "kinward/report_commands.h"

#include <array>
#include <optional>

#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/sheet_output.h"
#include "kinward/reports/tree_chart.h"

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
    s.date = dated && a.given("date") ? a.yes("date") : st.printParameters.element(7) != 'N';
    if (dated && a.yes("message") && CanOverprint(st.options, a.device)) {
        s.message = true;
        s.bottom.readFile(st.dataFile("BOTTMESS.DTA"));
    }
    return ReportOutcome::done();
}

// Builds a report's settings from the arguments, then runs it on the output
// they name. Nothing is opened for writing until the settings are good.
template <class Settings>
ReportOutcome RunGiven(KinwardState& st, const ReportArguments& arguments,
                       ReportOutcome (*given)(KinwardState&, const ReportArguments&, Settings&),
                       Status (*run)(KinwardState&, const Settings&, const OpenOutput&)) {
    Settings settings;
    if (ReportOutcome refused = given(st, arguments, settings); refused.status != 0) return refused;
    const Status ran = run(st, settings, [&arguments](ProgramState& s, const PageLengths& pages) {
        return OpenCommandOutput(s, arguments, pages);
    });
    return ran ? ReportOutcome::done() : ReportOutcome::failed(ran.reason());
}

struct Command {
    ReportDescription (*describe)();
    ReportOutcome (*run)(KinwardState&, const ReportArguments&);
};

// In the order of the main menu.
const std::array<Command, 3> kCommands{{
    {AncestorDescription,
     [](KinwardState& st, const ReportArguments& a) {
         return RunGiven<AncestorChartSettings>(st, a, AncestorGiven, RunAncestorChart);
     }},
    {DescendantDescription,
     [](KinwardState& st, const ReportArguments& a) {
         return RunGiven<DescendantSettings>(st, a, DescendantGiven, RunDescendantReport);
     }},
    {TreeDescription,
     [](KinwardState& st, const ReportArguments& a) { return RunGiven<TreeSettings>(st, a, TreeGiven, RunTreeChart); }},
}};

}  // namespace

ReportOutcome OpenKinwardDataForCommand(KinwardState& st) {
    const std::string optionsFile = st.programFile(kOptionsFileName);
    const OptionsResult loaded = LoadOptions(optionsFile);
    if (!loaded.ok())
        return ReportOutcome::failed("the options file " + optionsFile + " cannot be read (" +
                                     loaded.status.reason() + "); kinward on the terminal makes it");
    st.options = loaded.options;
    // Nobody stands at the printer to load the next sheet.
    st.options.setNumber(Setting::PauseAfterPage, 0);
    st.applyOptions();
    if (!st.dataPath.empty() && st.paths.fileExists(st.dataPath + std::string(kPersonFileName)) != dos_code::kExists)
        return ReportOutcome::failed("the data path " + st.dataPath + " does not hold the data files");
    st.printParameters = PrintParameters::load(st.dataFile("PARAMETR.DTA"));
    if (const DataLock::Result locked = st.lockData(DataLock::Access::Read, KinwardState::kName); !locked.taken)
        return ReportOutcome::failed("the data files cannot be read now: " +
                                     (locked.holder.empty() ? locked.status.reason() : locked.holder + " is changing them"));
    if (const Status opened = st.reopenFiles(); !opened) return ReportOutcome::failed(opened.reason());
    st.index = {};
    st.index.load(st.files.alphaFile(), st.files.alphaRecordCount());
    if (const Status keys = st.altKeys.load(st.dataFile("ALTKEYS.DT4")); !keys) return ReportOutcome::failed(keys.reason());
    st.files.setNext(st.files.nextNumbers());
    return ReportOutcome::done();
}

ReportProgram KinwardReportCommands(const std::string& programDirectory) {
    ReportProgram program;
    program.program = "kinward";
    program.devices = &kKinwardDevices;
    program.defaultDevice = DeviceKind::DiskWithoutCodes;
    for (const Command& c : kCommands) program.reports.push_back(c.describe());
    program.run = [programDirectory](const ReportDescription& report, const ReportArguments& arguments,
                                     Console& console, Host& host) {
        KinwardState st(console, host, programDirectory);
        if (ReportOutcome opened = OpenKinwardDataForCommand(st); opened.status != 0) return opened;
        st.output.select(arguments.device);
        for (const Command& c : kCommands)
            if (c.describe().name == report.name) return c.run(st, arguments);
        return ReportOutcome::failed("no report " + report.name);
    };
    return program;
}

}  // namespace kw
