/*
 * Runs the two searches of menu choice W over the person and marriage files and prints their hits
 * on one ReportWriter. The word search upper-cases its text once, tests it against every person
 * from number 1 up to the next free one, lists each hit, breaks pages as they fill, and then goes
 * on to the marriages when the settings or the user say so. The field search has the editor fill
 * one SearchCriteria string per form field, then prints each person who meets them as a
 * custom-report line. WordSearch opens the output before either search is chosen. RunWordSearch
 * and RunFieldSearch open it only after settings that are already given.
 */
#include "kinward/reports/word_search.h"

#include <algorithm>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"
#include "kinward/reports/search_criteria.h"

namespace kw {

namespace {

// The page lengths that every opening of the output in this file is given.
constexpr PageLengths kPages{54, 22};
// The search text's field starts filled with this blank-looking character;
// what the user typed ends where the filler begins.
constexpr char kFiller = static_cast<char>(255);

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The person's own number, where the search stands, at the start of the cursor's row.
void showProgress(const KinwardReportContext& st, int n) {
    // The cursor column is set back to 1, so each next number is written over the last one and the
    // row shows only the record being read.
    Page& page = st.console.page();
    page.put(page.cursorRow, 1, SignedNumber(n) + " ", st.colours().formText());
    page.cursorCol = 1;
}

// The lines a search ends with on the screen: the count and a prompt.
std::string foundText(std::string_view what, int matches) {
    return std::string(what) + "   Found" + SignedNumber(matches) + " matches.";
}

// Holds the text twice: as typed for headings and screen lines, and upper-cased for matching.
// matches_ is never reset, so the count shown at the end of the marriages includes the persons
// found.
class WordSearcher {
public:
    WordSearcher(const KinwardReportContext& st, ReportWriter& out, const WordSearchSettings& settings)
        : st_(st), out_(out), s_(st.screen), text_(settings.text), word_(UpperAscii(text_)),
          marriages_(settings.marriages) {}

    void run() {
        // The marriages are searched only when searchPersons finished every person and the
        // marriages were wanted.
        if (!searchPersons()) return;
        searchMarriages();
    }

private:
    void heading() {
        out_.style(PrintStyle::Regular);
        out_.line("Entries which match " + quoted(text_));
        out_.endLine();
        // Brings the writer's line count back to zero, so the heading's lines do not count toward
        // the next page break.
        out_.addLines(-out_.lines());
    }

    void searchingLine(std::string_view tail) {
        s_.printLine("Searching for " + quoted(text_) + std::string(tail));
        s_.newLine();
    }

    // The page is full; false when the user quit at the screen's pause.
    bool breakPage() {
        // Pages that head themselves get the heading again. Otherwise the count is cleared and the
        // searching line is repeated on the fresh screen.
        out_.newPage();
        if (!out_.endPage(ListPageEnd(st_))) return false;
        if (out_.headsPages()) {
            heading();
            return true;
        }
        out_.endLine();
        out_.addLines(-out_.lines());
        searchingLine("    Press Esc to stop search");
        return true;
    }

    // Persons: false when the search ends there.
    bool searchPersons() {
        if (!out_.toScreen()) heading();
        s_.locate(6, 1);
        searchingLine("    Press Esc to stop search");
        // Every record is read and its number shown before Esc is checked, so Esc ends the search
        // after the number on screen.
        for (int n = 1; n < st_.next.person; ++n) {
            const PersonRecord person = st_.files.readPerson(n);
            showProgress(st_, n);
            if (EscWaiting(st_.console)) return false;
            if (!WordInPerson(word_, PersonTexts::read(st_.files, person))) continue;
            ++matches_;
            // On the screen each hit is indented one blank.
            if (out_.toScreen()) out_.text(" ");
            out_.line(person.number + "  " + person.name);
            if (out_.interrupted()) return false;
            // The break is tested only after a hit is written, so it happens once the count passes
            // linesPerPage: with 54 lines, on the 55th.
            if (out_.lines() > out_.linesPerPage() && !breakPage()) return false;
        }
        s_.print(blanks(5));
        s_.newLine();
        s_.printLine(foundText("End of Name and message file.", matches_));
        s_.newLine();
        // When the marriages are not searched, output other than the screen gets its closing form
        // feed here, and false stops run.
        if (!marriagesToo()) {
            if (!out_.toScreen()) out_.formFeed();
            return false;
        }
        return true;
    }

    // The settings' answer, or the user's when they have none.
    bool marriagesToo() {
        if (marriages_) return *marriages_;
        s_.print("Push enter to search MARRIAGE dates and places or S to stop. ");
        const std::string answer = s_.readLine();
        // An empty answer, or any answer not starting with S or s, goes on. For example, "n" still
        // searches the marriages.
        return answer.empty() || (answer[0] != 'S' && answer[0] != 's');
    }

    void searchMarriages() {
        s_.clear(st_.colours().formText());
        s_.printLine("Searching marriage file for " + quoted(text_) + "    ESC to stop");
        s_.newLine();
        // The screen was just cleared, so its line count restarts. Printed pages keep counting
        // from the person hits.
        if (out_.toScreen()) out_.addLines(-out_.lines());
        for (int m = 1; m < st_.next.marriage; ++m) {
            const MarriageRecord marriage = st_.files.readMarriage(m);
            showProgress(st_, m);
            if (EscWaiting(st_.console)) return;
            if (!WordInMarriage(word_, MarriageTexts::read(st_.files, marriage))) continue;
            const int before = out_.lines();
            // A marriage with no husband or no wife recorded just leaves out that line.
            if (!marriage.husband.none()) {
                const PersonRecord husband = st_.files.readPerson(marriage.husband.value());
                out_.line("   " + husband.number + "  " + husband.name);
            }
            if (!marriage.wife.none()) {
                const PersonRecord wife = st_.files.readPerson(marriage.wife.value());
                out_.line(" & " + wife.number + "  " + wife.name);
            }
            out_.endLine();
            // Whatever the spouse lines and endLine added, the count ends at before + 3, so each
            // marriage uses exactly three counted lines toward the page break, even with a spouse
            // missing.
            out_.addLines(before + 3 - out_.lines());
            ++matches_;
            if (out_.interrupted()) return;
            if (out_.lines() > out_.linesPerPage() && !breakPage()) return;
        }
        s_.print(blanks(5));
        s_.newLine();
        // The screen waits for Enter so the count can be read. Paper and disk get a form feed
        // instead.
        if (out_.toScreen()) {
            s_.print(foundText("End of marriage file.", matches_) + "    Push enter ");
            static_cast<void>(s_.readLine());
        } else {
            out_.formFeed();
        }
    }

    const KinwardReportContext& st_;
    ReportWriter& out_;
    Screen& s_;
    std::string text_;
    std::string word_;
    std::optional<bool> marriages_;
    int matches_ = 0;
};

// The search form: where each criterion is typed.
enum class FormPart { Name, Sex, Date, Place, Check, Ref, Occupation, Message };
// event is -1 for the parts that belong to no event line. row and col place the field on the
// screen, and width is how many blanks the field starts with.
struct SearchFormField {
    FormPart part;
    int event;  // 0-4 for the event lines
    int half;   // 0 or 1 for the parts joined by a connector
    int row, col, width;
};

// The order of this list is the order the cursor moves in: the name halves and sex, then each
// event line's date, place halves and check, then reference, occupation and the message halves.
// That is 3 + 4 × kEvents + 4 fields.
std::vector<SearchFormField> searchFormFields() {
    std::vector<SearchFormField> f{{FormPart::Name, -1, 0, 2, 12, 24}, {FormPart::Name, -1, 1, 2, 40, 24},
                             {FormPart::Sex, -1, 0, 2, 75, 1}};
    for (int e = 0; e < PersonRecord::kEvents; ++e) {
        const int row = 3 + e;
        f.push_back({FormPart::Date, e, 0, row, 12, 15});
        f.push_back({FormPart::Place, e, 0, row, 31, 18});
        f.push_back({FormPart::Place, e, 1, row, 53, 18});
        f.push_back({FormPart::Check, e, 0, row, 75, 5});
    }
    f.push_back({FormPart::Ref, -1, 0, 8, 12, 15});
    f.push_back({FormPart::Occupation, -1, 0, 8, 40, 25});
    f.push_back({FormPart::Message, -1, 0, 10, 3, 35});
    f.push_back({FormPart::Message, -1, 1, 10, 44, 35});
    return f;
}

// Returns a reference into the criteria, so the editor's changes land directly in the
// SearchCriteria.
std::string& criterionText(SearchCriteria& c, const SearchFormField& f) {
    auto half = [&](CriteriaPair& pair) -> std::string& { return f.half == 0 ? pair.first : pair.second; };
    // For non-event parts, -1 converts to a huge index. It is used only by Date, Place and Check,
    // which always carry an event from 0 upward.
    const auto e = static_cast<std::size_t>(f.event);
    switch (f.part) {
        case FormPart::Name: return half(c.name);
        case FormPart::Sex: return c.sex;
        case FormPart::Date: return c.events[e].date;
        case FormPart::Place: return half(c.events[e].place);
        case FormPart::Check: return c.events[e].check;
        case FormPart::Ref: return c.reference;
        case FormPart::Occupation: return c.occupation;
        case FormPart::Message: return half(c.message);
    }
    // Reached only for a value outside the enum.
    return c.sex;
}

// Only the parts with two halves joined by a connector have a pair. nullptr tells fillSearchForm
// that F5 does nothing on this field.
CriteriaPair* pairOf(SearchCriteria& c, const SearchFormField& f) {
    if (f.part == FormPart::Name) return &c.name;
    if (f.part == FormPart::Place) return &c.events[static_cast<std::size_t>(f.event)].place;
    if (f.part == FormPart::Message) return &c.message;
    return nullptr;
}

void showConnector(const KinwardReportContext& st, const SearchFormField& f, Connector connector) {
    const int row = f.row;
    const int col = f.part == FormPart::Name ? 37 : f.part == FormPart::Place ? 50 : 40;
    // " &" takes the same two columns as "OR", so toggling fully overwrites the previous sign.
    st.console.page().put(row, col, connector == Connector::And ? " &" : "OR", st.colours().formText());
}

void drawSearchForm(const KinwardReportContext& st) {
    st.display.drawImage(ImageId::WordSearch);
    Page& page = st.console.page();
    const std::uint8_t form = st.colours().formText();
    page.put(4, 2, st.options.baptizedLabel(), form);
    page.put(6, 2, st.options.buriedLabel(), form);
    page.put(7, 2, st.options.otherLabel(), form);
    page.put(8, 2, st.options.refLabel(), form);
    page.put(8, 28, st.options.occupationLabel(), form);
}

// The form, filled by the user. False when the user aborted.
bool fillSearchForm(const KinwardReportContext& st, SearchCriteria& criteria) {
    drawSearchForm(st);
    const std::vector<SearchFormField> fields = searchFormFields();
    // Each field starts as width blanks, so the editor always gets a field of fixed length.
    for (const SearchFormField& f : fields) criterionText(criteria, f) = std::string(static_cast<std::size_t>(f.width), ' ');
    const bool checks = st.options.checkField();
    const int last = static_cast<int>(fields.size()) - 1;
    // Moves one field at a time and passes over Check fields when the option is off, then clamps
    // to the list. With checks off, stepping forward from index 5 (first event's second place)
    // skips check 6 and lands on date 7. Stepping back from 0 stays at 0.
    auto step = [&](int i, int by) {
        do i += by;
        while (i > 0 && i < last && !checks && fields[static_cast<std::size_t>(i)].part == FormPart::Check);
        return std::clamp(i, 0, last);
    };
    int i = 0;
    for (;;) {
        const SearchFormField& f = fields[static_cast<std::size_t>(i)];
        std::string& text = criterionText(criteria, f);
        const int exit = st.editor.edit(f.row, f.col, text);
        CriteriaPair* pair = pairOf(criteria, f);
        switch (exit) {
            case kExitDone:
                return true;
            case kExitAbort:
                // Abort on a date field only moves on to the next field. On any other field it
                // ends the form.
                if (f.part == FormPart::Date) {
                    i = step(i, 1);
                    continue;
                }
                st.screen.timedMessage(22, 38, "ABORT", st.colours().formText(), 2000, false);
                return false;
            case kExitPrevious:
                i = step(i, -1);
                continue;
            case kExitF5:
                if (pair) {
                    pair->connector = pair->connector == Connector::And ? Connector::Or : Connector::And;
                    showConnector(st, f, pair->connector);
                    // The first half moves on to the second half. On the second half the cursor
                    // stays put, so the connector can be toggled again.
                    if (f.half == 0) i = step(i, 1);
                    continue;
                }
                break;
            case kExitF9:
                // F9 on a name or place edits the same field again.
                if (f.part == FormPart::Name || f.part == FormPart::Place) continue;
                break;
            default:
                break;
        }
        // Leaving the last field in any other way counts as done.
        if (i == last) return true;
        i = step(i, 1);
    }
}

// Every person who meets the criteria, a line each through the custom
// report the search uses, then the count; false when the user stopped it.
bool searchFields(const KinwardReportContext& st, ReportWriter& out, const SearchCriteria& typed) {
    // The criteria are prepared on a copy, so the caller's typed text is left as it was.
    const SearchCriteria criteria = typed.prepared();
    CustomReport& custom = st.custom;
    int found = 0;
    for (int n = 1; n < st.next.person; ++n) {
        const PersonRecord person = st.files.readPerson(n);
        showProgress(st, n);
        if (EscWaiting(st.console)) return false;
        if (!criteria.matches(PersonTexts::read(st.files, person))) continue;
        // found counts only the lines the custom report printed. Stop from the report ends the
        // search without the count.
        if (custom.printLine(st, out, LoadPerson(st.files, n)) == ReportGo::Stop) return false;
        ++found;
    }
    Screen& s = st.screen;
    if (out.toScreen()) {
        s.print(blanks(5));
        s.newLine();
    } else {
        out.formFeed();
    }
    s.printLine(foundText("End of Name and message file.", found));
    s.newLine();
    return true;
}

// The field search as the menu runs it: the format chosen or designed
// first, the offer to save it at the end.
void runFieldSearch(const KinwardReportContext& st, ReportWriter& out, const SearchCriteria& typed) {
    CustomReport& custom = st.custom;
    custom.mode = CustomReport::Mode::Normal;
    if (custom.chooseFormat(st, out) == ReportGo::Stop) return;
    if (!searchFields(st, out, typed)) return;
    st.screen.print("PUSH ENTER");
    static_cast<void>(st.screen.readLine());
    // When finishing the output fails, the format is not offered for saving.
    if (!out.finish()) return;
    custom.finish(st);
}

}  // namespace

std::optional<WordSearchSettings> AskWordSearch(const KinwardReportContext& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.clear(form);
    const std::string word = Trimmed(st.output.actionWord());
    s.at(2, 1, "    Search files for the following word(s) or name(s).    (" + word + " results)", form);
    s.at(4, 1, blanks(10) + "  Type what you are searching for (or enter to quit) ", form);
    // The field starts as kLongestText filler characters. A field left as it was, or one whose
    // first character is still filler, means nothing was typed.
    const std::string untouched(WordSearchSettings::kLongestText, kFiller);
    std::string typed = untouched;
    st.editor.edit(6, 18, typed);
    if (typed == untouched || typed[0] == kFiller) return std::nullopt;
    WordSearchSettings settings;
    // Typing "SMITH" leaves 35 fillers after it, so the cut gives "SMITH". With all 40 characters
    // typed, find returns npos and substr keeps the whole text.
    settings.text = typed.substr(0, typed.find(kFiller));
    if (IsBlank(settings.text)) return std::nullopt;
    return settings;
}

Status CheckWordSearch(const WordSearchSettings& settings) {
    // Length is checked before blankness, so a 41-blank text is refused for its length.
    if (settings.text.size() > static_cast<std::size_t>(WordSearchSettings::kLongestText))
        return Status::failure("the search text is longer than " + std::to_string(WordSearchSettings::kLongestText) +
                               " characters");
    if (IsBlank(settings.text)) return Status::failure("the search text is blank");
    return {};
}

Status RunWordSearch(const KinwardReportContext& st, const WordSearchSettings& settings, const OpenOutput& open) {
    // A refused setting returns before any output is opened.
    if (Status refused = CheckWordSearch(settings); !refused) return refused;
    ReportOutput output = open(st, kPages);
    if (!output.ok()) return OutputNotOpened(output);
    ReportWriter out(st, output);
    WordSearcher(st, out, settings).run();
    return out.finish();
}

Status RunFieldSearch(const KinwardReportContext& st, const FieldSearchSettings& settings, const OpenOutput& open) {
    ReportOutput output = open(st, kPages);
    if (!output.ok()) return OutputNotOpened(output);
    ReportWriter out(st, output);
    CustomReport& custom = st.custom;
    custom.mode = CustomReport::Mode::Normal;
    // The custom report's format comes from the settings, not from chooseFormat. There is no PUSH
    // ENTER pause and no offer to save.
    custom.use(settings.report, out);
    static_cast<void>(searchFields(st, out, settings.criteria));  // stopped by the user: what came is kept
    return out.finish();
}

void WordSearch(const KinwardReportContext& st) {
    // The custom report's lengths are prepared before the output opens. A failed open ends the
    // choice with nothing asked.
    st.custom.prepareLengths();
    // The output is chosen before the search: both searches print on it.
    ReportOutput output = OpenReportOutput(st, kPages);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.clear(form);
    s.at(5, 11, " 1 = find a word or date (no matter what field it is in)", form);
    s.at(6, 11, " 2 = find words or dates in specific fields", form);
    s.at(8, 29, " Choose 1 or 2 ", form);
    std::string choice = " ";
    st.editor.edit(8, 44, choice);
    s.color(form);
    // Any choice other than "1" or "2", the untouched blank included, ends the menu choice.
    if (choice == "1") {
        if (const std::optional<WordSearchSettings> settings = AskWordSearch(st)) WordSearcher(st, out, *settings).run();
    } else if (choice == "2") {
        SearchCriteria criteria;
        if (!fillSearchForm(st, criteria)) return;
        runFieldSearch(st, out, criteria);
    }
}

}  // namespace kw
