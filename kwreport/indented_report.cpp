#include "kwreport/indented_report.h"

#include <array>

#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_writer.h"
#include "kwreport/book_pages.h"
#include "kwreport/book_text.h"
#include "kwreport/report_start.h"
#include "kwreport/sorted_index.h"

namespace kw {

namespace {

constexpr int kBufferSize = 10000;
// A text file stops here, short of the buffer's end.
constexpr int kTextFileLimit = 9990;
constexpr int kIndent = 5;
constexpr int kNumeralWidth = 5;
constexpr int kMostGenerations = 10;
constexpr int kDefaultGenerations = 9;
constexpr std::size_t kListNumerals = 24;

// The numbering of each level below the first: I., A., 1., a., (1), (a),
// [1], (A), i., [a]; a numeral's field is five characters.
constexpr std::array<std::string_view, kListNumerals> kRomanCapitals{
    "I.",   "II.", "III.", "IV.",  "V.",  "VI.",  "VII.",  "VIII", "IX.", "X.",   "XI.",   "XII.",
    "XIII", "XIV.", "XV.", "XVI.", "XVII", "XVIII", "XIX.", "XX.",  "XXI.", "XXII", "XXIII", "XXIV"};
constexpr std::array<std::string_view, kListNumerals> kRomanSmall{
    "i.",   "ii.", "iii.", "iv.",  "v.",  "vi.",  "vii.",  "viii", "ix.", "x.",   "xi.",   "xii.",
    "xiii", "xiv.", "xv.", "xvi.", "xvii", "xviii", "xix.", "xx.",  "xxi.", "xxii", "xxiii", "xxiv"};

// Numeral s (1-based) of list l (1 to 10). A row can hold 30 children but
// the lists have 24 numerals: the 25th to 30th child is numbered "25." to
// "30." in every list.
std::string Numeral(int list, std::size_t s) {
    if (s > kListNumerals) return std::to_string(s) + ".";
    const std::string number = std::to_string(s);
    const std::string capital(1, static_cast<char>('A' + s - 1));
    const std::string small(1, static_cast<char>('a' + s - 1));
    switch (list) {
        case 1: return std::string(kRomanCapitals[s - 1]);
        case 2: return capital + ".";
        case 3: return number + ".";
        case 4: return small + ".";
        case 5: return "(" + number + ")";
        case 6: return "(" + small + ")";
        case 7: return "[" + number + "]";
        case 8: return "(" + capital + ")";
        case 9: return std::string(kRomanSmall[s - 1]);
        default: return "[" + small + "]";
    }
}

constexpr PageQuestionLook kPageLook{46, "Y"};

// The words the settings write.
struct Words {
    std::string birth = "b.";
    std::string death = "d.";
    std::string burial = "bur.";
    std::string occupation = "occ.";
    int advance = 3;
};

Words WordsOf(const IndentedSettings& set) {
    Words w;
    if (set.wholeWords) w = {"born", "died", "buried", "occupation", 5};
    if (set.occupationWord) w.occupation = *set.occupationWord;
    return w;
}

// The occupation label as its question shows it, leading blanks dropped.
std::string OccupationQuestion(const Options& o) {
    const std::string label = o.occupationLabel();
    const std::size_t first = label.find_first_not_of(' ');
    return label.substr(first == std::string::npos ? label.size() : first);
}

// A label other than "OCCUPATION:" has its abbreviation asked for.
bool OccupationWordAsked(const Options& o) { return UpperAscii(Trimmed(o.occupationLabel())) != "OCCUPATION:"; }

}  // namespace

IndentedSettings AskIndentedSettings(const KwReportContext& st) {
    IndentedSettings set;
    Questions q(st);
    set.wholeWords = q.askLetter(6, "Abbreviate to b. and d. or use Whole words born and died  A or W ", 68, "A") == 'W';
    switch (q.askLetter(7, "Include which message lines?  A=All  N=None  * = only *   ", 60, "N")) {
        case 'A': case 'Y': set.messages = IndentedMessages::All; break;
        case '*': set.messages = IndentedMessages::Starred; break;
        default: set.messages = IndentedMessages::None; break;
    }
    set.page = AskPageQuestions(st, q, kPageLook, kBufferSize);
    set.reference = Yes(q.ask(16, "Show " + st.options.refLabel() + "? ", 22, "N"));
    set.occupation = Yes(q.ask(17, "Show " + OccupationQuestion(st.options), 22, "N"));
    if (set.occupation && OccupationWordAsked(st.options)) {
        Screen& s = st.screen;
        s.color(st.colours().formText());
        s.newLine();
        s.newLine();
        s.print("Use what abbreviation for " + st.options.occupationLabel() + "? ");
        set.occupationWord = s.readLine();
    }
    set.generations = AnswerNumber(q.ask(20, "Print how many generations? (2-10) ", 39, "9 "));
    if (set.generations < 2 || set.generations > kMostGenerations) {
        set.generations = kDefaultGenerations;
        st.screen.at(21, 1, "9 generations", st.colours().formText());
    }
    return set;
}

constexpr std::array<ChoiceWord<IndentedMessages>, 3> kMessageWords{{
    {"all", IndentedMessages::All},
    {"none", IndentedMessages::None},
    {"starred", IndentedMessages::Starred},
}};

ReportDescription IndentedDescription() {
    ReportDescription d{"indented", 'I', "the descendants of one person as an indented outline", {}};
    d.options = {
        PersonOption("person", "whose descendants"),
        WordsOption(),
        ChoiceOption("messages", kMessageWords, "none", "which message lines"),
    };
    for (ReportOption& o : PageOptions(kPageLook, kBufferSize)) d.options.push_back(std::move(o));
    for (ReportOption& o : std::vector<ReportOption>{
             YesNoOption("reference", false, "show the reference field"),
             YesNoOption("occupation", false, "show the occupation field"),
             TextOption("occupation-word", "",
                        "the abbreviation for an occupation label other than OCCUPATION: (default: occ., or "
                        "occupation with whole words)"),
             NumberOption("generations", kDefaultGenerations, 2, kMostGenerations, "how many generations"),
             IndexOption(),
         })
        d.options.push_back(std::move(o));
    return d;
}

ReportOutcome IndentedSettingsGiven(const KwReportContext& st, const ReportArguments& a, IndentedSettings& set) {
    const NamedPerson person = PersonNamed(st, a.text("person"));
    if (person.number == 0) return ReportOutcome::refused(person.problem);
    set.person = person.number;
    set.wholeWords = WholeWordsGiven(a);
    set.messages = Chosen(a, "messages", kMessageWords);
    set.page = PageAnswersGiven(a, st.options, kPageLook, kBufferSize);
    set.reference = a.yes("reference");
    set.occupation = a.yes("occupation");
    if (a.given("occupation-word") || (set.occupation && OccupationWordAsked(st.options)))
        set.occupationWord = a.text("occupation-word");
    set.generations = a.number("generations");
    set.index = IndexGiven(a);
    return ReportOutcome::done();
}

namespace {

class Indented {
public:
    Indented(const KwReportContext& st, BookPages& pages, const IndentedSettings& set)
        : st_(st),
          pages_(pages),
          out_(pages.writer()),
          set_(set),
          words_(WordsOf(set)),
          text_(st, out_, kBufferSize, BookText::Dates::RightTrimmed, {kTextFileLimit, false}),
          buffer_(text_.buffer()),
          indexed_(set.page.layout.pageNumbers && out_.headsPages()) {}

    // The walk, depth first. False when the user cancelled.
    bool run(int root);

private:
    void assemble(const PersonRecord& p);
    bool marriages(const PersonRecord& p);
    void death(const PersonRecord& p, std::string_view word, int advance);
    void entry(int number, const PersonRecord& p, int level, std::size_t slot);

    const KwReportContext& st_;
    BookPages& pages_;
    ReportWriter& out_;
    const IndentedSettings& set_;
    Words words_;
    BookText text_;
    ParagraphBuffer& buffer_;
    bool indexed_;
    std::vector<WrittenSpouse> written_;  // the spouses written for the person in hand
};

bool Indented::run(int root) {
    DescendantWalk walk(st_.files, root, set_.generations);
    while (walk.next()) {
        entry(walk.person(), walk.record(), walk.level() + 1, static_cast<std::size_t>(walk.slot()));
        if (pages_.stopped()) return false;
        if (out_.interrupted()) {
            out_.endLine();
            out_.text("PRINTOUT CANCELLED");
            return false;
        }
    }
    return true;
}

// One entry: its text, the page index, the first line with the numeral and
// the further lines under the text, then a blank line.
void Indented::entry(int number, const PersonRecord& p, int level, std::size_t slot) {
    assemble(p);
    if (indexed_) EnterPages(st_.pageIndex, pages_.page(), number, p, written_);
    buffer_.commaToPeriod();
    const std::string& margin = set_.page.layout.margin;
    const std::string indent(static_cast<std::size_t>(kIndent * (level - 1)), ' ');
    std::string lead = margin;
    if (level >= 2)
        lead += std::string(static_cast<std::size_t>(kIndent * (level - 2)), ' ') +
                FitField(Numeral(level - 1, slot), kNumeralWidth);
    const std::vector<std::string> pieces = WordWrap(buffer_.text(), set_.page.layout.charsPerLine - kIndent * (level - 1));
    // The first line is counted with the blank line after the entry.
    pages_.lineUncounted(lead + pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) pages_.line(margin + indent + pieces[i]);
    pages_.addLines(2);
    const bool full = pages_.linesUsed() >= set_.page.layout.linesPerPage;
    if (full) pages_.endPage();
    // A new page on paper starts with its top, not with the blank line.
    if (!full || !out_.headsPages()) pages_.lineUncounted("");
}

// The running text of one person.
void Indented::assemble(const PersonRecord& p) {
    buffer_.clear();
    written_.clear();
    // Steps 1 to 5: name, reference, code number, birth, occupation.
    buffer_.write(RightTrimmed(p.name));
    buffer_.oneBlank();
    const std::string reference = RightTrimmed(p.reference);
    if (set_.reference && !reference.empty())
        buffer_.writeWord("[" + reference + "]", static_cast<int>(reference.size()) + 3);
    if (set_.page.codeNumbers) {
        buffer_.write(std::string(1, static_cast<char>(st_.options.numberSign())) + p.number);
        buffer_.oneBlank();
    }
    text_.event(words_.birth, words_.advance, p.events[PersonRecord::Born]);
    if (set_.occupation) text_.field(words_.occupation, p.occupation);
    // Step 6: the marriages; step 7: his first name before his death.
    const bool anySpouse = marriages(p);
    const BookText::DeathWord died = text_.deathAfterSpouses(p, anySpouse, words_.death, words_.advance);
    // Step 8.
    death(p, died.word, died.advance);
    // Step 9: his message lines.
    if (set_.messages != IndentedMessages::None) {
        if (buffer_.commaToPeriod()) buffer_.moveBy(1);
        text_.messages(p, set_.messages == IndentedMessages::Starred ? MessageChoice::Starred : MessageChoice::All);
    }
}

// Death, then burial, each when it has a date or place; the burial word takes
// one blank after it.
void Indented::death(const PersonRecord& p, std::string_view word, int advance) {
    text_.event(word, advance, p.events[PersonRecord::Died]);
    text_.event(words_.burial, words_.advance + 2, p.events[PersonRecord::Buried]);
}

bool Indented::marriages(const PersonRecord& p) {
    const SpouseList list = UsableSpouses(st_, p);
    for (const WrittenSpouse& w : list.spouses) {
        const PersonRecord& spouse = w.person;
        text_.married(set_.wholeWords, w, list.several);
        buffer_.item(RightTrimmed(spouse.name));
        // The reference in brackets over the comma, one blank after it.
        const std::string reference = RightTrimmed(spouse.reference);
        if (set_.reference && !reference.empty()) {
            const int after = buffer_.position();
            buffer_.setPosition(after - 2);
            buffer_.write(" [" + reference + "]");
            buffer_.setPosition(after + static_cast<int>(reference.size()) + 2);
        }
        if (set_.page.codeNumbers) {
            // Over the comma without references; with them after the comma
            // or the brackets, its blank falling on the one already there.
            buffer_.moveBy(set_.reference ? -1 : -2);
            text_.codeNumber(spouse.number);
            buffer_.write(",");
            buffer_.oneBlank();
        }
        const RecordEvent& married = w.marriage.events[MarriageRecord::Married];
        buffer_.item(text_.date(married));
        const std::string place = text_.placeOf(married);
        if (!place.empty()) buffer_.item("in " + place);
        text_.event(words_.birth, words_.advance, spouse.events[PersonRecord::Born]);
        if (set_.occupation) text_.field(words_.occupation, spouse.occupation);
        death(spouse, words_.death, words_.advance);
    }
    written_ = list.spouses;
    return !written_.empty();
}

}  // namespace

void IndentedReport(const KwReportContext& st) {
    StartingPerson start = AskDescendantsOf(st);
    if (start.person == 0) return;
    IndentedSettings set = AskIndentedSettings(st);
    set.person = start.person;
    RunIndentedReport(st, start.output, set);
}

void RunIndentedReport(const KwReportContext& st, ReportOutput& output, const IndentedSettings& set) {
    ReportWriter out(st, output);
    if (set.page.sendStyle) out.style(set.page.style);
    BookLayout layout = set.page.layout;
    layout.marginOnPageNumber = false;
    BookPages pages(st, out, layout);
    ShowEscToCancel(st);

    Indented report(st, pages, set);
    if (report.run(set.person) && pages.finish()) PrintIndexAfterReport(st, out, set.index);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

}  // namespace kw
