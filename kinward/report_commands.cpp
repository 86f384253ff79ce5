/*
 * Turns the command line's report commands into report runs. Each of the ten entries in kCommands
 * pairs a description with a RunGiven instantiation. The description gives the name, menu letter,
 * summary and options with their defaults and ranges. The Given function fills the report's
 * settings from the parsed ReportArguments. A Given function returns a refused outcome at the
 * first problem, with a message naming the option, or done. Options that matter only with another
 * answer are read only when that answer holds, as the keyboard questions are asked.
 * KinwardReportCommands hands the table and OpenData to CommandReports.
 */
#include "kinward/report_commands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/program/command_start.h"
#include "kinward/kinward_state.h"
#include "kinward/reports/ahnentafel.h"
#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/group_sheet_form.h"
#include "kinward/reports/group_sheets.h"
#include "kinward/reports/name_lists.h"
#include "kinward/reports/print_parameters.h"
#include "kinward/reports/sheet_output.h"
#include "kinward/reports/tree_chart.h"
#include "kinward/reports/word_search.h"
#include "platform/cp437.h"

namespace kw {

namespace {

// The person an option names; nothing (the outcome refused) when nobody fits.
ReportOutcome GivenPerson(const KinwardReportContext& st, const ReportArguments& a, std::string_view option, int& person) {
    // PersonNamed reports number 0 when the text fits nobody, and its problem comes back prefixed
    // by the option, as "--person: ..."; person is left untouched then.
    const NamedPerson named = PersonNamed(st, a.text(option));
    if (named.number == 0) return ReportOutcome::refused("--" + std::string(option) + ": " + named.problem);
    person = named.number;
    return ReportOutcome::done();
}

// --- descendants ---

constexpr std::array<ChoiceWord<DescendantSettings::Messages>, 3> kDescendantMessages{{
    {"all", DescendantSettings::Messages::All},
    {"none", DescendantSettings::Messages::None},
    {"starred", DescendantSettings::Messages::Starred},
}};

// Each option carries its default and, for numbers, its range; line-length runs from 60 to 999,
// and generations from 2 to DescendantSettings::kMostGenerations.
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
                ChoiceOption("messages", kDescendantMessages, "none", "which message lines"),
                YesNoOption("date", true, "today's date on each page"),
                WorkedOutOption("lines-per-page", OptionKind::Number, "the device's page", 6, kNoPageBreaks,
                                "lines on a page"),
                WorkedOutOption("relationships-to", OptionKind::Person, "nobody", 0, 0,
                                "the person each one's relationship is computed to"),
                NumberOption("generations", DescendantSettings::kMostGenerations, 2,
                             DescendantSettings::kMostGenerations, "the most generations printed"),
            }};
}

ReportOutcome DescendantGiven(const KinwardReportContext& st, const ReportArguments& a, DescendantSettings& s) {
    // A nonzero status is a refusal, so the other options are not read once the person fails.
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.codeNumbers = a.yes("code-numbers");
    s.ref = a.yes("ref");
    s.blankLine = a.yes("blank-line");
    s.lineLength = a.number("line-length");
    s.messages = Chosen(a, "messages", kDescendantMessages);
    s.todaysDate = a.yes("date");
    // Read only when given: otherwise linesPerPage keeps the value DescendantSettings starts with.
    if (a.given("lines-per-page")) s.linesPerPage = a.number("lines-per-page");
    // A relationships-to name that fits nobody refuses the whole report, not just that option.
    if (a.given("relationships-to"))
        if (ReportOutcome refused = GivenPerson(st, a, "relationships-to", s.relationshipsTo); refused.status != 0)
            return refused;
    s.generations = a.number("generations");
    return ReportOutcome::done();
}

// --- tree ---

constexpr std::array<ChoiceWord<TreeSettings::Spouses>, 3> kTreeSpouses{{
    {"no", TreeSettings::Spouses::None},
    {"yes", TreeSettings::Spouses::All},
    {"with-children", TreeSettings::Spouses::WithChildren},
}};
// The word "death" chooses Dates::Years, which the help text gives as birth and death.
constexpr std::array<ChoiceWord<TreeSettings::Dates>, 3> kTreeDates{{
    {"none", TreeSettings::Dates::None},
    {"birth", TreeSettings::Dates::Birth},
    {"death", TreeSettings::Dates::Years},
}};
constexpr std::array<ChoiceWord<TreeSettings::Print>, 4> kTreePrint{{
    {"normal", TreeSettings::Print::Normal},
    {"compressed", TreeSettings::Print::Compressed},
    {"wide", TreeSettings::Print::Wide},
    {"sideways", TreeSettings::Print::Sideways},
}};

ReportDescription TreeDescription() {
    return {"tree",
            'T',
            "a person's descendants as a sideways tree, a generation to a column",
            {
                PersonOption("person", "whose descendants"),
                NumberOption("name-length", 30, 15, 40, "characters of each name"),
                ChoiceOption("spouses", kTreeSpouses, "no",
                             "spouses' names: none, all, or those who had children"),
                YesNoOption("uppercase", true, "with spouses: descendants in capitals, spouses in word case"),
                YesNoOption("marriage-of-origin", false, "with spouses: which spouse produced which children"),
                ChoiceOption("dates", kTreeDates, "none",
                             "names shorter than 40: no dates, birth only, or birth and death"),
                YesNoOption("code-numbers", false, "names shorter than 40: code numbers"),
                WorkedOutOption("generations", OptionKind::Number, "as many as fit", 2, 20,
                                "generations shown, the person's included"),
                NumberOption("page-length", 9999, 1, 9999, "lines a page (under 10: continuous forms)"),
                ChoiceOption("print", kTreePrint, "normal",
                             "strips of normal, compressed or wide-carriage width, or sideways graphics (printer)"),
            }};
}

// The person is resolved first, and a refusal there returns before any other setting is filled.
ReportOutcome TreeGiven(const KinwardReportContext& st, const ReportArguments& a, TreeSettings& s) {
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.nameLength = a.number("name-length");
    s.spouses = Chosen(a, "spouses", kTreeSpouses);
    // The questions that depend on an answer are asked only with it.
    if (s.spouses != TreeSettings::Spouses::None) {
        // These two are read only when spouses are shown, so with --spouses no the settings keep
        // their own values.
        s.upperCase = a.yes("uppercase");
        s.marriageOfOrigin = a.yes("marriage-of-origin");
    }
    // A name length of exactly 40 leaves dates and code numbers unread, as the help text says
    // "names shorter than 40".
    if (s.nameLength != 40) {
        s.dates = Chosen(a, "dates", kTreeDates);
        s.codeNumbers = a.yes("code-numbers");
    }
    if (a.given("generations")) s.generations = a.number("generations");
    const int pageLength = a.number("page-length");
    // Any page length under 10 means continuous forms, stored as 9999; --page-length 6 gives 9999,
    // --page-length 60 stays 60.
    s.pageLength = pageLength < 10 ? 9999 : pageLength;
    s.print = Chosen(a, "print", kTreePrint);
    // Sideways graphics need the printer; on any other device the report is refused after the
    // other settings are filled.
    if (s.print == TreeSettings::Print::Sideways && a.device != DeviceKind::Printer)
        return ReportOutcome::refused("--print sideways is for the printer");
    return ReportOutcome::done();
}

// --- ancestors ---

// The formats as the chart menu lists them.
constexpr std::array<ChoiceWord<char>, 8> kAncestorFormats{{
    {"a", 'A'}, {"b", 'B'}, {"c", 'C'}, {"d", 'D'}, {"e", 'E'}, {"f", 'F'}, {"g", 'G'}, {"h", 'H'},
}};
constexpr std::array<ChoiceWord<AncestorChartSettings::Numbering>, 3> kAncestorNumbering{{
    {"code", AncestorChartSettings::Numbering::Code},
    {"none", AncestorChartSettings::Numbering::None},
    {"standardized", AncestorChartSettings::Numbering::Standardized},
}};

ReportDescription AncestorDescription() {
    return {"ancestors",
            'C',
            "a bracketed pedigree of a person's ancestors in one of eight formats",
            {
                PersonOption("person", "whose ancestors"),
                ChoiceOption("format", kAncestorFormats, "a",
                             "the chart's format, as the chart menu lists them"),
                ChoiceOption("numbering", kAncestorNumbering, "code",
                             "formats a, b, g, h: the numbers shown"),
                WorkedOutOption("date", OptionKind::YesNo, "as last chosen", 0, 0,
                                "formats a, b, g: today's date on the page"),
                YesNoOption("message", false,
                            "formats a, b, g, where lines can be gone back over: the message of BOTTMESS.DTA"),
            }};
}

ReportOutcome AncestorGiven(const KinwardReportContext& st, const ReportArguments& a, AncestorChartSettings& s) {
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.format = Chosen(a, "format", kAncestorFormats);
    // Formats A, B, G and H take a numbering, and A, B and G of those also take a date and a
    // message; the rest take neither.
    const bool numbered = s.format == 'A' || s.format == 'B' || s.format == 'G' || s.format == 'H';
    const bool dated = numbered && s.format != 'H';
    if (numbered) s.numbering = Chosen(a, "numbering", kAncestorNumbering);
    // Only a dated format with --date given takes the option; every other case falls back on
    // element 7 of the print parameters, where anything but N means yes. Format C with --date no
    // still takes element 7.
    s.date = dated && a.given("date") ? a.yes("date") : st.printParameters.element(7) != 'N';
    // The message needs a dated format, --message yes, and CanOverprint for the options and
    // device; only then is BOTTMESS.DTA read into the chart's bottom text.
    if (dated && a.yes("message") && CanOverprint(st.options, a.device)) {
        s.message = true;
        s.bottom.readFile(st.dataFile("BOTTMESS.DTA"));
    }
    return ReportOutcome::done();
}

// --- the custom report's questions ---

constexpr std::array<ChoiceWord<CustomReportSettings::Print>, 3> kCustomPrint{{
    {"unchanged", CustomReportSettings::Print::Unchanged},
    {"regular", CustomReportSettings::Print::Regular},
    {"compressed", CustomReportSettings::Print::Compressed},
}};

// Shared by every report over a saved custom format: the ahnentafel, the field search, and the
// numbers and alphabetical lists.
ReportOption CustomPrintOption() {
    return ChoiceOption("print", kCustomPrint, "unchanged",
                        "a custom format with printer codes: the print style sent first");
}

ReportOption CustomHeadingOption() { return TextOption("heading", "", "a custom format: the page heading"); }

// --- ahnentafel ---

ReportDescription AhnentafelDescription() {
    // The format option is written out in full rather than through a helper, with the range 1 to
    // 9999 and no default text.
    return {"ahnentafel",
            'L',
            "a person's ancestors in ahnentafel order, a line of a saved custom format each",
            {
                PersonOption("person", "whose ancestors"),
                YesNoOption("relationships", true, "a heading naming each generation; otherwise a ruled line"),
                // The list's Enter designs a new format, which only the keyboard can.
                {"format", OptionKind::Number, "", "the number of a saved custom report format (REPORTS.DT4)", {}, 1,
                 9999, true},
                CustomPrintOption(),
                YesNoOption("date", true, "today's date on the page"),
                CustomHeadingOption(),
            }};
}

// The format, the print style, the date and the heading, as the custom
// report's questions take them.
ReportOutcome CustomGiven(const KinwardReportContext& st, const ReportArguments& a, CustomReportSettings& s) {
    // The heading is checked against kHeadingWidth before the saved format is read, so an
    // over-long heading refuses without touching REPORTS.DT4.
    s.heading = a.text("heading");
    if (s.heading.size() > CustomReportSettings::kHeadingWidth)
        return ReportOutcome::refused("--heading: at most " + std::to_string(CustomReportSettings::kHeadingWidth) +
                                      " characters");
    // RecallSavedFormat fills s.format and s.lengths from the given format number; a failure
    // refuses with its reason.
    if (const Status recalled = RecallSavedFormat(st.dataFile(kReportsFileName), a.number("format"), s.format, s.lengths);
        !recalled)
        return ReportOutcome::refused("--format: " + recalled.reason());
    // A device without printer codes sends no style.
    s.print = Chosen(a, "print", kCustomPrint);
    s.date = a.yes("date");
    return ReportOutcome::done();
}

// The person comes first, then the relationships answer, and then the custom report's questions,
// whose refusals are passed back unchanged.
ReportOutcome AhnentafelGiven(const KinwardReportContext& st, const ReportArguments& a, AhnentafelSettings& s) {
    if (ReportOutcome refused = GivenPerson(st, a, "person", s.person); refused.status != 0) return refused;
    s.relationships = a.yes("relationships");
    return CustomGiven(st, a, s.custom);
}

// --- group sheets ---

constexpr std::string_view kStored = "as PARAMETR.DTA holds";

// The default "person" makes one family; range, descendants and ancestors change whom the sheets
// cover.
constexpr std::array<ChoiceWord<GroupSheetSettings::Whom>, 4> kSheetsFor{{
    {"person", GroupSheetSettings::Whom::Person},
    {"range", GroupSheetSettings::Whom::Range},
    {"descendants", GroupSheetSettings::Whom::Descendants},
    {"ancestors", GroupSheetSettings::Whom::Ancestors},
}};

// A field of the group sheet options form: its element of PARAMETR.DTA,
// and the letter each word stands for. Without words it is a yes-no
// option: "Y" or "N".
struct SheetElement {
    std::string_view name;
    int element;
    // An empty list makes a yes-no option, stored as Y or N in the element.
    std::vector<ChoiceWord<char>> words;
    std::string_view help;
};

// One function-local list, so the description and GroupSheetGiven walk the same elements in the
// same order.
const std::vector<SheetElement>& SheetElements() {
    static const std::vector<SheetElement> elements = {
        {"code-numbers", 1, {}, "each person's code number"},
        {"messages", 2, {{"all", 'A'}, {"starred", '*'}, {"none", 'N'}}, "which message lines"},
        {"child-messages", 3, {{"yes", 'Y'}, {"unmarried", '+'}, {"no", 'N'}},
         "message lines for all children, unmarried ones, none"},
        {"check-field", 4, {{"no", 'N'}, {"yes", 'Y'}, {"skip-empty", 'S'}, {"both", 'T'}},
         "the check fields, empty optional lines skipped, or both"},
        {"child-data", 5, {{"all", 'A'}, {"short", 'S'}, {"birth", 'B'}, {"name", 'N'}, {"death", 'D'}},
         "what is printed of each child"},
        {"sheets-without-spouse", 6, {}, "sheets for persons with no spouse"},
        {"date", 7, {}, "today's date on each page"},
        {"form-feed", 8, {{"yes", 'Y'}, {"no", 'N'}, {"marriage", 'M'}},
         "a page end after each family; marriage: also before each further marriage"},
        {"page-numbers", 10, {}, "page numbers on each page"},
        {"separation", 11, {{"lines", 'Y'}, {"none", 'N'}, {"dates", 'D'}, {"graphics", 'G'}, {"spaces", 'S'}},
         "the separation lines"},
        {"compress-messages", 12, {}, "husband's and wife's message lines in compressed print"},
        {"personal-message", 13, {}, "the message of BOTTMESS.DTA at each page end"},
    };
    return elements;
}

// A margin of the form: one digit.
struct SheetMargin {
    std::string_view name;
    int element;
    std::string_view help;
};
// Each margin is a single digit, 0 to 9, stored as that character in its element.
constexpr SheetMargin kSheetMargins[] = {
    {"left-margin", 14, "extra spaces for the left margin"},
    {"top-margin", 15, "extra lines for the top margin"},
};

// The five options of whom come first. Then comes one option per sheet element, a yes-no option or
// a choice of words, each defaulting to what PARAMETR.DTA holds. The margins, the page length and
// the first page number follow.
ReportDescription GroupSheetDescription() {
    ReportDescription d{"group-sheets",
                        'G',
                        "family group sheets for a person, a range of numbers, descendants or male ancestors",
                        {
                            ChoiceOption("for", kSheetsFor, "person",
                                         "whom: the person, a range of numbers, the person's descendants or ancestors"),
                            PersonOption("person", "the person, or whose descendants or ancestors", false),
                            YesNoOption("per-marriage", true, "a range: one sheet a marriage, not one a spouse"),
                            NumberOption("start", 1, 1, 99999, "a range: the first code number"),
                            WorkedOutOption("stop", OptionKind::Number, "the last person", 1, 99999,
                                            "a range: the last code number"),
                        }};
    for (const SheetElement& e : SheetElements())
        d.options.push_back(e.words.empty() ? WorkedOutOption(std::string(e.name), OptionKind::YesNo,
                                                              std::string(kStored), 0, 0, std::string(e.help))
                                            : ChoiceOption(std::string(e.name), e.words, std::string(kStored),
                                                           std::string(e.help)));
    for (const SheetMargin& m : kSheetMargins)
        d.options.push_back(WorkedOutOption(std::string(m.name), OptionKind::Number, std::string(kStored), 0, 9,
                                            std::string(m.help)));
    d.options.push_back(WorkedOutOption("lines-per-page", OptionKind::Number, "the device's page as PARAMETR.DTA holds",
                                        10, 9999, "lines on a page"));
    d.options.push_back(NumberOption("first-page", 1, 1, 9999, "with page numbers: the number of the first page"));
    return d;
}

ReportOutcome GroupSheetGiven(const KinwardReportContext& st, const ReportArguments& a, GroupSheetSettings& s) {
    PrintParameters& p = s.parameters;
    // Starts from a copy of the stored parameters, so each element not given stays as PARAMETR.DTA
    // holds it and the stored file is not changed.
    p = st.printParameters;
    for (const SheetElement& e : SheetElements()) {
        if (a.given(e.name))
            p.setElement(e.element, e.words.empty() ? (a.yes(e.name) ? 'Y' : 'N') : Chosen(a, e.name, e.words));
    }
    for (const SheetMargin& m : kSheetMargins)
        if (a.given(m.name)) p.setElement(m.element, static_cast<char>('0' + a.number(m.name)));
    // Without the option the page length is worked out by RunLinesPerPage from the parameters and
    // the device.
    s.linesPerPage = a.given("lines-per-page") ? a.number("lines-per-page") : RunLinesPerPage(p, a.device);
    s.firstPage = a.number("first-page");
    // Element 13 may come from the file or from --personal-message. With it the message is read
    // and five lines are taken from the page either way, so 66 lines become 61.
    if (p.element(13) == 'Y') {
        s.message.readFile(st.dataFile("BOTTMESS.DTA"));
        s.linesPerPage -= 5;
    }

    s.whom = Chosen(a, "for", kSheetsFor);
    // A range needs no person: stop defaults to the last code number. With next.person at 120,
    // --start 50 runs to 119. --stop 40 with --start 50 is refused, and so is --stop 120.
    if (s.whom == GroupSheetSettings::Whom::Range) {
        s.perMarriage = a.yes("per-marriage");
        s.start = a.number("start");
        s.stop = a.given("stop") ? a.number("stop") : st.next.person - 1;
        if (s.stop < s.start || s.stop >= st.next.person)
            return ReportOutcome::refused("--start and --stop: a range within 1 to " + std::to_string(st.next.person - 1));
        return ReportOutcome::done();
    }
    // The other three choices all need a person, which the description does not insist on, so its
    // absence is refused here with the chosen word.
    if (!a.given("person")) return ReportOutcome::refused("--person must be given with --for " + a.text("for"));
    return GivenPerson(st, a, "person", s.person);
}

// --- name lists ---

constexpr std::array<ChoiceWord<NameListSettings::Ages>, 3> kBirthdayAges{{
    {"none", NameListSettings::Ages::None},
    {"today", NameListSettings::Ages::AsOfToday},
    {"birthday", NameListSettings::Ages::OnBirthday},
}};

// The options of a list: whom a prepared list holds, the date, and the
// custom report that may stand in for the list's own lines.
ReportDescription NameListDescription(NameListSettings::List list) {
    using List = NameListSettings::List;
    // The description starts as the numbers list and is renamed and widened for the other two.
    const bool birthdays = list == List::Birthdays;
    ReportDescription d{"numbers", 'N', "all names in code-number order: number, name, birth date", {}};
    // Only the numbers list takes a starting code number.
    if (list == List::Numbers) d.options.push_back(NumberOption("start", 1, 1, 99999, "the first code number"));
    // The alphabetical and birthday lists are prepared from the data, so they get the preparation
    // options; as-sorted skips the preparation and uses the file as last prepared.
    if (list != List::Numbers) {
        d.name = birthdays ? "birthdays" : "alphabetical";
        d.summary = birthdays ? "birthdays by month and day, prepared afresh from the data"
                              : "names in alphabetical order, prepared afresh from the data";
        d.options.push_back(YesNoOption("as-sorted", false,
                                        birthdays ? "BIRTH2.DTA as last prepared, not prepared again"
                                                  : "ALPHA2.DTA as last prepared, not prepared again"));
        if (birthdays) {
            d.options.push_back(YesNoOption("unknown-births", false, "persons with unknown birth dates"));
            d.options.push_back(YesNoOption("dead", false, "persons who have died"));
        }
        d.options.push_back(WorkedOutOption("descendants-of", OptionKind::Person, "all names", 0, 0,
                                            "only the person and his descendants"));
        d.options.push_back(YesNoOption("spouses", true, "with descendants: their spouses too"));
        d.options.push_back(TextOption("add", "", "with descendants: further persons, separated by commas"));
    }
    d.options.push_back(YesNoOption("date", true, "today's date on each page"));
    // The birthday list ends with the ages and takes no custom format, print style or heading.
    if (birthdays) {
        d.options.push_back(ChoiceOption("ages", kBirthdayAges, "none",
                                         "each person's age: as of today, or on the birthday this year"));
        return d;
    }
    // The numbers and alphabetical lists may print each person as a line of a saved custom format
    // instead of their own lines.
    d.options.push_back(WorkedOutOption("format", OptionKind::Number, "the list itself", 1, 9999,
                                        "a saved custom report format (REPORTS.DT4) over the list's persons"));
    d.options.push_back(CustomPrintOption());
    d.options.push_back(CustomHeadingOption());
    return d;
}

ReportOutcome PreparationGiven(const KinwardReportContext& st, const ReportArguments& a, ListPreparation& p, bool birthdays) {
    if (birthdays) {
        p.unknownBirths = a.yes("unknown-births");
        p.dead = a.yes("dead");
    }
    // Without descendants-of the spouses and add options are never read, as they only matter with
    // it.
    if (!a.given("descendants-of")) return ReportOutcome::done();
    if (ReportOutcome refused = GivenPerson(st, a, "descendants-of", p.descendantsOf); refused.status != 0)
        return refused;
    p.spouses = a.yes("spouses");
    const std::string& added = a.text("add");
    // The add text is split at commas, each piece trimmed and looked up; "12, Smith" makes two
    // lookups, and "12," only one, as the loop ends once from passes the last comma. The first
    // piece that fits nobody refuses the report.
    for (std::size_t from = 0; from < added.size();) {
        const std::size_t comma = std::min(added.find(',', from), added.size());
        const NamedPerson named = PersonNamed(st, Trimmed(added.substr(from, comma - from)));
        if (named.number == 0) return ReportOutcome::refused("--add: " + named.problem);
        p.added.push_back(named.number);
        from = comma + 1;
    }
    return ReportOutcome::done();
}

ReportOutcome NameListGiven(const KinwardReportContext& st, const ReportArguments& a, NameListSettings::List list,
                            NameListSettings& s) {
    using List = NameListSettings::List;
    s.list = list;
    s.date = a.yes("date");
    if (list == List::Numbers) s.start = a.number("start");
    // The preparation settings exist only when the list is prepared afresh; with --as-sorted
    // s.prepare is not emplaced here.
    if (list != List::Numbers && !a.yes("as-sorted"))
        if (ReportOutcome refused = PreparationGiven(st, a, s.prepare.emplace(), list == List::Birthdays);
            refused.status != 0)
            return refused;
    if (list == List::Birthdays) {
        s.ages = Chosen(a, "ages", kBirthdayAges);
        return ReportOutcome::done();
    }
    // Without a format the list prints its own lines, and the custom settings are not emplaced.
    if (!a.given("format")) return ReportOutcome::done();
    return CustomGiven(st, a, s.custom.emplace());
}

// Fixes the list kind as a template argument, so the kCommands table gets a description function
// taking no arguments.
template <NameListSettings::List list>
ReportDescription ListDescription() {
    return NameListDescription(list);
}

// The Given counterpart, with the same shape as the other reports' Given functions.
template <NameListSettings::List list>
ReportOutcome ListGiven(const KinwardReportContext& st, const ReportArguments& a, NameListSettings& s) {
    return NameListGiven(st, a, list, s);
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

ReportOutcome WordSearchGiven(const KinwardReportContext&, const ReportArguments& a, WordSearchSettings& s) {
    // The files hold the DOS character set, as the keyboard types it.
    s.text = cp437::FromUtf8(a.text("text"));
    s.marriages = a.yes("marriages");
    // CheckWordSearch decides whether the converted text can be searched, and its reason is passed
    // back under --text.
    if (const Status fault = CheckWordSearch(s); !fault) return ReportOutcome::refused("--text: " + fault.reason());
    return ReportOutcome::done();
}

// --- fields ---

// One option of the field search's form: a criterion no wider than its
// field on the form, or the connector of a pair ("&" unless given).
struct FormOption {
    // The option's name on the command line, such as "born-place2".
    std::string name;
    std::string help;
    // The most characters the form's field takes; zero for a connector.
    std::size_t width = 0;
    // Exactly one of text and connector is set, and the other stays empty; the description and
    // FieldSearchGiven test connector to tell them apart.
    std::function<std::string&(SearchCriteria&)> text;     // a criterion
    std::function<Connector&(SearchCriteria&)> connector;  // or a pair's connector
};

// Makes three options from one pair: "name", "name2" and "name-or", the last a yes-no choice
// between OR and &.
void AddPair(std::vector<FormOption>& form, const std::string& name, std::size_t width, const std::string& what,
             const std::function<CriteriaPair&(SearchCriteria&)>& pair) {
    form.push_back({name, what, width, [pair](SearchCriteria& c) -> std::string& { return pair(c).first; }, {}});
    form.push_back({name + "2", "a second part of " + what, width,
                    [pair](SearchCriteria& c) -> std::string& { return pair(c).second; }, {}});
    form.push_back({name + "-or", "either part of " + what + " is enough (OR, not &)", 0, {},
                    [pair](SearchCriteria& c) -> Connector& { return pair(c).connector; }});
}

// In the order of the form.
std::vector<FormOption> SearchForm() {
    std::vector<FormOption> form;
    AddPair(form, "name", 24, "the name", [](SearchCriteria& c) -> CriteriaPair& { return c.name; });
    form.push_back({"sex", "the sex, M or F", 1, [](SearchCriteria& c) -> std::string& { return c.sex; }, {}});
    // Each of the five events gives a date, a place pair and a check field; "born" yields born,
    // born-place, born-place2, born-place-or and born-check.
    constexpr std::array<const char*, PersonRecord::kEvents> kEvents{"born", "baptized", "died", "buried", "other"};
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        const std::string name = kEvents[e];
        form.push_back({name, "the " + name + " date", 15,
                        [e](SearchCriteria& c) -> std::string& { return c.events[e].date; }, {}});
        AddPair(form, name + "-place", 18, "the " + name + " place",
                [e](SearchCriteria& c) -> CriteriaPair& { return c.events[e].place; });
        form.push_back({name + "-check", "the " + name + " check field (with the CHECK option)", 5,
                        [e](SearchCriteria& c) -> std::string& { return c.events[e].check; }, {}});
    }
    form.push_back({"ref", "the Ref field", 15, [](SearchCriteria& c) -> std::string& { return c.reference; }, {}});
    form.push_back(
        {"occupation", "the occupation", 25, [](SearchCriteria& c) -> std::string& { return c.occupation; }, {}});
    AddPair(form, "message", 35, "a message line", [](SearchCriteria& c) -> CriteriaPair& { return c.message; });
    return form;
}

ReportDescription FieldSearchDescription() {
    ReportDescription d{"fields", 'W', "every person who meets what is given for each field, a line of a saved custom format each", {}};
    // A connector becomes a yes-no option defaulting to no, that is &; each criterion becomes text
    // whose help gives its width, singular for the one-character sex.
    for (const FormOption& f : SearchForm())
        d.options.push_back(f.connector ? YesNoOption(f.name, false, f.help)
                                        : TextOption(f.name, "", f.help + ", up to " + std::to_string(f.width) +
                                                                     (f.width == 1 ? " character" : " characters")));
    // The list's Enter designs a new format, which only the keyboard can.
    d.options.push_back({"format", OptionKind::Number, "", "the number of a saved custom report format (REPORTS.DT4)",
                         {}, 1, 9999, true});
    d.options.push_back(CustomPrintOption());
    d.options.push_back(YesNoOption("date", true, "today's date on the page"));
    d.options.push_back(CustomHeadingOption());
    return d;
}

// Each lambda returns a reference into s.criteria, so one pass over the same form list fills the
// criteria in form order.
ReportOutcome FieldSearchGiven(const KinwardReportContext& st, const ReportArguments& a, FieldSearchSettings& s) {
    for (const FormOption& f : SearchForm()) {
        if (f.connector) {
            // Yes joins the pair with OR; no or absent joins it with &.
            f.connector(s.criteria) = a.yes(f.name) ? Connector::Or : Connector::And;
            continue;
        }
        std::string& criterion = f.text(s.criteria);
        // The files hold the DOS character set, as the keyboard types it.
        criterion = cp437::FromUtf8(a.text(f.name));
        // The width is checked after conversion, where each character is one byte, so an accented
        // letter typed in UTF-8 counts once.
        if (criterion.size() > f.width)
            return ReportOutcome::refused("--" + f.name + ": at most " + std::to_string(f.width) + " characters");
        // The form takes no check field without the CHECK option.
        if (f.name.ends_with("-check") && !st.options.checkField()) criterion.clear();
    }
    // After the criteria come the format, print style, date and heading, shared with the other
    // custom reports.
    return CustomGiven(st, a, s.report);
}

// In the order of the main menu; the name lists share its letter N.
constexpr std::array<ReportCommand<KinwardState>, 10> kCommands{{
    {AncestorDescription, RunGiven<AncestorChartSettings, AncestorGiven, RunAncestorChart>},
    {AhnentafelDescription, RunGiven<AhnentafelSettings, AhnentafelGiven, RunAhnentafel>},
    {DescendantDescription, RunGiven<DescendantSettings, DescendantGiven, RunDescendantReport>},
    {GroupSheetDescription, RunGiven<GroupSheetSettings, GroupSheetGiven, RunGroupSheets>},
    {TreeDescription, RunGiven<TreeSettings, TreeGiven, RunTreeChart>},
    {ListDescription<NameListSettings::List::Numbers>,
     RunGiven<NameListSettings, ListGiven<NameListSettings::List::Numbers>, RunNameList>},
    {ListDescription<NameListSettings::List::Alphabetical>,
     RunGiven<NameListSettings, ListGiven<NameListSettings::List::Alphabetical>, RunNameList>},
    {ListDescription<NameListSettings::List::Birthdays>,
     RunGiven<NameListSettings, ListGiven<NameListSettings::List::Birthdays>, RunNameList>},
    {WordSearchDescription, RunGiven<WordSearchSettings, WordSearchGiven, RunWordSearch>},
    {FieldSearchDescription, RunGiven<FieldSearchSettings, FieldSearchGiven, RunFieldSearch>},
}};

// The options as the terminal's start takes them, and the group sheet
// settings beside the data files.
Status OpenData(KinwardState& st) {
    // Passes the program's name and two callbacks to OpenDataForCommand: one takes the options,
    // the other loads what sits beside the data files.
    return OpenDataForCommand(st, {KinwardState::kName,
                                   [&st](const Options& options) {
                                       // The options are stored and then applied to the state, in
                                       // that order, so applyOptions sees the new ones.
                                       st.options = options;
                                       st.applyOptions();
                                   },
                                   [&st] {
                                       // The group sheet defaults are loaded from PARAMETR.DTA;
                                       // GroupSheetGiven and AncestorGiven read them through
                                       // st.printParameters.
                                       st.printParameters() = PrintParameters::load(st.dataFile("PARAMETR.DTA"));
                                       return Status{};
                                   }});
}

}  // namespace

// Builds the "kinward" command program from the device list, the DiskWithoutCodes device kind, the
// command table, the program directory and OpenData.
ReportProgram KinwardReportCommands(const std::string& programDirectory) {
    return CommandReports<KinwardState>("kinward", kKinwardDevices, DeviceKind::DiskWithoutCodes, kCommands,
                                        programDirectory, OpenData);
}

}  // namespace kw
