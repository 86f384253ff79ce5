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

enum class MessageMode { None, All, Starred };

struct Settings {
    bool wholeWords = false;
    std::string birthWord = "b.";
    std::string deathWord = "d.";
    std::string burialWord = "bur.";
    std::string occupationWord = "occ.";
    int advance = 3;
    MessageMode messages = MessageMode::None;
    bool reference = false;
    bool occupation = false;
    int generations = kDefaultGenerations;
    PageAnswers page;
};

Settings AskSettings(KwReportState& st) {
    Settings set;
    Questions q(st);
    set.wholeWords = q.askLetter(6, "Abbreviate to b. and d. or use Whole words born and died  A or W ", 68, "A") == 'W';
    if (set.wholeWords) {
        set.birthWord = "born";
        set.deathWord = "died";
        set.burialWord = "buried";
        set.occupationWord = "occupation";
        set.advance = 5;
    }
    switch (q.askLetter(7, "Include which message lines?  A=All  N=None  * = only *   ", 60, "N")) {
        case 'A': case 'Y': set.messages = MessageMode::All; break;
        case '*': set.messages = MessageMode::Starred; break;
        default: set.messages = MessageMode::None; break;
    }
    set.page = AskPageQuestions(st, q, {46, "Y"}, kBufferSize);
    set.page.layout.marginOnPageNumber = false;
    set.reference = Yes(q.ask(16, "Show " + st.options.refLabel() + "? ", 22, "N"));
    const std::string label5 = st.options.occupationLabel();
    const std::size_t first = label5.find_first_not_of(' ');
    set.occupation = Yes(q.ask(17, "Show " + label5.substr(first == std::string::npos ? label5.size() : first), 22, "N"));
    if (set.occupation && UpperAscii(Trimmed(label5)) != "OCCUPATION:") {
        Screen& s = st.screen;
        s.color(st.colours().formText());
        s.newLine();
        s.newLine();
        s.print("Use what abbreviation for " + label5 + "? ");
        set.occupationWord = s.readLine();
    }
    set.generations = AnswerNumber(q.ask(20, "Print how many generations? (2-10) ", 39, "9 "));
    if (set.generations < 2 || set.generations > kMostGenerations) {
        set.generations = kDefaultGenerations;
        st.screen.at(21, 1, "9 generations", st.colours().formText());
    }
    return set;
}

class Indented {
public:
    Indented(KwReportState& st, BookPages& pages, const Settings& set)
        : st_(st),
          pages_(pages),
          out_(pages.writer()),
          set_(set),
          text_(st, out_, kBufferSize, BookText::Dates::RightTrimmed, {kTextFileLimit, false}),
          buffer_(text_.buffer()),
          indexed_(set.page.layout.pageNumbers && st.output.kind() != OutputDevice::Kind::Display) {}

    // The walk, depth first. False when the user cancelled.
    bool run(int root);

private:
    void assemble(const PersonRecord& p);
    bool marriages(const PersonRecord& p);
    void death(const PersonRecord& p, std::string_view word, int advance);
    void entry(int number, const PersonRecord& p, int level, std::size_t slot);

    KwReportState& st_;
    BookPages& pages_;
    ReportWriter& out_;
    const Settings& set_;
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
    if (!full || out_.toScreen()) pages_.lineUncounted("");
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
    text_.event(set_.birthWord, set_.advance, p.events[PersonRecord::Born]);
    if (set_.occupation) text_.field(set_.occupationWord, p.occupation);
    // Step 6: the marriages; step 7: his first name before his death.
    const bool anySpouse = marriages(p);
    const BookText::DeathWord died = text_.deathAfterSpouses(p, anySpouse, set_.deathWord, set_.advance);
    // Step 8.
    death(p, died.word, died.advance);
    // Step 9: his message lines.
    if (set_.messages != MessageMode::None) {
        if (buffer_.commaToPeriod()) buffer_.moveBy(1);
        text_.messages(p, set_.messages == MessageMode::Starred ? MessageChoice::Starred : MessageChoice::All);
    }
}

// Death, then burial, each when it has a date or place; the burial word takes
// one blank after it.
void Indented::death(const PersonRecord& p, std::string_view word, int advance) {
    text_.event(word, advance, p.events[PersonRecord::Died]);
    text_.event(set_.burialWord, set_.advance + 2, p.events[PersonRecord::Buried]);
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
        text_.event(set_.birthWord, set_.advance, spouse.events[PersonRecord::Born]);
        if (set_.occupation) text_.field(set_.occupationWord, spouse.occupation);
        death(spouse, set_.deathWord, set_.advance);
    }
    written_ = list.spouses;
    return !written_.empty();
}

}  // namespace

void IndentedReport(KwReportState& st) {
    StartingPerson start = AskDescendantsOf(st);
    if (start.person == 0) return;
    const Settings set = AskSettings(st);
    ReportWriter out(st, start.output);
    // The report meets persons and marriages many times over; nothing is written to the files.
    const RecordsKept kept(st.files);
    if (set.page.sendStyle) out.style(set.page.style);
    BookPages pages(st, out, set.page.layout);
    ShowEscToCancel(st);

    Indented report(st, pages, set);
    if (report.run(start.person) && pages.finish()) PrintIndexAfterReport(st, out);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

}  // namespace kw
