#include "kwreport/cards.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/console/prompt_line.h"
#include "common/database/family_links.h"
#include "common/names_dates/names.h"
#include "common/program/person_selection.h"
#include "common/reports/family_walk.h"
#include "common/reports/report_writer.h"
#include "kwreport/book_text.h"
#include "kwreport/report_start.h"

namespace kw {

namespace {

constexpr int kPromptRow = 20;
constexpr int kFieldColumn = 36;
constexpr int kNameWidth = 40;
constexpr std::size_t kMostAncestors = 2500;
constexpr int kCardGenerations = 20;
constexpr int kMostMargin = 200;

// The statuses of a printer that may be printed on.
bool CardPrinterReady(int status) {
    return status == 0 || status == 16 || status == 80 || status == 88 || status == 144;
}

// A placeholder for somebody not known: "*UNKNOWN" and blanks to `width`,
// in any case.
bool Unknown(std::string_view name, std::size_t width) {
    constexpr std::string_view kUnknown = "*UNKNOWN";
    for (std::size_t i = 0; i < width; ++i) {
        const char c = i < name.size() ? UpperAsciiChar(name[i]) : ' ';
        if (c != (i < kUnknown.size() ? kUnknown[i] : ' ')) return false;
    }
    return true;
}

// The text cut or blank-filled to exactly width characters, after the rest of a line.
void AppendField(std::string& line, std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    line.append(text).append(width - text.size(), ' ');
}

// A range starts within the file and may stop one past its last person.
bool RangeTaken(int start, int stop, int persons) {
    return start >= 1 && start <= persons && stop >= 1 && stop >= start && stop <= persons + 1;
}

// Descendants are printed from a person with a first marriage.
bool HasFirstMarriage(const KwReportContext& st, int n) { return !st.files.readPerson(n).spouses[0].none(); }

class Cards {
public:
    Cards(const KwReportContext& st, ReportWriter& out, const CardSettings& set)
        : st_(st),
          out_(out),
          screen_(out.toScreen()),
          margin_(static_cast<std::size_t>(set.margin), ' '),
          codeNumbers_(set.codeNumbers),
          reference_(set.reference),
          sheetPause_(set.sheetPause),
          // A card is a screenful on the screen and endless in a file for desktop publishing.
          linesPerCard_(screen_ ? 21 : out.layout().tabs ? 5000 : 60),
          names_(static_cast<std::size_t>(std::max(st.next.person, 0))) {}

    // The main prompt, until it is left empty or a batch or an error ends the module.
    void run();
    // A batch whose answers are given.
    void print(const CardSettings& set);

private:
    enum class Go { On, End };

    Go onePerson(const std::string& typed);
    Go range();
    Go descendants();
    Go ancestors();
    Go printOne(int n);
    Go printRange(bool perCouple, int start, int stop);
    Go printDescendants(int root);
    Go printAncestors(int root);
    // Rows 22 and 23 blanked, the prompt on row 20 and a name field at column 40.
    std::string askBatchPerson(std::string_view prompt);
    // The person a typed text names: a number, or a name searched. 0 when
    // the search found nobody; -1 when the number is outside the file.
    int chosen(const std::string& typed);
    Go invalidNumber();
    // Before each card of a batch: Esc ends the module (the printer is told).
    bool interrupted();
    void showOnPrompt(int number, const PersonRecord& p);

    // What a walk has read of the person already: his parents and the
    // record of his first marriage. Without it they are read here.
    struct Known {
        const Parents* parents = nullptr;
        const MarriageRecord* firstMarriage = nullptr;
    };
    // The card of person `number` (0 for a record outside the file).
    Go card(int number, const PersonRecord& p, const Known& known);

    // A person's name as the cards show it, worked out once a run: a parent
    // is on the card of each child, a spouse on the partner's.
    struct ShownName {
        bool unknown = false;       // "*UNKNOWN" in the first 10 characters
        std::string surnameFirst;   // without trailing blanks
    };
    // The name of person `number`, from his record when it has been read, else
    // from the file; a number outside the file is not kept.
    const ShownName& shownName(int number, const PersonRecord* record);

    // A line is built in one buffer, from the margin on, and sent whole.
    std::string& newLine() { return text_.assign(margin_); }
    void sendLine() {
        out_.text(text_);
        out_.endLine();
    }
    // Sends the line built, counted on the card.
    void cardLine() {
        sendLine();
        ++used_;
    }
    void line(std::string_view text) {
        newLine().append(text);
        cardLine();
    }
    void appendEmphasised(std::string_view text);
    // The code number as stored (5 characters) and the reference in brackets, as asked for.
    void appendCodeAndReference(const PersonRecord& p);
    void parents(const Parents& known, std::string_view lead);
    void appendParent(int n);
    void children(const PersonRecord& p, const MarriageRecord& m);
    Go endCard(int lineEnds);

    const KwReportContext& st_;
    ReportWriter& out_;
    bool screen_;
    std::string margin_;
    bool codeNumbers_ = false;
    bool reference_ = false;
    bool sheetPause_ = true;
    bool pausePerCard_ = false;
    int linesPerCard_;
    int used_ = 0;
    std::vector<std::optional<ShownName>> names_;  // by person number
    ShownName outside_;                            // a person outside the file
    std::string text_;                             // the line being built
    std::string cardName_;
};

// The margin (not on the screen), code numbers and references, asked once.
CardSettings AskCardSettings(const KwReportContext& st, bool screen) {
    CardSettings set;
    Screen& s = st.screen;
    const std::uint8_t colour = st.colours().formText();
    s.clear(colour);
    s.at(2, 34, " 3 by 5 Cards ", colour);
    s.color(colour);
    if (!screen) {
        s.newLine();
        s.newLine();
        s.print("How many spaces for left margin?  ");
        set.margin = std::clamp(AnswerNumber(s.readLine()), 0, kMostMargin);
    }
    Questions q(st);
    set.codeNumbers = Yes(q.ask(5, "Do you want each person's code number printed?", 50, "N"));
    set.reference = Yes(q.ask(6, "Do you want the " + st.options.refLabel() + " field printed?", 45, "N"));
    return set;
}

void Cards::run() {
    Screen& s = st_.screen;
    const std::uint8_t colour = st_.colours().formText();
    for (;;) {
        for (int row = 19; row <= 24; ++row) s.blankRow(row, colour);
        s.at(22, 1, "Type R to print Range of numbers, type D for Descendants of someone,", colour);
        s.at(23, 1, " Type A to print Ancestors, or type a name or number to print one person.", colour);
        s.at(kPromptRow, 3, std::string(st_.output.actionWord()) + " 3 by 5 cards for: ", colour);
        std::string typed(kNameWidth, ' ');
        st_.editor.edit(kPromptRow, kFieldColumn, typed);
        const std::string answer = RightTrimmed(typed);
        if (answer.empty()) return;
        Go go = Go::On;
        if (answer == "R" || answer == "r") go = range();
        else if (answer == "D" || answer == "d") go = descendants();
        else if (answer == "A" || answer == "a") go = ancestors();
        else go = onePerson(answer);
        if (go == Go::End) return;
    }
}

int Cards::chosen(const std::string& typed) {
    int n = AnswerNumber(typed);
    if (n == 0 && Trimmed(typed).size() > 2) return st_.picker(PickerStyle::Report).pick(Trimmed(typed));
    return n < 1 || n > st_.next.person - 1 ? -1 : n;
}

Cards::Go Cards::invalidNumber() {
    // The row holds the instructions: the message stands alone on it.
    st_.screen.blankRow(kPromptRow + 2, st_.colours().formText());
    st_.screen.at(kPromptRow + 2, 35, "INVALID NUMBER", st_.colours().formText());
    st_.console.pause(2000);
    return Go::End;
}

Cards::Go Cards::onePerson(const std::string& typed) {
    const int n = chosen(typed);
    if (n == 0) return Go::On;
    if (n < 0) return invalidNumber();
    return printOne(n);
}

Cards::Go Cards::printOne(int n) {
    if (screen_) {
        for (int i = 0; i < 4; ++i) out_.endLine();
    }
    const Go go = card(n, st_.files.readPerson(n), Known{});
    if (screen_) st_.screen.clear(st_.colours().formText());
    return go;
}

Cards::Go Cards::range() {
    Screen& s = st_.screen;
    const std::uint8_t colour = st_.colours().formText();
    s.blankRow(22, colour);
    s.blankRow(23, colour);
    Questions q(st_);
    s.at(20, 1, "Type 2 to print a card for EACH person (each husband AND each wife)", colour);
    const bool perCouple =
        q.ask(21, " or type 1 if you want 1 card per marriage.   Type 1 or 2 ", 70, "1") != std::string("2");
    const int persons = st_.next.person - 1;
    const int start = AnswerNumber(q.ask(23, "Start with person number ", 27, FitField("1", 5)));
    const int stop = AnswerNumber(q.ask(24, "Stop with person number ", 27, FitField(std::to_string(persons), 5)));
    if (!RangeTaken(start, stop, persons)) {
        st_.console.beep();
        return Go::End;
    }
    return printRange(perCouple, start, stop);
}

Cards::Go Cards::printRange(bool perCouple, int start, int stop) {
    Screen& s = st_.screen;
    const std::uint8_t colour = st_.colours().formText();
    s.at(kRows, 5, "Push ESC to cancel printing", colour);
    if (screen_) s.clear(colour);
    pausePerCard_ = true;
    // A batch holds the files: its persons' records serve many cards. Taking
    // the files in costs about as much as a few thousand records read one at
    // a time, so a single card reads as it goes.
    const RecordsKept kept(st_.files);
    for (int n = start; n <= stop; ++n) {
        if (interrupted()) return Go::End;
        // The stop may be one past the last person: no card for a record that is not there.
        if (PersonInFile(st_.next, n) == 0) continue;
        const PersonRecord p = st_.files.readPerson(n);
        if (Unknown(p.name, 12)) continue;
        // One card a couple: at the lower number of the two within the range.
        if (perCouple && !p.spouses[0].none()) {
            const MarriageRecord m = st_.files.readMarriage(MarriageInFile(st_.next, p.spouses[0].value()));
            const int spouse = (p.sex == 'M' ? m.wife : m.husband).value();
            if (spouse < 1 || (spouse >= start && spouse < n)) continue;
        }
        if (card(n, p, Known{}) == Go::End) return Go::End;
    }
    return Go::On;
}

std::string Cards::askBatchPerson(std::string_view prompt) {
    const std::uint8_t colour = st_.colours().formText();
    st_.screen.blankRow(22, colour);
    st_.screen.blankRow(23, colour);
    st_.screen.at(kPromptRow, 1, prompt, colour);
    std::string typed(kNameWidth, ' ');
    st_.editor.edit(kPromptRow, 40, typed);
    return typed;
}

Cards::Go Cards::descendants() {
    Screen& s = st_.screen;
    const std::uint8_t colour = st_.colours().formText();
    const std::string typed = askBatchPerson(" Print cards for DESCENDANTS of     ");
    if (IsBlank(typed)) return Go::End;
    const int root = chosen(RightTrimmed(typed));
    if (root == 0) return Go::On;
    if (root < 0) return invalidNumber();
    if (!HasFirstMarriage(st_, root)) {
        s.at(kPromptRow + 1, 1, "This person has no spouse or children to print", colour);
        st_.console.pause(4000);
        return Go::End;
    }
    return printDescendants(root);
}

Cards::Go Cards::printDescendants(int root) {
    st_.screen.at(24, 2, "Push ESC to cancel printing", st_.colours().formText());
    pausePerCard_ = true;
    const RecordsKept kept(st_.files);  // a batch
    DescendantWalk walk(st_.files, root, kCardGenerations);
    while (walk.next()) {
        if (interrupted()) return Go::End;
        showOnPrompt(walk.person(), walk.record());
        const Parents parents = walk.parents();
        const std::vector<LinkedMarriage>& marriages = walk.marriages();
        const bool firstRead = !marriages.empty() && marriages.front().slot == 1;
        const Known known{&parents, firstRead ? &marriages.front().record : nullptr};
        if (card(walk.person(), walk.record(), known) == Go::End) return Go::End;
    }
    return Go::On;
}

Cards::Go Cards::ancestors() {
    const std::string typed = askBatchPerson(" Print cards for ANCESTORS of" + std::string(40, ' '));
    if (IsBlank(typed)) return Go::End;
    int root = AnswerNumber(std::string_view(typed).substr(0, 5));
    if (root == 0 && Trimmed(typed).size() > 2) {
        root = st_.picker(PickerStyle::Report).pick(Trimmed(typed));
        if (root == 0) return Go::End;
    }
    if (root < 1 || root > st_.next.person) {
        st_.console.beep();
        return Go::End;
    }
    return printAncestors(root);
}

Cards::Go Cards::printAncestors(int root) {
    st_.screen.at(19, 1, "Please wait - reading ancestors", st_.colours().formText());
    st_.console.present();
    pausePerCard_ = true;
    const RecordsKept kept(st_.files);  // a batch
    // Numbers up to 2^31 - 1 keep 2n + 1 within 32 bits.
    const std::vector<Ancestor> list = AncestorList(st_.files, root, {0x7FFFFFFFu, kMostAncestors});
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (interrupted()) return Go::End;
        const int n = list[i].person;
        const int inFile = PersonInFile(st_.next, n);
        const PersonRecord p = st_.files.readPerson(inFile);
        if (n < 1 || Unknown(p.name, 12)) continue;
        showOnPrompt(n, p);
        if (card(inFile, p, Known{}) == Go::End) return Go::End;
    }
    return Go::On;
}

void Cards::print(const CardSettings& set) {
    switch (set.batch) {
        case CardBatch::OnePerson: static_cast<void>(printOne(set.person)); break;
        case CardBatch::Range: static_cast<void>(printRange(!set.eachPerson, set.first, set.last)); break;
        case CardBatch::Descendants: static_cast<void>(printDescendants(set.person)); break;
        case CardBatch::Ancestors: static_cast<void>(printAncestors(set.person)); break;
    }
}

bool Cards::interrupted() {
    if (!out_.interrupted() && out_.status().ok()) return false;
    if (out_.interrupted() && out_.layout().paper) {
        out_.endLine();
        out_.text(" - Printout interrupted -");
        out_.formFeed();
    }
    return true;
}

void Cards::showOnPrompt(int number, const PersonRecord& p) {
    if (screen_) return;
    const std::uint8_t colour = st_.colours().formText();
    st_.screen.blankRow(19, colour);
    st_.screen.at(19, 9, NumberText(number) + " " + p.name, colour);
}

// --- One card ------------------------------------------------------------

const Cards::ShownName& Cards::shownName(int number, const PersonRecord* record) {
    const bool kept = number >= 1 && static_cast<std::size_t>(number) < names_.size();
    if (kept && names_[static_cast<std::size_t>(number)]) return *names_[static_cast<std::size_t>(number)];
    const std::string name = record ? record->name : st_.files.readPersonName(number);
    ShownName shown{Unknown(name, 10), RightTrimmed(ReportSurnameFirst(name))};
    if (!kept) return outside_ = std::move(shown);
    return names_[static_cast<std::size_t>(number)].emplace(std::move(shown));
}

// A name that stands out as the output lets it: the writer's emphasis.
void Cards::appendEmphasised(std::string_view text) {
    if (out_.emphasis() == Emphasis::Plain) {
        text_.append(text);
        return;
    }
    out_.text(text_);
    text_.clear();
    out_.emphasized(text);
}

void Cards::appendCodeAndReference(const PersonRecord& p) {
    if (codeNumbers_) text_.append(1, static_cast<char>(st_.options.numberSign())).append(p.number);
    if (reference_ && !IsBlank(p.reference)) text_.append("[").append(RightTrimmedView(p.reference)).append("]");
}

// The father on a line after the lead, the mother on the next, indented as
// far; a parent not known is left blank.
void Cards::parents(const Parents& known, std::string_view lead) {
    if (known.marriage == 0) {
        newLine().append(lead).append("pr. ");
        cardLine();
        line("");
        return;
    }
    newLine().append(lead).append("pr. ");
    appendParent(known.father);
    cardLine();
    newLine().append(lead.size() + 4, ' ');
    appendParent(known.mother);
    cardLine();
}

void Cards::appendParent(int n) {
    if (n == 0) return;
    // The whole record only when its number or reference is printed.
    const bool whole = codeNumbers_ || reference_;
    const PersonRecord parent = whole ? st_.files.readPerson(n) : PersonRecord{};
    const ShownName& name = shownName(n, whole ? &parent : nullptr);
    if (!name.unknown) text_.append(name.surnameFirst);
    text_.append("  ");
    if (whole) appendCodeAndReference(parent);
}

Cards::Go Cards::card(int number, const PersonRecord& p, const Known& known) {
    // Step 1: the printer, then the regular print.
    if (out_.layout().sendCodes && st_.options.codes(PrintStyle::Regular)[0] > 0) {
        if (out_.layout().paper) {
            for (int status; !CardPrinterReady(status = OutputDevice::printerReady(st_.host, st_.options.printerPort()));) {
                const std::uint8_t colour = st_.colours().formText();
                st_.screen.blankRow(20, colour);
                st_.screen.at(20, 1,
                              "Error " + std::to_string(status) + " PRINTER IS NOT READY Check printer and push enter when ready ",
                              colour);
                while (st_.console.readKey() != keys::Enter) {
                }
                st_.screen.blankRow(20, colour);
            }
        }
        out_.style(PrintStyle::Regular);
    }
    // Step 2: the name line, surname first with the surname in capitals:
    // everything up to and including the first comma, when there is one and
    // it is not the last character.
    cardName_ = shownName(number, &p).surnameFirst;
    if (const std::size_t comma = cardName_.find(','); comma != std::string::npos && comma + 1 < cardName_.size())
        for (std::size_t i = 0; i <= comma; ++i) cardName_[i] = UpperAsciiChar(cardName_[i]);
    newLine().append("    ");
    appendEmphasised(cardName_);
    text_.append("  ");
    appendCodeAndReference(p);
    cardLine();
    // Steps 3 and 4.
    auto eventLines = [&](std::string_view dateLead, std::string_view placeLead, const RecordEvent& e) {
        newLine().append(dateLead).append(e.date);
        cardLine();
        newLine().append(placeLead);
        AppendField(text_, st_.files.readEventPlace(e.place).place, 40);
        cardLine();
    };
    eventLines("b.  ", "pb. ", p.events[PersonRecord::Born]);
    eventLines("d.  ", "pd. ", p.events[PersonRecord::Died]);
    parents(known.parents ? *known.parents : ParentsOf(st_.files, st_.next, p), "");
    // Step 5: no marriage.
    if (p.spouses[0].none()) {
        for (int i = 0; i < 6; ++i) line("");
        return endCard(5);
    }
    // Step 6: the first marriage's spouse is not known: its children instead.
    const MarriageRecord m = known.firstMarriage
                                 ? *known.firstMarriage
                                 : st_.files.readMarriage(MarriageInFile(st_.next, p.spouses[0].value()));
    const int spouseNumber = (p.sex == 'M' ? m.wife : m.husband).value();
    const int spouseInFile = PersonInFile(st_.next, spouseNumber);
    const PersonRecord spouse = st_.files.readPerson(spouseInFile);
    const ShownName& spouseName = shownName(spouseInFile, &spouse);
    if (spouseNumber == 0 || spouseName.unknown) {
        children(p, m);
        return endCard(3);
    }
    // Steps 7 and 8: the spouse, the marriage, the spouse's parents.
    line("");
    newLine().append("M.  ").append(spouseName.surnameFirst).append("  ");
    appendCodeAndReference(spouse);
    cardLine();
    eventLines("m.  ", "pm. ", m.events[MarriageRecord::Married]);
    parents(ParentsOf(st_.files, st_.next, spouse), "sp. ");
    return endCard(5);
}

// The children of a marriage whose other partner is not known, four lines
// each; a full card goes on to another, headed as a continuation.
void Cards::children(const PersonRecord& p, const MarriageRecord& m) {
    int count = 0;
    for (const RecordRef& slot : m.children) {
        if (slot.none()) break;
        if (used_ > linesPerCard_ - 4) {
            if (endCard(5) == Go::End) return;
            if (!screen_) {
                out_.text(margin_ + "(Family of " + RightTrimmed(p.name) + " - Continued)");
                out_.endLine();
                out_.endLine();
            }
        }
        const PersonRecord child = st_.files.readPerson(PersonInFile(st_.next, slot.value()));
        newLine().append("   ").append(std::to_string(++count)).append("  ");
        appendEmphasised(RightTrimmedView(child.name));
        text_.append("  ");
        if (codeNumbers_) text_.append(1, static_cast<char>(st_.options.numberSign())).append(TrimmedView(child.number)).append("  ");
        if (reference_ && !IsBlank(child.reference)) text_.append("[").append(RightTrimmedView(child.reference)).append("]");
        sendLine();
        out_.endLine();
        used_ += 4;
    }
}

// The end of a card: its line ends, no form feed; the screen's card (a
// screenful) waits with "Push Enter ", and on the printer a batch asked to
// pause between cards waits for the next one.
Cards::Go Cards::endCard(int lineEnds) {
    used_ = 0;
    const std::uint8_t colour = st_.colours().formText();
    PageEnd end{.onScreen = PushEnter(colour),
                .nextSheet = InsertNextPageOrQuit(colour),
                .lineEndsOnScreen = 3,
                .lineEndsOnPaper = lineEnds,
                .formFeed = false,
                .sheets = pausePerCard_ && sheetPause_ ? PageEnd::NextSheet::Asked : PageEnd::NextSheet::Never};
    end.onScreen.escStops = true;
    end.onScreen.promptStaysOnStop = false;
    end.nextSheet.blankRowsFirst = 2;
    end.nextSheet.afterwards = PagePause::Afterwards::BlankRow;
    return out_.endPage(end) && out_.status().ok() ? Go::On : Go::End;
}

}  // namespace

void ThreeByFiveCards(const KwReportContext& st) {
    ReportOutput output = OpenKwReportOutput(st);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    Cards cards(st, out, AskCardSettings(st, out.toScreen()));
    cards.run();
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

void RunCards(const KwReportContext& st, ReportOutput& output, const CardSettings& settings) {
    ReportWriter out(st, output);
    Cards(st, out, settings).print(settings);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

constexpr std::array<ChoiceWord<CardBatch>, 4> kBatchWords{{
    {"person", CardBatch::OnePerson},
    {"range", CardBatch::Range},
    {"descendants", CardBatch::Descendants},
    {"ancestors", CardBatch::Ancestors},
}};

ReportDescription CardsDescription() {
    return {"cards", '3', "3 by 5 cards: one person, a range of numbers, or the descendants or ancestors of one",
            {
                NumberOption("margin", 0, 0, kMostMargin, "blanks for the left margin"),
                YesNoOption("code-numbers", false, "each person's code number"),
                YesNoOption("reference", false, "the reference field"),
                ChoiceOption("batch", kBatchWords, "person",
                             "the cards of one person, a range of numbers, descendants or ancestors"),
                PersonOption("person", "the person, or whose descendants or ancestors (not for a range)", false),
                YesNoOption("each-person", false, "a range: a card for each husband and each wife, not one a couple"),
                NumberOption("from", 1, 1, 99999, "a range: the first person number"),
                NumberOption("to", 0, 0, 99999, "a range: the last person number (0: the last in the file)"),
            }};
}

ReportOutcome CardSettingsGiven(const KwReportContext& st, const ReportArguments& a, CardSettings& set) {
    set.margin = a.number("margin");
    set.codeNumbers = a.yes("code-numbers");
    set.reference = a.yes("reference");
    set.sheetPause = false;
    set.batch = Chosen(a, "batch", kBatchWords);
    if (set.batch == CardBatch::Range) {
        const int persons = st.next.person - 1;
        set.eachPerson = a.yes("each-person");
        set.first = a.number("from");
        set.last = a.given("to") ? a.number("to") : persons;
        if (!RangeTaken(set.first, set.last, persons))
            return ReportOutcome::refused("the range " + std::to_string(set.first) + " to " + std::to_string(set.last) +
                                          " is not within the file's " + std::to_string(persons) + " persons");
        return ReportOutcome::done();
    }
    if (!a.given("person")) return ReportOutcome::refused("the cards of --batch " + a.text("batch") + " need --person N|NAME");
    const NamedPerson person = PersonNamed(st, a.text("person"));
    if (person.number == 0) return ReportOutcome::refused(person.problem);
    set.person = person.number;
    if (set.batch == CardBatch::Descendants && !HasFirstMarriage(st, set.person))
        return ReportOutcome::refused("This person has no spouse or children to print");
    return ReportOutcome::done();
}

}  // namespace kw
