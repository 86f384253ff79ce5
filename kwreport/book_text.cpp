/*
 * Helpers shared by the register and indented reports: yes/no answers, first names, which spouses
 * are worth writing, the page questions, and the pieces of a person's running text. The page
 * questions and their command-line form both fill a PageQuestionAnswers and both end in
 * PageAnswersFrom, so the layout rules are applied in one place. BookText writes into its own
 * ParagraphBuffer, and an Esc during any of its message pauses marks the report's writer
 * interrupted.
 */
#include "kwreport/book_text.h"

#include <algorithm>
#include <array>

#include "common/database/family_links.h"

namespace kw {

// Only the first character counts: "yes", "Y" and "y2" are all yes, and an empty answer is no.
bool Yes(std::string_view answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }

std::string FirstNameFrom(std::string_view name, std::size_t from) {
    // from is 1-based, so the search starts at index from - 1. With from 4, "John Smith" stops at
    // the blank at index 4 and gives "John". With no blank found, the whole name is kept, cut to
    // 30.
    const std::size_t blank = name.find(' ', from - 1);
    return RightTrimmed(name.substr(0, std::min<std::size_t>(blank == std::string_view::npos ? name.size() : blank, 30)));
}

bool UsablePerson(const NextNumbers& next, int n, const PersonRecord& person) {
    // Numbers must lie from 1 to one below next.person. The placeholder test runs on an
    // upper-cased copy, so "*unknown " is caught too.
    if (n < 1 || n >= next.person || IsBlank(person.name)) return false;
    const std::string name = UpperAscii(person.name);
    return !name.starts_with("*UNKNOWN ") && !name.starts_with("NOT USED ");
}

SpouseList UsableSpouses(const KwReportContext& st, const PersonRecord& person) {
    SpouseList list;
    int inUse = 0;
    for (std::size_t slot = 0; slot < person.spouses.size(); ++slot) {
        if (person.spouses[slot].none()) continue;
        ++inUse;
        WrittenSpouse w;
        w.slot = slot;
        w.marriage = st.files.readMarriage(MarriageInFile(st.next, person.spouses[slot].value()));
        // The spouse is the wife when the person's sex is 'M', and the husband for any other
        // value.
        w.number = (person.sex == 'M' ? w.marriage.wife : w.marriage.husband).value();
        w.person = st.files.readPerson(PersonInFile(st.next, w.number));
        if (UsablePerson(st.next, w.number, w.person)) list.spouses.push_back(std::move(w));
    }
    // Every slot in use counts here, even one whose spouse proved unusable, so two marriages with
    // only one usable spouse still count as several.
    list.several = inUse > 1;
    return list;
}

void EnterPages(PageIndex& index, int page, int number, const PersonRecord& person,
                const std::vector<WrittenSpouse>& spouses) {
    index.enter(number, page, person.name);
    for (const WrittenSpouse& w : spouses) index.enter(w.number, page, w.person.name);
}

void ShowEscToCancel(const KwReportContext& st) {
    Screen& s = st.screen;
    s.color(st.colours().formText());
    s.newLine();
    s.newLine();
    s.printLine("push ESC to cancel printing");
    s.newLine();
}

std::string Questions::ask(int row, std::string_view question, int column, std::string initial) {
    st_.screen.at(row, 1, question, colour_);
    // The editor changes initial in place, and what is left in the field is the answer returned.
    st_.editor.edit(row, column, initial);
    return initial;
}

char Questions::askLetter(int row, std::string_view question, int column, std::string_view initial) {
    const std::string answer = UpperAscii(ask(row, question, column, std::string(initial)));
    return answer.empty() ? ' ' : answer[0];
}

std::string Questions::askWord(int row, std::string_view question) {
    // The row is blanked first so no earlier answer shows, and the colour is set so the typed line
    // appears in the form colour.
    st_.screen.blankRow(row, colour_);
    st_.screen.at(row, 1, question, colour_);
    st_.screen.color(colour_);
    return st_.screen.readLine();
}

std::string OfferedWidth(DeviceKind device, char size, int margin) {
    std::string width = "79 ";
    // The screen is offered 79, a file with tabs 9999, compressed print 132, and anything else 80.
    if (device != DeviceKind::Display) width = device == DeviceKind::DiskWithTabs ? "9999" : size == 'C' ? "132 " : "80  ";
    // A margin is taken off the line: at regular size with a margin of 5, 80 - 5 gives 75, fitted
    // to three characters.
    if (margin > 0) width = FitField(std::to_string(std::abs(AnswerNumber(width) - margin)), 3);
    return width;
}

PageAnswers PageAnswersFrom(const PageQuestionAnswers& given, DeviceKind device, const Options& options, int mostMargin) {
    PageAnswers a;
    const bool screen = device == DeviceKind::Display;
    // Compressed style needs paper and the answer C, while R keeps Regular. In both cases the
    // codes are sent only when the options' first code for that style is above zero; any other
    // answer sends nothing.
    if (!screen && given.size == 'C') {
        a.style = PrintStyle::Compressed;
        a.sendStyle = options.codes(PrintStyle::Compressed)[0] > 0;
    } else if (!screen && given.size == 'R') {
        a.sendStyle = options.codes(PrintStyle::Regular)[0] > 0;
    }
    // The margin is clamped to 0..mostMargin and becomes that many blanks.
    a.layout.margin = std::string(static_cast<std::size_t>(std::clamp(given.margin, 0, mostMargin)), ' ');
    // Answers out of range fall back: a width of 15 becomes 80, and a page of 8 lines becomes 60.
    a.layout.charsPerLine = given.width < 20 ? 80 : given.width;
    a.layout.linesPerPage = given.lines < 10 ? 60 : given.lines;
    // The screen never gets page numbers, and the first page number is kept only with them;
    // otherwise the layout's default stays.
    a.layout.pageNumbers = !screen && given.pageNumbers;
    if (a.layout.pageNumbers) a.layout.firstPage = given.firstPage;
    a.codeNumbers = given.codeNumbers;
    return a;
}

PageAnswers AskPageQuestions(const KwReportContext& st, Questions& q, PageQuestionLook look, int mostMargin) {
    PageQuestionAnswers t;
    const DeviceKind device = st.output.kind();
    const bool screen = device == DeviceKind::Display;
    const bool tabs = device == DeviceKind::DiskWithTabs;
    // Order matters: the size and margin are asked before the width, because the width offered is
    // worked out from them. The screen is not asked the size.
    if (!screen) t.size = q.askLetter(9, "Regular size printing or Compressed or Unchanged (R,C,U)  ", 61, tabs ? "U" : "C");
    t.margin = AnswerNumber(q.ask(10, "Number of spaces for left margin ", 35, screen || tabs ? "0 " : "5 "));
    t.width = AnswerNumber(q.ask(11, "Number of characters per line  ", 31, OfferedWidth(device, t.size, t.margin)));
    t.lines = AnswerNumber(q.ask(12, "Number of lines per page  ", 31, screen ? "20  " : tabs ? "9999" : "57  "));
    t.pageNumbers = !screen && Yes(q.ask(13, "Do you want page numbers? (and an index) ", look.pageNumberColumn,
                                         tabs ? look.pageNumbersWithTabs : "Y"));
    if (t.pageNumbers) t.firstPage = AnswerNumber(q.ask(14, "Call the first page, page number ", 35, "1  "));
    t.codeNumbers = Yes(q.ask(15, "Show code numbers? ", 22, "N"));
    return PageAnswersFrom(t, device, st.options, mostMargin);
}

namespace {

// The print size question's letters.
constexpr std::array<ChoiceWord<char>, 3> kSizes{{{"regular", 'R'}, {"compressed", 'C'}, {"unchanged", 'U'}}};
// false means the abbreviated b. and d., and true means the whole words.
constexpr std::array<ChoiceWord<bool>, 2> kWords{{{"abbreviated", false}, {"whole", true}}};

}  // namespace

ReportOption WordsOption() {
    return ChoiceOption("words", kWords, "abbreviated", "b. and d., or whole words born and died");
}

bool WholeWordsGiven(const ReportArguments& arguments) { return Chosen(arguments, "words", kWords); }

std::vector<ReportOption> PageOptions(PageQuestionLook look, int mostMargin) {
    // The help text shows the tabs default as yes or no, taken from the same answer the
    // page-number question offers.
    const std::string withTabs = Yes(look.pageNumbersWithTabs) ? "yes" : "no";
    return {
        ChoiceOption("size", kSizes, "compressed",
                     "print size (default with --device tabs: unchanged)"),
        NumberOption("margin", 5, 0, mostMargin, "blanks for the left margin (default with --device tabs: 0)"),
        WorkedOutOption("width", OptionKind::Number,
                        "what the margin leaves of 80, of 132 compressed, of 9999 with tabs", 20, 9999,
                        "characters per line"),
        NumberOption("lines", 57, 10, 9999, "lines per page (default with --device tabs: 9999)"),
        YesNoOption("page-numbers", true,
                    "page numbers, and an index may follow (default with --device tabs: " + withTabs + ")"),
        NumberOption("first-page", 1, -9999, 9999, "the number of the first page"),
        YesNoOption("code-numbers", false, "show code numbers"),
    };
}

PageAnswers PageAnswersGiven(const ReportArguments& a, const Options& options, PageQuestionLook look, int mostMargin) {
    const bool tabs = a.device == DeviceKind::DiskWithTabs;
    PageQuestionAnswers t;
    // Each value that is not given falls back to what the question would offer, so a file with
    // tabs gets size U, margin 0 and 9999 lines.
    t.size = a.given("size") ? Chosen(a, "size", kSizes) : tabs ? 'U' : 'C';
    t.margin = a.given("margin") ? a.number("margin") : tabs ? 0 : 5;
    // The default width uses the size and margin just settled, as the question's offered width
    // does.
    t.width = a.given("width") ? a.number("width") : AnswerNumber(OfferedWidth(a.device, t.size, t.margin));
    t.lines = a.given("lines") ? a.number("lines") : tabs ? 9999 : 57;
    // Page numbers default to on, except with tabs, where the look's offered answer decides.
    t.pageNumbers = a.given("page-numbers") ? a.yes("page-numbers") : !tabs || Yes(look.pageNumbersWithTabs);
    // first-page is read whether it was given or not, and PageAnswersFrom drops it when page
    // numbers are off.
    t.firstPage = a.number("first-page");
    t.codeNumbers = a.yes("code-numbers");
    return PageAnswersFrom(t, a.device, options, mostMargin);
}

// The event holds only a place number, so each call reads the place text from the file.
std::string BookText::placeOf(const RecordEvent& e) const { return RightTrimmed(st_.files.readEventPlace(e.place).place); }

std::string BookText::date(const RecordEvent& e) const {
    // Trimmed drops leading blanks as well as trailing ones, while RightTrimmed keeps any leading
    // blanks of the stored date.
    return dates_ == Dates::Trimmed ? Trimmed(e.date) : RightTrimmed(e.date);
}

BookText::DeathWord BookText::deathAfterSpouses(const PersonRecord& p, bool anySpouse, std::string_view word,
                                                int advance) {
    // The caller's word stands when no spouse was written, or when death and burial are both
    // blank.
    if (!anySpouse || (blank(p.events[PersonRecord::Died]) && blank(p.events[PersonRecord::Buried])))
        return {std::string(word), advance};
    // Otherwise a sentence of its own starts: when commaToPeriod reports true the position moves
    // one on, then the first name from position 4 and a blank are written, and the death takes
    // "died" with an advance of 5.
    if (buffer_.commaToPeriod()) buffer_.moveBy(1);
    buffer_.write(FirstNameFrom(p.name, 4));
    buffer_.oneBlank();
    return {"died", 5};
}

void BookText::event(std::string_view word, int advance, const RecordEvent& e) {
    const std::string place = placeOf(e);
    // A blank date with an empty place writes nothing, not even the word.
    if (IsBlank(e.date) && place.empty()) return;
    buffer_.writeWord(word, advance);
    buffer_.item(date(e));
    buffer_.item(place);
}

void BookText::dateAndPlace(const RecordEvent& e) {
    buffer_.item(date(e));
    buffer_.item(placeOf(e));
}

void BookText::field(std::string_view word, std::string_view value) {
    if (IsBlank(value)) return;
    // With an empty word the text begins with its separating blank, so the position steps back one
    // first.
    if (word.empty()) buffer_.moveBy(-1);
    buffer_.write(std::string(word) + " " + RightTrimmed(value) + ",");
    buffer_.oneBlank();
}

void BookText::married(bool wholeWords, const WrittenSpouse& spouse, bool several) {
    buffer_.writeWord(wholeWords ? "married" : "m.", wholeWords ? 8 : 3);
    // The number is the slot plus one, not the place among usable spouses, so the second slot
    // prints "(2)" even when the first was skipped.
    if (several) buffer_.writeWord("(" + std::to_string(spouse.slot + 1) + ")", 4);
}

void BookText::codeNumber(std::string_view numberText) {
    buffer_.write(" " + std::string(1, static_cast<char>(st_.options.numberSign())) + Trimmed(numberText));
}

void BookText::messages(const PersonRecord& p, MessageChoice choice, std::string_view header) {
    // named starts true when there is no header, so the header is written at most once, before the
    // first line, and never for a person with no message lines.
    bool named = header.empty();
    for (const MessageText& line : MessageLinesOf(st_.files, p, choice)) {
        if (!named) {
            buffer_.write(std::string(header) + ":");
            buffer_.oneBlank();
            named = true;
        }
        if (!line.linkedFile.empty()) {
            // A line that links a file is replaced by that file's lines and gets no step after it
            // here.
            textFile(line.linkedFile);
            continue;
        }
        buffer_.write(Trimmed(line.text));
        buffer_.moveBy(1);
    }
}

void BookText::textFileMissing(std::string_view name) {
    st_.console.beep();
    Screen& s = st_.screen;
    s.color(st_.colours().formText());
    s.newLine();
    s.print("Error trying to open textfile called: " + std::string(name));
    messagePause(3000);
}

void BookText::messagePause(int ms) {
    // Esc during the pause marks the writer interrupted; any other result just ends the pause.
    if (st_.console.pauseForKey(ms) == keys::Esc) out_.interrupt();
}

void BookText::textFile(std::string_view name) {
    const LinkedText file = ReadLinkedTextFile(st_.paths, st_.dataPath, name);
    // A file that cannot be read shows the error with a 3-second pause and adds nothing to the
    // text.
    if (!file.status.ok()) {
        textFileMissing(name);
        return;
    }
    for (const std::string& line : file.lines) {
        if (IsBlank(line)) continue;
        // The limit is checked before each non-blank line, so the last line written may run past
        // it. Past the limit, the rest of the file is dropped, and the pause to read the message
        // comes only with the advice.
        if (buffer_.position() > longText_.limit) {
            st_.console.beep();
            Screen& s = st_.screen;
            s.color(st_.colours().formText());
            s.newLine();
            s.printLine("Text file too long for this version");
            if (longText_.adviseUnformatted) s.printLine("Try printing message lines unformatted - option U ");
            s.newLine();
            if (longText_.adviseUnformatted) messagePause(5000);
            return;
        }
        buffer_.write(Trimmed(line));
        buffer_.moveBy(1);
    }
}

}  // namespace kw
