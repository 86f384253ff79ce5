/*
 * Gathers the settings of the numbered descendant register, either by asking on the screen or from
 * command-line arguments, then writes it: the chosen person's paragraph as number 1, then each
 * generation under its heading. A head paragraph holds the person's running text with marriages
 * and spouses, then his children, each either written in full or announced with a number for a
 * paragraph of his own. The announced children make up the next generation's list, which is walked
 * in the order they were announced. Shared sets record which marriages and spouses head paragraphs
 * have written, so a person met again as a head refers back to them instead of repeating them.
 */
#include "kwreport/register_report.h"

#include <array>
#include <unordered_set>

#include "common/console/prompt_line.h"
#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_writer.h"
#include "kwreport/book_pages.h"
#include "kwreport/book_text.h"
#include "kwreport/report_start.h"
#include "kwreport/report_text.h"
#include "kwreport/sorted_index.h"

namespace kw {

namespace {

// The paragraph buffer's size; it is also given to the page questions and to the page options, so
// asked and given settings share it.
constexpr int kBufferSize = 11000;
// The most children a person can have listed: childrenOf stops at this many, so a child's slot
// always falls inside kNumerals.
constexpr std::size_t kRowSlots = 30;
// The most generations written. run stops once it passes this, so heading's index of generation −
// 1 stays between 0 and 19.
constexpr int kMostGenerations = 20;
// A generation list holds this many persons with children at least; it
// grows to the number of persons in the file, which no true family exceeds.
constexpr std::size_t kGenerationListSize = 2000;

// A child's numeral comes from his slot in the children list: slot 0 is "i", slot 3 is "iv".
constexpr std::array<std::string_view, kRowSlots> kNumerals{
    "i",   "ii",   "iii",   "iv",   "v",   "vi",   "vii",   "viii",   "ix",   "x",
    "xi",  "xii",  "xiii",  "xiv",  "xv",  "xvi",  "xvii",  "xviii",  "xix",  "xx",
    "xxi", "xxii", "xxiii", "xxiv", "xxv", "xxvi", "xxvii", "xxviii", "xxviv", "xxx"};
// Generation g takes entry g − 1, so generation 2 reads "Second Generation".
constexpr std::array<std::string_view, kMostGenerations> kGenerationWords{
    "First",      "Second",     "Third",       "Fourth",     "Fifth",      "Sixth",     "Seventh",
    "Eighth",     "Ninth",      "Tenth",       "Eleventh",   "Twelfth",    "Thirteenth", "Fourteenth",
    "Fifthteenth", "Sixteenth", "Seventeenth", "Eighteenth", "Nineteenth", "Twentieth"};

// The same look goes to the asked page questions and to the command-line page options.
constexpr PageQuestionLook kPageLook{43, "N"};

// The words the settings write.
struct Words {
    std::string birth = "b.";
    std::string death = "d.";
    std::string burial = "bur.";
    // One more than the length of the birth and death words: 3 for "b." and "d.", 5 for "born" and
    // "died". It is given with each birth and death event.
    int advance = 3;
};

Words WordsOf(bool wholeWords) { return wholeWords ? Words{"born", "died", "buried", 5} : Words{}; }

// The second and third labelled events are asked about unless their labels
// are the burial and "other" of a new options file.
bool BurialLabelIsBurial(const Options& o) { return UpperAscii(Trimmed(o.buriedLabel())).starts_with("BUR"); }
// A third label that, trimmed and in capitals, begins with "OTH" is never asked about, so
// set.other keeps its default.
bool OtherLabelAsked(const Options& o) { return !UpperAscii(Trimmed(o.otherLabel())).starts_with("OTH"); }

// A spouse's name before his message lines: up to its first blank, the first
// 7 characters when it begins with one.
std::string SpouseFirstName(const PersonRecord& spouse) {
    // "Mary Ann Smith" gives "Mary"; a name with no blank is returned whole, since find then gives
    // npos.
    const std::size_t blank = spouse.name.find(' ');
    return blank == 0 ? spouse.name.substr(0, 7) : spouse.name.substr(0, blank);
}

}  // namespace

// --- The questions -------------------------------------------------------

RegisterSettings AskRegisterSettings(const KwReportContext& st) {
    RegisterSettings set;
    Questions q(st);
    const Options& o = st.options;
    const bool screen = st.output.kind() == OutputDevice::Kind::Display;

    // Any letter other than W or M means first names only; the offered default M means first and
    // middle names.
    switch (q.askLetter(4, "Children's names:  First, Whole, or first and Middle?  F W or M  ", 66, "M")) {
        case 'W': set.childNames = ChildNames::Whole; break;
        case 'M': set.childNames = ChildNames::FirstAndMiddle; break;
        default: set.childNames = ChildNames::First; break;
    }
    set.wholeWords = q.askLetter(5, "Abbreviate to b. and d. or use Whole words born and died  A or W ", 68, "A") == 'W';
    // Y counts as All; any letter not listed means None.
    switch (q.askLetter(6, "Include which message lines?  A=All  N=None  *=only *  U=Unformatted ", 72, "N")) {
        case 'A': case 'Y': set.messages = RegisterMessages::All; break;
        case '*': set.messages = RegisterMessages::Starred; break;
        case 'U': set.messages = RegisterMessages::Unformatted; break;
        default: set.messages = RegisterMessages::None; break;
    }
    // Asked only when some message lines are shown; otherwise spouseMessages keeps its default.
    if (set.messages != RegisterMessages::None)
        set.spouseMessages = q.askLetter(7, "Print spouse messages also?   Y or N     ", 55, "N") == 'Y';
    // Only N turns the labels off; every other answer keeps them.
    set.generationWords =
        q.askLetter(8, "Label the generations, e.g. second, third, etc. or only say Next (L or N) ", 76, "L") != 'N';

    set.page = AskPageQuestions(st, q, kPageLook, kBufferSize);

    const std::string label1 = o.baptizedLabel();
    const std::string answer1 =
        UpperAscii(q.ask(16, "Show " + label1 + " date and location?  Yes  No  If birth unknown  Y/N/I", 72, "N"));
    if (answer1 == "Y" || answer1 == "I") {
        set.baptism.shown = answer1 == "Y" ? Shown::Yes : Shown::IfBirthUnknown;
        set.baptism.word = q.askWord(16, "Use what word or abbreviation for " + label1 + "? ");
    }
    const std::string label2 = o.buriedLabel();
    // A burial label is not asked about: the event is shown with "bur." or "buried", as the
    // whole-words answer chose. For any other label, every answer except N shows the event with a
    // typed word.
    if (BurialLabelIsBurial(o)) {
        set.burial = {Shown::Yes, WordsOf(set.wholeWords).burial};
    } else if (UpperAscii(q.ask(17, "Show " + label2 + " date and location?  ", 50, "Y")) != "N") {
        set.burial = {Shown::Yes, q.askWord(17, "Use what word or abbreviation for " + label2 + "? ")};
    }
    const std::string label3 = o.otherLabel();
    // Asked only when OtherLabelAsked is true; the word is typed on the same row.
    if (OtherLabelAsked(o) && Yes(q.ask(18, "Show " + label3 + " date and location?  ", 50, "N")))
        set.other = {Shown::Yes, q.askWord(18, "Use what word or abbreviation for " + label3 + "? ")};
    const std::string label4 = o.refLabel();
    if (Yes(q.ask(19, "Show " + label4 + "? ", 22, "N")))
        set.reference = {true, q.askWord(19, "Use what abbreviation for " + label4 + "? ")};
    const std::string label5 = o.occupationLabel();
    if (Yes(q.ask(20, "Show " + label5 + "? ", 22, "N")))
        set.occupation = {true, q.askWord(20, "Use what abbreviation for " + label5 + "? ")};

    // The heading and the top margin are asked only when the output is not the display.
    if (!screen) {
        st.screen.at(21, 1, "Type the heading (if any) for the top of each page", st.colours().formText());
        // The heading is edited in a field of 78 blanks and kept trimmed.
        std::string heading(78, ' ');
        st.editor.edit(22, 2, heading);
        set.page.layout.heading = Trimmed(heading);
        // A negative answer becomes 0 blank lines.
        set.page.layout.topMargin = std::max(AnswerNumber(q.ask(23, "How many blank lines for the top margin?  ", 42, "1 ")), 0);
    }
    return set;
}

// The command-line words for each choice. The defaults RegisterDescription gives them match the
// defaults the questions offer.
constexpr std::array<ChoiceWord<ChildNames>, 3> kChildNameWords{{
    {"first", ChildNames::First},
    {"middle", ChildNames::FirstAndMiddle},
    {"whole", ChildNames::Whole},
}};
constexpr std::array<ChoiceWord<RegisterMessages>, 4> kMessageWords{{
    {"all", RegisterMessages::All},
    {"none", RegisterMessages::None},
    {"starred", RegisterMessages::Starred},
    {"unformatted", RegisterMessages::Unformatted},
}};
constexpr std::array<ChoiceWord<bool>, 2> kGenerationLabelWords{{{"labelled", true}, {"next", false}}};
constexpr std::array<ChoiceWord<Shown>, 3> kBaptismWords{{
    {"yes", Shown::Yes},
    {"no", Shown::No},
    {"if-birth-unknown", Shown::IfBirthUnknown},
}};

// Lists the register's options in the order the questions come: the person and the text choices,
// then the shared page options, then the events, fields, heading, margin and index.
ReportDescription RegisterDescription() {
    ReportDescription d{"register", 'R', "the descendants of one person as a numbered family register", {}};
    d.options = {
        PersonOption("person", "whose descendants"),
        ChoiceOption("children", kChildNameWords, "middle",
                     "children's names: first, first and middle, or whole"),
        WordsOption(),
        ChoiceOption("messages", kMessageWords, "none", "which message lines"),
        YesNoOption("spouse-messages", false, "the spouses' message lines too"),
        ChoiceOption("generation-labels", kGenerationLabelWords, "labelled",
                     "generations labelled second, third ... or each only Next"),
    };
    // The page options are moved in one by one, so they keep their order after the first six.
    for (ReportOption& o : PageOptions(kPageLook, kBufferSize)) d.options.push_back(std::move(o));
    for (ReportOption& o : std::vector<ReportOption>{
             ChoiceOption("baptism", kBaptismWords, "no",
                          "the first labelled event's date and place"),
             TextOption("baptism-word", "", "the word written before it"),
             YesNoOption("burial", true,
                         "the second labelled event's date and place (always, with the word of --words, when its "
                         "label is a burial)"),
             TextOption("burial-word", "", "the word written before it, when its label is not a burial"),
             YesNoOption("other-event", false, "the third labelled event's date and place, when its label is not "
                                               "the other event of a new options file"),
             TextOption("other-event-word", "", "the word written before it"),
             YesNoOption("reference", false, "show the reference field"),
             TextOption("reference-word", "", "the abbreviation written before it"),
             YesNoOption("occupation", false, "show the occupation field"),
             TextOption("occupation-word", "", "the abbreviation written before it"),
             TextOption("heading", "", "the heading at the top of each page"),
             NumberOption("top-margin", 1, 0, 9999, "blank lines for the top margin"),
             IndexOption(),
         })
        d.options.push_back(std::move(o));
    return d;
}

ReportOutcome RegisterSettingsGiven(const KwReportContext& st, const ReportArguments& a, RegisterSettings& set) {
    // A number of 0 means no person was found; the problem text becomes the refusal.
    const NamedPerson person = PersonNamed(st, a.text("person"));
    if (person.number == 0) return ReportOutcome::refused(person.problem);
    set.person = person.number;
    set.childNames = Chosen(a, "children", kChildNameWords);
    set.wholeWords = WholeWordsGiven(a);
    set.messages = Chosen(a, "messages", kMessageWords);
    // As on the screen, spouse messages count only when some message lines were chosen.
    set.spouseMessages = set.messages != RegisterMessages::None && a.yes("spouse-messages");
    set.generationWords = Chosen(a, "generation-labels", kGenerationLabelWords);
    set.page = PageAnswersGiven(a, st.options, kPageLook, kBufferSize);
    // The word is read only when the event is shown, either always or when the birth is unknown.
    if (const Shown baptism = Chosen(a, "baptism", kBaptismWords); baptism != Shown::No)
        set.baptism = {baptism, a.text("baptism-word")};
    // Same as the asked path: a burial label forces the event on with the burial word of --words,
    // and --burial is then ignored.
    if (BurialLabelIsBurial(st.options))
        set.burial = {Shown::Yes, WordsOf(set.wholeWords).burial};
    else if (a.yes("burial"))
        set.burial = {Shown::Yes, a.text("burial-word")};
    // --other-event has no effect when the third label begins with "OTH".
    if (OtherLabelAsked(st.options) && a.yes("other-event")) set.other = {Shown::Yes, a.text("other-event-word")};
    if (a.yes("reference")) set.reference = {true, a.text("reference-word")};
    if (a.yes("occupation")) set.occupation = {true, a.text("occupation-word")};
    set.page.layout.heading = Trimmed(a.text("heading"));
    set.page.layout.topMargin = a.number("top-margin");
    set.index = IndexGiven(a);
    return ReportOutcome::done();
}

namespace {

// --- The report ----------------------------------------------------------

class Register {
public:
    // Pages are entered in the index only when page numbers were chosen and the writer heads
    // pages. A generation list holds at least 2000 persons, or st.next.person when that is larger.
    // spouseParagraph_ starts with a zero for every person number up to st.next.person.
    Register(const KwReportContext& st, BookPages& pages, const RegisterSettings& set)
        : st_(st),
          pages_(pages),
          out_(pages.writer()),
          set_(set),
          words_(WordsOf(set.wholeWords)),
          text_(st, out_, kBufferSize, BookText::Dates::Trimmed, {kBufferSize, true}),
          buffer_(text_.buffer()),
          tabs_(out_.layout().tabs),
          indexed_(set.page.layout.pageNumbers && out_.headsPages()),
          listSize_(std::max<std::size_t>(kGenerationListSize, static_cast<std::size_t>(st.next.person))),
          spouseParagraph_(static_cast<std::size_t>(st.next.person) + 1, 0) {}

    // The walk of generations from the root. False when the user cancelled.
    bool run(int root);
    // Persons with children left out because a generation list was full.
    int leftOut() const { return leftOut_; }

private:
    // SeeMarriage marks a person already written as a spouse: his paragraph then lists only the
    // children of marriages not yet written.
    enum class TextEnd { Whole, SeeMarriage };

    bool cancelled();
    std::vector<int> childrenOf(const PersonRecord& person) const;
    PersonRecord person(int n) const { return st_.files.readPerson(PersonInFile(st_.next, n)); }
    bool usable(int n, const PersonRecord& p) const { return UsablePerson(st_.next, n, p); }

    void heading(int generation);
    // A person of a generation list: his record and his children, as found
    // when he was listed.
    struct Listed {
        int number = 0;
        PersonRecord record;
        std::vector<int> children;
    };
    void paragraph(const Listed& p);
    void childLine(std::size_t slot, Listed child);
    void childInFull(std::size_t slot, const PersonRecord& c);

    TextEnd assemble(const PersonRecord& p, int head);
    void labelledEvent(const LabelledEvent& shown, const PersonRecord& p, PersonRecord::Event e);
    // Which of a person's marriages his text writes.
    enum class Marriages { All, NotWrittenYet };
    bool marriages(const PersonRecord& p, int head, Marriages which = Marriages::All);
    // True when the marriage in this spouse's slot of p was marked written by a head paragraph.
    bool writtenYet(const PersonRecord& p, const WrittenSpouse& w) const {
        return writtenMarriages_.contains(MarriageInFile(st_.next, p.spouses[w.slot].value()));
    }
    // The children of the person's marriages that no paragraph has written.
    std::vector<int> childrenNotWrittenYet(const PersonRecord& person) const;
    // The paragraph that wrote the person as a spouse with children; 0 for none.
    int spouseParagraphOf(const PersonRecord& p) const {
        // A number of 0, or one outside the vector, gives 0.
        const int n = LenientNumber(p.number);
        return n >= 1 && static_cast<std::size_t>(n) < spouseParagraph_.size() ? spouseParagraph_[static_cast<std::size_t>(n)]
                                                                               : 0;
    }
    void spouseParents(const PersonRecord& spouse, bool husband);
    void messageLines(const PersonRecord& p);
    void unformattedLines(const PersonRecord& p, const std::string& indent);
    // The person (and the spouses written with him) in the page index.
    void enterPages(int number, const PersonRecord& person, bool withSpouses);

    const KwReportContext& st_;
    BookPages& pages_;
    ReportWriter& out_;
    const RegisterSettings& set_;
    Words words_;
    BookText text_;
    ParagraphBuffer& buffer_;
    bool tabs_;
    bool indexed_;
    std::size_t listSize_;
    std::vector<int> spouseParagraph_;  // by person: the paragraph he was written in as a spouse with children
    std::unordered_set<int> writtenMarriages_;  // marriages written in a paragraph, with its children
    std::vector<WrittenSpouse> written_;  // the spouses written for the person in hand
    std::vector<Listed> nextGeneration_;
    // The number the next head paragraph is written with; the root's paragraph is 1.
    int nextRegister_ = 1;
    // The number announced beside the next child who has children. It starts at 2 because the root
    // took 1, and children are announced in the same order their paragraphs are walked later.
    int nextChild_ = 2;
    // Children with children who were given a number but found no room in a full generation list.
    int leftOut_ = 0;
};

// A person's children as the generation table takes them: his marriages in
// slot order, each marriage's children up to its first empty slot, at most
// 30. Whether he has children is the same question, so every child who is
// announced with a number gets his paragraph.
std::vector<int> Register::childrenOf(const PersonRecord& person) const {
    std::vector<int> children;
    for (const DescentChild& child : ChildrenInDescent(MarriagesInFile(st_.files, st_.next, person), st_.next, kRowSlots))
        children.push_back(child.person);
    return children;
}

// The same walk as childrenOf, but only over marriages no head paragraph has marked written. For
// example, with marriages 40 and 41 where 40 is already in writtenMarriages_, only 41's children
// come back.
std::vector<int> Register::childrenNotWrittenYet(const PersonRecord& person) const {
    std::vector<LinkedMarriage> marriages = MarriagesInFile(st_.files, st_.next, person);
    std::erase_if(marriages, [&](const LinkedMarriage& m) { return writtenMarriages_.contains(m.number); });
    std::vector<int> children;
    for (const DescentChild& child : ChildrenInDescent(marriages, st_.next, kRowSlots)) children.push_back(child.person);
    return children;
}

// A stopped page writer ends the report silently; an interrupted one first gets a line reading
// PRINTOUT CANCELLED.
bool Register::cancelled() {
    if (pages_.stopped()) return true;
    if (!out_.interrupted()) return false;
    out_.endLine();
    out_.text("PRINTOUT CANCELLED");
    return true;
}

// Generation 1 is the chosen person. Each later generation is the list of
// persons with children that the one before announced, in listing order:
// for generation 2 that is the chosen person's children with children, in
// slot order, as his children are walked for their paragraphs.
bool Register::run(int root) {
    // Cancelled before the root's paragraph: nothing is written and the report counts as not
    // finished.
    if (cancelled()) return false;
    Listed first{root, person(root), {}};
    first.children = childrenOf(first.record);
    paragraph(first);
    for (int generation = 2;; ++generation) {
        // Past 20 generations there is a beep and a notice, then a wait for Enter that ignores
        // every other key. Returning true lets the report finish and its index follow.
        if (generation > kMostGenerations) {
            st_.console.beep();
            Screen& s = st_.screen;
            s.color(st_.colours().formText());
            s.newLine();
            s.printLine("This version has a limit of 20 generations");
            s.print("Push enter ");
            while (st_.console.readKey() != keys::Enter) {
            }
            return true;
        }
        // Generation 2 is headed even when nobody in it has children.
        if (generation > 2 && nextGeneration_.empty()) return true;
        // From generation 3 on, an empty list ends the loop. So a root without children gives only
        // the Second Generation heading, since paragraph writes nothing for him.
        heading(generation);
        // Takes the list and leaves it empty, so this generation's paragraphs fill the next
        // generation's list while this one is walked.
        const std::vector<Listed> current = std::exchange(nextGeneration_, {});
        for (const Listed& p : current) {
            if (cancelled()) return false;
            paragraph(p);
        }
    }
}

void Register::heading(int generation) {
    if (pages_.stopped()) return;
    pages_.makeRoom(5);
    const std::string label = std::string(set_.generationWords ? kGenerationWords[static_cast<std::size_t>(generation - 1)]
                                                               : std::string_view("Next")) +
                              " Generation";
    // The blanks before the label are half of charsPerLine − 17, as HalfRounded rounds it, and
    // never negative; 80 characters a line give half of 63.
    const int blanks = std::max(HalfRounded(set_.page.layout.charsPerLine - 17), 0);
    // With tabs the label goes out alone, without margin or blanks.
    pages_.line(tabs_ ? label : set_.page.layout.margin + std::string(static_cast<std::size_t>(blanks), ' ') + label);
    pages_.line("");
}

// A head paragraph: the text with its register number, then the list of
// children. One written already as a spouse refers to that marriage; his
// other marriages and their children follow, as no paragraph has them yet.
void Register::paragraph(const Listed& head) {
    const PersonRecord& p = head.record;
    // A person without children gets no paragraph and uses up no number.
    if (head.children.empty() || pages_.stopped()) return;
    // Taken before the text marks his other marriages written.
    std::vector<int> notWrittenYet = spouseParagraphOf(p) > 0 ? childrenNotWrittenYet(p) : std::vector<int>{};
    const TextEnd end = assemble(p, nextRegister_);
    // enterPages comes after makeRoom, so it reads the page number as it stands after makeRoom.
    pages_.makeRoom();
    enterPages(head.number, p, true);
    for (const std::string& piece : WordWrap(buffer_.text(), set_.page.layout.charsPerLine))
        pages_.line(set_.page.layout.margin + piece);
    // Unformatted message lines follow the text, one to a line, before the children.
    if (set_.messages == RegisterMessages::Unformatted) unformattedLines(p, "");
    // The number is used up here even when no children follow.
    ++nextRegister_;
    // A spouse met again lists only the children of marriages his earlier paragraph did not write;
    // anyone else lists the children found when he was announced.
    const std::vector<int> children = end == TextEnd::SeeMarriage ? std::move(notWrittenYet) : head.children;
    if (children.empty()) {
        pages_.line("");
        return;
    }
    pages_.line(tabs_ ? std::string("\t\t\t\tchildren") : set_.page.layout.margin + std::string(12, ' ') + "children");
    written_.clear();
    // A child's slot is his place in the list and gives his numeral; the walk stops as soon as the
    // pages stop.
    for (std::size_t slot = 0; slot < children.size() && !pages_.stopped(); ++slot) {
        Listed child{children[slot], person(children[slot]), {}};
        child.children = childrenOf(child.record);
        // A child without children is written in full here; one with children is only announced,
        // and his paragraph comes in the next generation.
        if (child.children.empty())
            childInFull(slot, child.record);
        else
            childLine(slot, std::move(child));
    }
    pages_.line("");
}

// A child with children of his own: his paragraph's number, his numeral, his
// name, birth date and code number.
void Register::childLine(std::size_t slot, Listed child) {
    // The announced number, such as "2." for the root's first child with children.
    const std::string mark = std::to_string(nextChild_++) + ".";
    const int number = child.number;
    const PersonRecord& c = child.record;
    std::string line;
    if (tabs_) {
        line = "\t\t" + mark + "\t" + std::string(kNumerals[slot]) + "\t";
    } else {
        // The mark is right-aligned in 5 columns and the numeral in 6, followed by a blank: mark
        // "2." in slot 1 gives "   2." then "    ii ".
        line = set_.page.layout.margin + FitField(std::string(5 - std::min<std::size_t>(mark.size(), 5), ' ') + mark, 5) +
               std::string(6 - kNumerals[slot].size(), ' ') + std::string(kNumerals[slot]) + " ";
    }
    // As in paragraph, room is made before the page index entry.
    pages_.makeRoom();
    enterPages(number, c, false);

    const std::string name = RightTrimmed(c.name);
    switch (set_.childNames) {
        case ChildNames::First:
            line += FirstNameFrom(c.name, 4);
            break;
        // For names of 7 characters or more, the part before the surname is kept. If the
        // surname-first form is "Smith, John Paul", its first 6 characters differ from the name's,
        // the surname is "Smith", and "John Paul Smith" shows as "John Paul". Shorter names, and
        // names whose first 6 characters the reordering leaves the same, show whole.
        case ChildNames::FirstAndMiddle: {
            std::string shown = name;
            if (name.size() >= 7) {
                const std::string reordered = ReportSurnameFirst(c.name);
                if (reordered.substr(0, 6) != FitField(c.name, 6)) {
                    const std::string surname = reordered.substr(0, reordered.find(','));
                    // The search starts at 1 so that a surname standing first cannot cut the name
                    // down to nothing; an empty surname, or one not found, keeps the name whole.
                    const std::size_t at = surname.empty() ? std::string::npos : name.find(surname, 1);
                    if (at != std::string::npos) shown = RightTrimmed(name.substr(0, at));
                }
            }
            line += shown;
            break;
        }
        case ChildNames::Whole:
            line += name;
            break;
    }
    const RecordEvent& born = c.events[PersonRecord::Born];
    // A blank birth date adds nothing; otherwise the line gains something like " b. 1850".
    if (!IsBlank(born.date)) line += " " + RightTrimmed(words_.birth) + " " + Trimmed(born.date);
    if (set_.page.codeNumbers) line += " " + std::string(1, static_cast<char>(st_.options.numberSign())) + Trimmed(c.number);
    pages_.line(line + ".");
    // When the list is full, the child stays numbered but is not listed, and leftOut_ counts him
    // for the notice after the report.
    if (nextGeneration_.size() < listSize_)
        nextGeneration_.push_back(std::move(child));
    else
        ++leftOut_;
}

// A child without children: written out in full in the list.
void Register::childInFull(std::size_t slot, const PersonRecord& c) {
    // The first line has the margin, 5 blanks, the numeral right-aligned in 6 and a blank, so the
    // text starts 12 columns in. Later lines put the 12 blanks before the margin, and every line
    // is wrapped to charsPerLine − 12.
    const std::string numeral(kNumerals[slot]);
    const std::string lead = tabs_ ? "\t\t\t" + numeral + "\t"
                                   : set_.page.layout.margin + std::string(5, ' ') + std::string(6 - numeral.size(), ' ') +
                                         numeral + " ";
    // Head 0 means no number, no marriage marked written, no spouse paragraph recorded, and a
    // closing period written even when there is no comma to turn.
    assemble(c, 0);
    pages_.makeRoom();
    // The person number is taken from the record's own number field.
    enterPages(LenientNumber(c.number), c, true);
    const std::vector<std::string> pieces = WordWrap(buffer_.text(), set_.page.layout.charsPerLine - 12);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pages_.line(i == 0 ? lead + pieces[i] : std::string(12, ' ') + set_.page.layout.margin + pieces[i]);
    if (set_.messages == RegisterMessages::Unformatted) unformattedLines(c, std::string(12, ' '));
}

void Register::enterPages(int number, const PersonRecord& person, bool withSpouses) {
    // With spouses, the spouses written by the last assemble are entered as well; otherwise only
    // the person is.
    if (indexed_) EnterPages(st_.pageIndex, pages_.page(), number, person, withSpouses ? written_ : std::vector<WrittenSpouse>{});
}

// --- One person's running text ---------------------------------------------

Register::TextEnd Register::assemble(const PersonRecord& p, int head) {
    // Each text starts from an empty buffer and an empty list of written spouses.
    buffer_.clear();
    written_.clear();
    // Steps 1 to 3: number, name, code number.
    if (head > 0) {
        buffer_.write(std::to_string(head) + ".");
        buffer_.oneBlank();
    }
    buffer_.write(RightTrimmed(p.name));
    buffer_.oneBlank();
    if (set_.page.codeNumbers) {
        buffer_.write(std::string(1, static_cast<char>(st_.options.numberSign())) + Trimmed(p.number));
        buffer_.oneBlank();
    }
    // Step 4: written already as the spouse in a paragraph of its own; his
    // marriages that paragraph did not write follow the reference.
    if (const int paragraph = spouseParagraphOf(p); paragraph > 0) {
        // His birth, events, fields, death and burial are not repeated here; only marriages his
        // spouse paragraph did not write follow the reference.
        buffer_.write(" (See marriage to number " + std::to_string(paragraph) + ".)");
        buffer_.oneBlank();
        // commaToPeriod closes the text when a marriage was written after the reference.
        if (marriages(p, head, Marriages::NotWrittenYet)) buffer_.commaToPeriod();
        return TextEnd::SeeMarriage;
    }
    // Steps 5 to 8: birth, the first labelled event, reference, occupation.
    text_.event(words_.birth, words_.advance, p.events[PersonRecord::Born]);
    labelledEvent(set_.baptism, p, PersonRecord::Baptized);
    if (set_.reference.shown) text_.field(set_.reference.word, p.reference);
    if (set_.occupation.shown) text_.field(set_.occupation.word, p.occupation);
    // Step 9: the marriages.
    const bool anySpouse = marriages(p, head);
    // Steps 10 and 11: his death and burial, after his first name when spouses came between.
    const BookText::DeathWord died = text_.deathAfterSpouses(p, anySpouse, words_.death, words_.advance);
    text_.event(died.word, died.advance, p.events[PersonRecord::Died]);
    labelledEvent(set_.burial, p, PersonRecord::Buried);
    labelledEvent(set_.other, p, PersonRecord::Other);
    // Step 12: message lines in the running text.
    if (set_.messages == RegisterMessages::All || set_.messages == RegisterMessages::Starred) {
        // Before the running-text messages, the text is closed with a period, either by turning
        // its comma or by writing one over the character before the position, and the position
        // then moves on by one.
        if (!buffer_.commaToPeriod()) buffer_.put(buffer_.position() - 1, '.');
        buffer_.moveBy(1);
        messageLines(p);
    }
    // Step 13; a child's text is closed even without a comma to turn.
    if (!buffer_.commaToPeriod() && head == 0 &&
        (set_.messages == RegisterMessages::None || set_.messages == RegisterMessages::Unformatted))
        buffer_.put(buffer_.position() - 1, '.');
    // By this point commaToPeriod has been tried on every text. Only a child's text in None or
    // Unformatted mode got a period written when no comma was found.
    return TextEnd::Whole;
}

// The labelled events with the word the user chose: the first keeps the
// word as typed and one position after it, the others are trimmed first.
void Register::labelledEvent(const LabelledEvent& shown, const PersonRecord& p, PersonRecord::Event e) {
    // Nothing is written, not even the word, for an event that was not chosen, for IfBirthUnknown
    // when a birth is given, or for a blank event.
    if (shown.shown == Shown::No) return;
    if (shown.shown == Shown::IfBirthUnknown && !text_.blank(p.events[PersonRecord::Born])) return;
    if (text_.blank(p.events[e])) return;
    // Baptism keeps the typed word, blanks included, in a width one more than its length; the
    // other words are trimmed and followed by one blank.
    if (e == PersonRecord::Baptized) {
        buffer_.writeWord(shown.word, static_cast<int>(shown.word.size()) + 1);
    } else {
        buffer_.write(RightTrimmed(shown.word));
        buffer_.oneBlank();
    }
    text_.dateAndPlace(p.events[e]);
}

// Step 9: each marriage with a usable spouse, with the spouse's details and
// parents. True when a spouse was written.
bool Register::marriages(const PersonRecord& p, int head, Marriages which) {
    // Only usable spouses are written; NotWrittenYet drops those whose marriage a head paragraph
    // has already written.
    SpouseList list = UsableSpouses(st_, p);
    if (which == Marriages::NotWrittenYet)
        std::erase_if(list.spouses, [&](const WrittenSpouse& w) { return writtenYet(p, w); });
    for (const WrittenSpouse& w : list.spouses) {
        // Only numbered head paragraphs mark their marriages written.
        if (head > 0) writtenMarriages_.insert(MarriageInFile(st_.next, p.spouses[w.slot].value()));
        const PersonRecord& spouse = w.person;
        text_.married(set_.wholeWords, w, list.several);
        const RecordEvent& married = w.marriage.events[MarriageRecord::Married];
        // The marriage date comes first, then "in" and the place when there is one, then the
        // spouse's name, each written as a list item.
        buffer_.item(text_.date(married));
        const std::string place = text_.placeOf(married);
        if (!place.empty()) buffer_.item("in " + place);
        buffer_.item(RightTrimmed(spouse.name));
        if (set_.page.codeNumbers) {
            // With code numbers, the position steps back 2 from the end of the name's item, so the
            // number follows the name and a comma and a blank close it.
            buffer_.setPosition(buffer_.position() - 2);
            text_.codeNumber(spouse.number);
            buffer_.write(",");
            buffer_.oneBlank();
        }
        // A spouse in a head paragraph whose marriage has a first child recorded is remembered
        // with that paragraph's number. If paragraph 5 writes such a spouse, that spouse's own
        // paragraph later reads "(See marriage to number 5.)".
        if (head > 0 && !w.marriage.children[0].none() && static_cast<std::size_t>(w.number) < spouseParagraph_.size())
            spouseParagraph_[static_cast<std::size_t>(w.number)] = head;
        text_.event(words_.birth, words_.advance, spouse.events[PersonRecord::Born]);
        labelledEvent(set_.baptism, spouse, PersonRecord::Baptized);
        // A p.sex of 'M' makes the spouse a wife, written "daughter of"; any other value writes
        // "son of".
        spouseParents(spouse, p.sex == 'M');
        if (set_.reference.shown) text_.field(set_.reference.word, spouse.reference);
        if (set_.occupation.shown) text_.field(set_.occupation.word, spouse.occupation);
        text_.event(words_.death, words_.advance, spouse.events[PersonRecord::Died]);
        labelledEvent(set_.burial, spouse, PersonRecord::Buried);
        labelledEvent(set_.other, spouse, PersonRecord::Other);
    }
    // Kept for enterPages and the spouse message lines; the result is true when any spouse was
    // written.
    written_ = list.spouses;
    return !written_.empty();
}

void Register::spouseParents(const PersonRecord& spouse, bool husband) {
    const Parents parents = ParentsOf(st_.files, st_.next, spouse);
    // Without a parents' marriage, no parentage is written.
    if (parents.marriage == 0) return;
    const std::string opening = std::string("(") + (husband ? "daughter" : "son") + " of ";
    bool written = false;
    // Father first, then mother, each only when usable: "(daughter of" the father, " and " the
    // mother. The bracket is closed only when at least one parent was written.
    for (int parent : {parents.father, parents.mother}) {
        const PersonRecord r = person(parent);
        if (!usable(parent, r)) continue;
        buffer_.write((written ? std::string(" and ") : opening) + RightTrimmed(r.name));
        if (set_.page.codeNumbers) text_.codeNumber(r.number);
        written = true;
    }
    if (!written) return;
    buffer_.write(") ");
    buffer_.oneBlank();
}

void Register::messageLines(const PersonRecord& p) {
    // Starred mode keeps only starred lines and All keeps every line. When spouse messages were
    // chosen, spouse lines follow, each under the spouse's first name.
    const MessageChoice choice = set_.messages == RegisterMessages::Starred ? MessageChoice::Starred : MessageChoice::All;
    text_.messages(p, choice);
    if (!set_.spouseMessages) return;
    for (const WrittenSpouse& w : written_) text_.messages(w.person, choice, SpouseFirstName(w.person));
}

// Mode Unformatted: each message line on a line of its own, a text file's
// lines as they are.
void Register::unformattedLines(const PersonRecord& p, const std::string& indent) {
    const std::string lead = indent + set_.page.layout.margin;
    auto linesOf = [&](const std::vector<MessageText>& lines) {
        for (const MessageText& line : lines) {
            // A line that names a text file is replaced by that file's lines, right-trimmed. A
            // file that cannot be read gives a notice, and whatever lines were read are still
            // written.
            if (!line.linkedFile.empty()) {
                const LinkedText file = ReadLinkedTextFile(st_.paths, st_.dataPath, line.linkedFile);
                if (!file.status.ok()) text_.textFileMissing(line.linkedFile);
                for (const std::string& text : file.lines) pages_.line(lead + RightTrimmed(text));
            } else {
                pages_.line(lead + line.text);
            }
        }
    };
    // Every message line is written here, whatever the starred setting.
    linesOf(MessageLinesOf(st_.files, p, MessageChoice::Every));
    if (!set_.spouseMessages) return;
    for (const WrittenSpouse& w : written_) {
        const std::vector<MessageText> lines = MessageLinesOf(st_.files, w.person, MessageChoice::Every);
        // A spouse without message lines gets no name line.
        if (lines.empty()) continue;
        pages_.lineKeepingPage(lead + SpouseFirstName(w.person) + ":");
        linesOf(lines);
    }
}

}  // namespace

void RegisterReport(const KwReportContext& st) {
    // A person of 0 means none was chosen: no settings are asked and nothing is written.
    StartingPerson start = AskDescendantsOf(st);
    if (start.person == 0) return;
    RegisterSettings set = AskRegisterSettings(st);
    // The person is set after the questions, which do not ask for him.
    set.person = start.person;
    RunRegisterReport(st, start.output, set);
}

void RunRegisterReport(const KwReportContext& st, ReportOutput& output, const RegisterSettings& set) {
    ReportWriter out(st, output);
    // The printer style goes out first, and only when it was chosen.
    if (set.page.sendStyle) out.style(set.page.style);
    BookPages pages(st, out, set.page.layout);
    // The first page's top is written only when the writer heads pages.
    if (out.headsPages()) pages.top();
    ShowEscToCancel(st);

    Register report(st, pages, set);
    const bool finished = report.run(set.person);
    // Only links that go round in circles can fill a generation list.
    if (report.leftOut() > 0)
        PromptLine(st.screen, st.editor, st.colours().reversed())
            .refuse(" " + std::to_string(report.leftOut()) +
                        " persons not followed: a generation held more than all the persons ",
                    4000);
    // The sorted index follows only when the walk was not cancelled and the pages finished.
    if (finished && pages.finish()) PrintIndexAfterReport(st, out, set.index);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

}  // namespace kw
