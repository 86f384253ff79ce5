#include "kinward/reports/group_sheets.h"

#include <algorithm>

#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "kinward/reports/bottom_message.h"
#include "kinward/reports/group_sheet_form.h"
#include "kinward/reports/sheet_output.h"

namespace kw {

namespace {

constexpr int kSeparationWidth = 76;
// Blanks for the fixed gaps of the lines.
constexpr std::string_view kBlanks = "                    ";
constexpr int kProgressRow = 19;

// The elements of the print parameters, by what they decide.
enum Element : int {
    kCodeNumbers = 1,
    kMessages = 2,
    kChildMessages = 3,
    kCheckFields = 4,
    kChildData = 5,
    kNoSpouseSheets = 6,
    kTodaysDate = 7,
    kFormFeeds = 8,
    kPageNumbers = 10,
    kSeparation = 11,
    kCompressMessages = 12,
    kPersonalMessage = 13,
    kLeftMargin = 14,
    kTopMargin = 15,
};

enum class ChildData { All, Short, Birth, Name, Death };
enum class Separation { First, AfterName, BetweenChildren };

// One separation line of the run: its text, or none at all.
struct SeparationLine {
    bool printed = true;
    std::string text;
};

// The three separation lines of a kind (element 11), in Separation order;
// an unknown kind prints as "Y".
std::array<SeparationLine, 3> SeparationLines(char kind) {
    if (std::string_view("YNDGS").find(kind) == std::string_view::npos) kind = 'Y';
    const std::string equals(kSeparationWidth, '='), dashes(kSeparationWidth, '-');
    const std::string doubleRule(kSeparationWidth, static_cast<char>(205));
    const std::string singleRule(kSeparationWidth, static_cast<char>(196));
    const std::string ruler = std::string(13, '-') + "Date" + std::string(16, '-') + "Place" + std::string(38, '-');
    switch (kind) {
        case 'D': return {{{true, equals}, {true, ruler}, {true, dashes}}};
        case 'G': return {{{true, doubleRule}, {true, singleRule}, {true, singleRule}}};
        case 'S': return {{{true, ""}, {false, ""}, {true, ""}}};
        case 'N': return {{{true, ""}, {false, ""}, {false, ""}}};
        default: return {{{true, equals}, {true, dashes}, {true, dashes}}};
    }
}

// A marriage with its two events' text, read once for everything a sheet
// prints of it.
struct MarriageText {
    MarriageRecord record;
    std::vector<EventText> events;
    // A first check field beginning "*NOT " marks a couple that did not marry.
    bool notMarried() const { return MarkedNotMarried(events[MarriageRecord::Married].check, LetterCase::Any); }
    const EventText& married() const { return events[MarriageRecord::Married]; }
    const EventText& other() const { return events[MarriageRecord::Other]; }
};

// The run state of one choice of Group sheets and the printing of sheets.
class SheetPrinter {
public:
    SheetPrinter(const KinwardReportContext& st, ReportWriter& out, const GroupSheetSettings& settings)
        : st_(st), p_(settings.parameters), out_(out), message_(settings.message),
          linesPerPage_(settings.linesPerPage), page_(settings.firstPage), separations_(SeparationLines(el(kSeparation))),
          numberSign_(1, static_cast<char>(st.options.numberSign())) {
        plain_ = out.headsPages() && !out.layout().sendCodes;
        const bool screen = out.toScreen();
        margin_ = std::string(static_cast<std::size_t>(std::max(0, LenientNumber(std::string(1, el(kLeftMargin))))), ' ');
        topMargin_ = std::max(0, LenientNumber(std::string(1, el(kTopMargin))));
        if (!screen && el(kCompressMessages) == 'Y') partnerIndent_ = std::string(17, ' ');
        if (!screen) childIndent_ = std::string(18, ' ');
    }

    int linesPerPage() const { return linesPerPage_; }
    // The sheet of one family (its main person); when the person has no
    // spouse and such sheets are not wanted, only a notice on the printer's run.
    void familySheet(const PersonRecord& person);
    void familySheet(int n) { familySheet(st_.files.readPerson(n)); }
    // The end of a block of sheets: the last page closed when families do
    // not each end one.
    void endOfBlock();

private:
    char el(int n) const { return p_.element(n); }
    bool checkFieldsOn() const { return el(kCheckFields) == 'Y' || el(kCheckFields) == 'T'; }
    bool skipEmpty() const { return el(kCheckFields) == 'S' || el(kCheckFields) == 'T'; }
    bool codeNumbers() const { return el(kCodeNumbers) != 'N'; }
    bool pageNumbers() const { return el(kPageNumbers) != 'N'; }
    ChildData childData() const {
        switch (el(kChildData)) {
            case 'A': return ChildData::All;
            case 'B': return ChildData::Birth;
            case 'N': return ChildData::Name;
            case 'D': return ChildData::Death;
            default: return ChildData::Short;
        }
    }
    std::optional<MessageChoice> messageChoice() const {
        if (el(kMessages) == 'A' || el(kMessages) == 'Y') return MessageChoice::All;
        if (el(kMessages) == '*') return MessageChoice::Starred;
        return std::nullopt;
    }

    // Every line ends with the line end and the margin, so the next one
    // starts with the margin written. In a plain text file the margin waits
    // for the line's first text, so no line ends in a margin of its own.
    void lineEnd() {
        out_.endLine();
        if (plain_)
            marginDue_ = !margin_.empty();
        else
            out_.text(margin_);
    }
    // Text of the sheet, after the margin a line end left due.
    void put(std::string_view bytes) { put({bytes}); }
    void put(std::initializer_list<std::string_view> pieces) {
        marginFirst();
        out_.text(pieces);
    }
    void marginFirst() {
        if (marginDue_) out_.text(margin_);
        marginDue_ = false;
    }
    // Lines that write their own margin: on paper the head first goes back
    // over the one the last line end wrote. restoreMargin() after them
    // leaves the margin written for the next line, as a line end does.
    void returnOverMargin() {
        marginDue_ = false;
        if (!plain_ && !margin_.empty()) out_.text("\r");
    }
    void restoreMargin() {
        if (plain_)
            marginDue_ = !margin_.empty();
        else
            out_.text(margin_);
    }
    void ownMargin() {
        returnOverMargin();
        out_.text(margin_);
    }
    void separation(Separation where);
    // The screen's pause between pages: the screen is as it was after it.
    PagePause screenPause() const;
    // The four lines of the personal message at a page end, when wanted.
    void personalMessage();
    void pageEnd();
    void continuationHeading();
    void newPageIfPast(int lines) {
        if (lines_ > lines) {
            pageEnd();
            continuationHeading();
        }
    }
    // Esc at a page prompt (or at a line end) ends the report: nothing more is printed.
    bool stopped() const { return !out_.ok(); }
    void heading();

    void printName(const PersonRecord& person);
    // After a name: two blanks, then the number sign and the own-number text
    // when code numbers are printed.
    void numberPart(std::string_view number) {
        if (codeNumbers())
            put({"  ", numberSign_, number});
        else
            put("  ");
    }
    // An event's line, after the prefix: label, date, place and, when
    // wanted, the check field.
    void eventLine(std::string_view prefix, const EventText& e) {
        const std::string_view check = checkFieldsOn() ? std::string_view(e.check) : "";
        put({prefix, e.label, " ", e.date, " in: ", e.place, "  ", check});
        lineEnd();
    }
    // An event line the user can rename or leave empty: left out when its
    // label is blank or, with empty lines skipped, it has nothing to say.
    void optionalEvent(const EventText& e, std::string_view prefix);
    void bottomLine(const PersonRecord& person, std::string_view prefix);
    MarriageText readMarriage(int m) const {
        MarriageText text{st_.files.readMarriage(m), {}};
        text.events = MarriageEvents(st_.files, st_.options, text.record);
        return text;
    }
    void secondMarriageEvent(const MarriageText& marriage, std::string_view prefix);
    void personBlock(const PersonRecord& person, const MarriageText* marriage);
    void childBlock(int child, int slot);
    void childMarriages(const PersonRecord& child);
    void childMessages(const PersonRecord& child, bool married);
    void messageLines(const PersonRecord& person, bool child);
    void linkedFile(const std::string& name, bool child, bool compress);

    const KinwardReportContext& st_;
    const PrintParameters& p_;
    ReportWriter& out_;
    const BottomMessage& message_;
    int linesPerPage_;
    int page_;
    int lines_ = 0;
    std::string margin_;
    bool plain_;             // a disk file without codes: plain text, one line a line
    bool marginDue_ = false;  // the margin is yet to be written before the line's text
    int topMargin_ = 0;
    bool topMarginDue_ = true;
    std::string partnerIndent_;
    std::string childIndent_;
    std::string mainName_;
    std::array<SeparationLine, 3> separations_;
    std::string numberSign_;
};

void SheetPrinter::separation(Separation where) {
    const SeparationLine& line = separations_[static_cast<std::size_t>(where)];
    if (!line.printed) return;
    // Only the line after the names is counted.
    if (where == Separation::AfterName) ++lines_;
    put(line.text);
    lineEnd();
}

PagePause SheetPrinter::screenPause() const {
    PagePause pause = ContinueOrQuit(st_.colours().formText());
    pause.afterwards = PagePause::Afterwards::RestorePage;
    return pause;
}

void SheetPrinter::personalMessage() {
    if (el(kPersonalMessage) != 'Y') return;
    lineEnd();
    for (const std::string& l : message_.lines) {
        put(FitField(l, BottomMessage::kWidth));
        lineEnd();
    }
}

void SheetPrinter::pageEnd() {
    if (stopped()) return;
    personalMessage();
    lines_ = 0;
    ++page_;
    topMarginDue_ = true;
    // Paper takes a line end (and the margin) before its form feed.
    if (out_.headsPages()) lineEnd();
    if (!out_.endPage({screenPause(), NextSheetOrQuit(st_)})) out_.interrupt();
}

void SheetPrinter::continuationHeading() {
    if (out_.toScreen() || stopped()) return;
    if (topMarginDue_) {
        for (int i = 0; i < topMargin_; ++i) lineEnd();
        topMarginDue_ = false;
    }
    ownMargin();
    put("(Family of " + mainName_ + " - Continued)");
    if (pageNumbers())
        put(std::string(static_cast<std::size_t>(std::max(0, 44 - static_cast<int>(mainName_.size()))), ' ') +
                  "Page" + PrintedNumber(page_));
    lineEnd();
    lineEnd();
    lines_ += 2;
}

void SheetPrinter::heading() {
    ownMargin();
    const bool top = lines_ < 4;
    const bool dated = el(kTodaysDate) != 'N' && top;
    const std::string_view date = dated ? std::string_view(st_.todayHeading) : kBlanks.substr(0, 11);
    put({date, kBlanks.substr(0, 15), "   Family group sheet "});
    if (pageNumbers() && top) put({kBlanks.substr(0, 20), "Page", PrintedNumber(page_)});
    lineEnd();
    separation(Separation::First);
    lines_ += 2;
}

void SheetPrinter::printName(const PersonRecord& person) {
    marginFirst();
    out_.emphasized(RightTrimmedView(person.name));
}

void SheetPrinter::optionalEvent(const EventText& e, std::string_view prefix) {
    if (IsBlank(e.label) || (skipEmpty() && e.blank())) return;
    eventLine(prefix, e);
    ++lines_;
}

void SheetPrinter::bottomLine(const PersonRecord& person, std::string_view prefix) {
    const Options& o = st_.options;
    if (IsBlank(o.refLabel()) && IsBlank(o.occupationLabel())) return;
    if (skipEmpty() && IsBlank(person.reference) && IsBlank(person.occupation)) return;
    put({prefix, o.refLabel(), " ", person.reference, kBlanks.substr(0, 5), o.occupationLabel(), " ",
               person.occupation});
    lineEnd();
    ++lines_;
}

void SheetPrinter::secondMarriageEvent(const MarriageText& marriage, std::string_view prefix) {
    if (marriage.other().blank()) return;
    eventLine(prefix, marriage.other());
    ++lines_;
}

// The main person's block, or a spouse's with the marriage's lines.
void SheetPrinter::personBlock(const PersonRecord& person, const MarriageText* marriage) {
    printName(person);
    numberPart(person.number);
    lineEnd();
    if (marriage) {
        if (!marriage->notMarried()) {
            eventLine("", marriage->married());
            ++lines_;
        }
        secondMarriageEvent(*marriage, "");
    }
    lines_ += 6;
    separation(Separation::AfterName);
    const std::vector<EventText> events = PersonEvents(st_.files, st_.options, person);
    eventLine("", events[PersonRecord::Born]);
    optionalEvent(events[PersonRecord::Baptized], "");
    eventLine("", events[PersonRecord::Died]);
    optionalEvent(events[PersonRecord::Buried], "");
    optionalEvent(events[PersonRecord::Other], "");
    bottomLine(person, "");
    const Parents parents = ParentsOf(st_.files, st_.next, person);
    if (parents.marriage == 0) {
        put("  Father:");
        lineEnd();
        put("  Mother:");
        lineEnd();
    } else {
        // Only the parent's name and number are printed, so only those are read.
        for (const auto& [label, number] : {std::pair{"  Father: ", parents.father}, {"  Mother: ", parents.mother}}) {
            const std::string name = st_.files.readPersonName(number);
            if (UpperAscii(std::string_view(name).substr(0, 10)) == "*UNKNOWN  ") continue;
            put({label, RightTrimmedView(name)});
            numberPart(st_.files.readPersonNumber(number));
            lineEnd();
        }
    }
    if (messageChoice()) messageLines(person, false);
}

void SheetPrinter::childMarriages(const PersonRecord& child) {
    for (const RecordRef& slot : child.spouses) {
        if (slot.none()) continue;
        newPageIfPast(linesPerPage_ - 2);
        if (stopped()) return;
        const MarriageRecord marriage = st_.files.readMarriage(slot.value());
        const int spouseNumber = (child.sex == 'M' ? marriage.wife : marriage.husband).value();
        if (spouseNumber < 1) continue;
        const PersonRecord spouse = st_.files.readPerson(spouseNumber);
        if (IsUnknownPerson(spouse)) continue;
        const MarriageText text{marriage, MarriageEvents(st_.files, st_.options, marriage)};
        put({text.notMarried() ? kBlanks.substr(0, 12) : "    Spouse: ", RightTrimmedView(spouse.name)});
        numberPart(spouse.number);
        lineEnd();
        lines_ += 2;
        if (!text.notMarried()) eventLine("  ", text.married());
        secondMarriageEvent(text, "  ");
    }
}

void SheetPrinter::childBlock(int childNumber, int slot) {
    const ChildData data = childData();
    const bool long_ = data == ChildData::All || data == ChildData::Short;
    const int allowance = (long_ ? 4 : 2) - (el(kSeparation) == 'N' ? 1 : 0);
    if (lines_ >= linesPerPage_ - allowance) {
        pageEnd();
        continuationHeading();
    }
    if (stopped()) return;
    const PersonRecord child = st_.files.readPerson(childNumber);
    lines_ += allowance;
    const bool married = !child.spouses[0].none();
    const std::string_view sex(&child.sex, 1);
    if (data != ChildData::All) {
        put({"  ", PrintedNumber(slot), " "});
    } else {
        if (married && lines_ + 6 > linesPerPage_) {
            pageEnd();
            continuationHeading();
            if (stopped()) return;
        }
        put({" ", sex, slot <= 9 ? "  Child" : " Child", PrintedNumber(slot)});
    }
    printName(child);
    if (codeNumbers())
        put({"  ", numberSign_, RightTrimmedView(child.number), "  "});
    else
        put("  ");
    const std::string_view born = RightTrimmedView(child.events[PersonRecord::Born].date);
    const std::string_view died = RightTrimmedView(child.events[PersonRecord::Died].date);
    if (data == ChildData::Birth) put({" Born: ", child.events[PersonRecord::Born].date});
    if (data == ChildData::Death) {
        if (!born.empty()) put({"b. ", born, "  "});
        if (!died.empty()) put({"d. ", died});
    }
    lineEnd();
    if (data == ChildData::Short) {
        const EventText born = PersonEvent(st_.files, st_.options, child, PersonRecord::Born);
        put({"   ", sex, "  Born: ", born.date, " in: ", born.place, "  ",
                   checkFieldsOn() ? std::string_view(born.check) : ""});
        lineEnd();
        eventLine("  ", PersonEvent(st_.files, st_.options, child, PersonRecord::Died));
    }
    if (data == ChildData::All) {
        const std::vector<EventText> events = PersonEvents(st_.files, st_.options, child);
        eventLine("  ", events[PersonRecord::Born]);
        optionalEvent(events[PersonRecord::Baptized], "  ");
        eventLine("  ", events[PersonRecord::Died]);
        optionalEvent(events[PersonRecord::Buried], "  ");
        optionalEvent(events[PersonRecord::Other], "  ");
        bottomLine(child, "  ");
        childMarriages(child);
    }
    childMessages(child, married);
}

void SheetPrinter::childMessages(const PersonRecord& child, bool married) {
    if (messageChoice() && (el(kChildMessages) == 'Y' || (el(kChildMessages) == '+' && !married)))
        messageLines(child, true);
}

void SheetPrinter::linkedFile(const std::string& name, bool child, bool compress) {
    const LinkedText file = ReadLinkedTextFile(st_.paths, st_.dataPath, name);
    if (!file.status.ok()) {
        st_.console.beep();
        st_.screen.color(st_.colours().formText());
        st_.screen.printLine();
        st_.screen.print("Error trying to open textfile called: " + name);
        // Esc that cuts the message short stops the report, as between persons.
        if (st_.console.pauseForKey(3000) == keys::Esc) out_.interrupt();
        return;
    }
    for (const std::string& l : file.lines) {
        ++lines_;
        newPageIfPast(linesPerPage_);
        if (stopped()) return;
        if (child) {
            put({margin_, childIndent_, l});
        } else {
            if (compress) put(partnerIndent_);
            put({margin_, RightTrimmedView(l)});
        }
        out_.endLine();
    }
}

void SheetPrinter::messageLines(const PersonRecord& person, bool child) {
    const MessageChoice choice = *messageChoice();
    const bool compress = out_.layout().sendCodes && (child || el(kCompressMessages) == 'Y');
    const std::string& indent = child ? childIndent_ : partnerIndent_;
    returnOverMargin();
    if (compress) out_.style(PrintStyle::Compressed);
    for (const MessageText& m : MessageLinesOf(st_.files, person, choice)) {
        if (stopped()) return;
        if (!m.linkedFile.empty()) {
            linkedFile(m.linkedFile, child, compress);
            continue;
        }
        put({margin_, indent, RightTrimmedView(m.text)});
        out_.endLine();
        ++lines_;
        if (lines_ >= linesPerPage_) {
            if (compress) out_.style(PrintStyle::Regular);
            pageEnd();
            continuationHeading();
            returnOverMargin();
            if (compress) out_.style(PrintStyle::Compressed);
        }
    }
    if (compress) out_.style(PrintStyle::Regular);
    restoreMargin();
}

void SheetPrinter::familySheet(const PersonRecord& person) {
    const int first = person.spouses[0].value();
    if (first == 0 && el(kNoSpouseSheets) != 'Y') {
        // Esc that cuts the message short stops the report, as between persons.
        if (out_.layout().paper &&
            st_.screen.timedMessage(21, 1, " No spouse or kids              ", st_.colours().formText(), 3000, false) ==
                keys::Esc)
            out_.interrupt();
        return;
    }
    mainName_ = RightTrimmed(person.name);
    const bool female = person.sex == 'F';
    // The spouse is the wife of a man and the husband of anyone else.
    const auto spouseOf = [&](const MarriageRecord& m) { return person.sex == 'M' ? m.wife : m.husband; };
    out_.style(PrintStyle::Regular);
    if (lines_ > linesPerPage_ - 13)
        pageEnd();
    else if (!plain_)
        out_.text("\r");
    if (topMarginDue_ && !out_.toScreen()) {
        for (int i = 0; i < topMargin_; ++i) lineEnd();
    }
    topMarginDue_ = false;
    heading();

    MarriageText marriage = readMarriage(first);
    PersonRecord spouse = st_.files.readPerson(spouseOf(marriage.record).value());
    if (spouseOf(marriage.record).value() == 0) spouse.name = FitField("*UNKNOWN", PersonRecord::kNameWidth);
    const bool plainLabel = first == 0 || IsUnknownPerson(spouse) || marriage.notMarried();
    put(plainLabel ? kBlanks.substr(0, 10) : female ? "    Wife: " : " Husband: ");
    personBlock(person, nullptr);
    separation(Separation::First);

    for (std::size_t k = 0; first != 0 && k < person.spouses.size() && !stopped(); ++k) {
        if (k > 0) {
            if (person.spouses[k].none()) break;
            marriage = readMarriage(person.spouses[k].value());
            const int spouseNumber = spouseOf(marriage.record).value();
            if (spouseNumber < 1) continue;
            spouse = st_.files.readPerson(spouseNumber);
            if (el(kFormFeeds) == 'M' && lines_ > 1) lines_ = linesPerPage_;
        }
        newPageIfPast(linesPerPage_ - 12);
        if (stopped()) return;
        if (!IsUnknownPerson(spouse)) {
            put(marriage.notMarried() ? kBlanks.substr(0, 10) : female ? " Husband: " : "    Wife: ");
            personBlock(spouse, &marriage);
            separation(Separation::First);
        }
        int printed = 0;
        const auto& children = marriage.record.children;
        for (std::size_t c = 0; c < children.size() && !children[c].none() && !stopped(); ++c) {
            if (printed > 0) separation(Separation::BetweenChildren);
            childBlock(children[c].value(), static_cast<int>(c) + 1);
            ++printed;
        }
        if (printed > 0) separation(Separation::First);
    }

    if (stopped()) return;
    if (el(kFormFeeds) != 'N' || lines_ > linesPerPage_ - 11) {
        pageEnd();
        // The screen and a file without codes end the sheet with a line end of their own.
        if (!out_.layout().sendCodes) lineEnd();
        return;
    }
    for (int i = 0; i < 3; ++i) lineEnd();
    lines_ += 3;
    if (out_.toScreen()) {
        if (!out_.pause(screenPause())) out_.interrupt();
        lines_ = 0;
    }
}

void SheetPrinter::endOfBlock() {
    if (el(kFormFeeds) != 'N' || lines_ <= 0) return;
    if (out_.toScreen()) {
        PagePause pause = PushEnter(st_.colours().formText());
        pause.afterwards = PagePause::Afterwards::ClearScreen;
        static_cast<void>(out_.pause(pause));
        return;
    }
    personalMessage();
    lines_ = 0;
    out_.formFeed();
}

using Whom = GroupSheetSettings::Whom;

// A person of the file.
bool InFile(const KinwardReportContext& st, int n) { return n >= 1 && n < st.next.person; }

// Why the sheets of the settings cannot be printed; empty when they can.
std::string ChoiceProblem(const KinwardReportContext& st, const GroupSheetSettings& s) {
    if (s.whom == Whom::Range)
        return InFile(st, s.start) && s.stop >= s.start && InFile(st, s.stop)
                   ? ""
                   : "the range " + std::to_string(s.start) + " to " + std::to_string(s.stop) + " is not within 1 to " +
                         std::to_string(st.next.person - 1);
    if (!InFile(st, s.person)) return "INVALID NUMBER";
    if (s.whom == Whom::Descendants && st.files.readPerson(s.person).spouses[0].none())
        return "This person has no spouse or children to print";
    return "";
}

// One choice of Group sheets: the questions of whom to print, and the runs.
class GroupSheetRun {
public:
    enum class Next { Ask, End };

    GroupSheetRun(const KinwardReportContext& st, ReportWriter& out, SheetPrinter& sheets, const GroupSheetSettings& settings)
        : st_(st), out_(out), sheets_(sheets), settings_(settings), persons_(st.next.person - 1) {}
    // Answers and their sheets until the report ends.
    void run();
    // The sheets of the settings' answer; Ask when the report goes on.
    Next print();

private:
    Next askRange();
    Next askDescendants();
    Next askAncestors();
    Next onePerson();
    Next range();
    Next descendants();
    Next ancestors();
    // Two empty lines and "INVALID NUMBER" on the screen, 2 seconds.
    void invalidNumber();
    // On paper, the person being printed on row 19.
    void showProgress(int n);
    bool valid(int n) const { return n >= 1 && n <= persons_; }
    bool stopped() { return !out_.checkKeyboard(); }
    bool sheetsWithoutSpouse() const { return settings_.parameters.element(kNoSpouseSheets) == 'Y'; }

    const KinwardReportContext& st_;
    ReportWriter& out_;
    SheetPrinter& sheets_;
    GroupSheetSettings settings_;
    int persons_;
};

void GroupSheetRun::invalidNumber() {
    st_.screen.color(st_.colours().formText());
    st_.screen.printLine();
    st_.screen.printLine();
    // The row may hold the instructions: the message stands alone on it.
    const int row = st_.console.page().cursorRow;
    st_.screen.blankRow(row, st_.colours().formText());
    st_.screen.at(row, 35, "INVALID NUMBER", st_.colours().formText());
    st_.console.pause(2000);
}

void GroupSheetRun::showProgress(int n) {
    if (out_.toScreen()) return;
    const std::uint8_t form = st_.colours().formText();
    st_.screen.blankRow(kProgressRow, form);
    st_.screen.at(kProgressRow, 9, NumberText(n) + " " + st_.files.readPerson(n).name, form);
}

GroupSheetRun::Next GroupSheetRun::print() {
    switch (settings_.whom) {
        case Whom::Person: return onePerson();
        case Whom::Range: return range();
        case Whom::Descendants: return descendants();
        case Whom::Ancestors: return ancestors();
    }
    return Next::End;
}

GroupSheetRun::Next GroupSheetRun::onePerson() {
    const int n = settings_.person;
    const PersonRecord person = st_.files.readPerson(n);
    if (out_.toScreen()) {
        if (person.spouses[0].none() && !sheetsWithoutSpouse()) {
            if (st_.screen.timedMessage(21, 1, " No spouse or kids ", st_.colours().formText(), 3000, false) ==
                keys::Esc) {
                out_.interrupt();
                return Next::End;
            }
            return Next::Ask;
        }
        st_.screen.locate(24, 1);
        for (int i = 0; i < 4; ++i) out_.endLine();
    }
    sheets_.familySheet(n);
    if (out_.toScreen()) st_.screen.clear();
    return out_.ok() ? Next::Ask : Next::End;
}

GroupSheetRun::Next GroupSheetRun::askRange() {
    const std::uint8_t form = st_.colours().formText();
    st_.screen.at(20, 2, "Type 2 to print a group sheet for EACH person (each husband AND each wife)", form);
    st_.screen.at(21, 1, " or type 1 if you want 1 group sheet per marriage.   Type 1 or 2 ", form);
    std::string mode = "1";
    st_.editor.edit(21, 70, mode);
    settings_.perMarriage = mode != "2";
    st_.screen.at(23, 2, "Start with person number ", form);
    st_.screen.at(24, 2, "Stop with person number ", form);
    std::string startText = FitField(std::to_string(1), 5), stopText = FitField(std::to_string(persons_), 5);
    st_.editor.edit(23, 27, startText);
    st_.editor.edit(24, 27, stopText);
    settings_.start = LenientNumber(startText);
    settings_.stop = LenientNumber(stopText);
    if (!ChoiceProblem(st_, settings_).empty()) {
        st_.console.beep();
        return Next::End;
    }
    return range();
}

GroupSheetRun::Next GroupSheetRun::range() {
    const int start = settings_.start, stop = settings_.stop;
    // A batch holds the files: its persons' records serve many sheets. Taking
    // the files in costs about as much as a few thousand records read one at
    // a time, so a single sheet reads as it goes.
    const RecordsKept kept(st_.files);
    st_.screen.at(kRows, 5, "Push ESC to cancel printing", st_.colours().formText());
    if (out_.toScreen()) st_.screen.clear();
    for (int p = start; p <= stop; ++p) {
        if (stopped()) return Next::End;
        const PersonRecord person = st_.files.readPerson(p);
        if (IsUnknownPerson(person)) continue;
        const int first = person.spouses[0].value();
        if (settings_.perMarriage && first != 0) {
            const MarriageRecord m = st_.files.readMarriage(first);
            const int spouse = (person.sex == 'M' ? m.wife : m.husband).value();
            // The couple's sheet was printed already from the spouse.
            if (spouse < 1 || (spouse >= start && spouse < p)) continue;
        }
        if (first != 0 || sheetsWithoutSpouse()) sheets_.familySheet(person);
    }
    sheets_.endOfBlock();
    return Next::End;
}

GroupSheetRun::Next GroupSheetRun::askDescendants() {
    st_.screen.at(20, 1, " Print group sheets for DESCENDANTS of     ", st_.colours().formText());
    const PersonAnswer answer = AskPerson(st_, 20, 40, 40);
    if (answer.kind == PersonAnswer::Kind::None) {
        sheets_.endOfBlock();
        return Next::End;
    }
    if (answer.kind == PersonAnswer::Kind::AskAgain) {
        st_.screen.blankRow(20, st_.colours().formText());
        return Next::Ask;
    }
    if (!valid(answer.number)) {
        invalidNumber();
        return Next::End;
    }
    settings_.person = answer.number;
    if (const std::string problem = ChoiceProblem(st_, settings_); !problem.empty()) {
        st_.screen.print(problem);
        st_.console.pause(4000);
        return Next::End;
    }
    return descendants();
}

GroupSheetRun::Next GroupSheetRun::descendants() {
    if (!out_.toScreen()) st_.screen.at(24, 2, "Push ESC to cancel printing", st_.colours().formText());
    const RecordsKept kept(st_.files);  // a batch
    // The person and 19 generations below.
    DescendantWalk walk(st_.files, settings_.person, 20);
    while (walk.next()) {
        if (stopped()) return Next::End;
        showProgress(walk.person());
        sheets_.familySheet(walk.person());
    }
    sheets_.endOfBlock();
    return out_.ok() ? Next::Ask : Next::End;
}

GroupSheetRun::Next GroupSheetRun::askAncestors() {
    st_.screen.at(20, 1, " Print group sheets for ANCESTORS of     ", st_.colours().formText());
    PersonAnswer answer = AskPerson(st_, 20, 40, 40);
    if (answer.kind != PersonAnswer::Kind::Number) return Next::End;
    if (!valid(answer.number)) {
        st_.console.beep();
        return Next::End;
    }
    settings_.person = answer.number;
    return ancestors();
}

GroupSheetRun::Next GroupSheetRun::ancestors() {
    const std::uint8_t form = st_.colours().formText();
    st_.screen.at(kProgressRow, 1, "Please wait - reading ancestors", form);
    AncestorLimits limits;
    limits.mostEntries = 2500;
    limits.highestNumber = 0x7FFFFFFF;
    const RecordsKept kept(st_.files);  // a batch
    std::vector<Ancestor> list = AncestorList(st_.files, settings_.person, limits);
    if (list.size() > limits.mostEntries) list.resize(limits.mostEntries);
    st_.screen.blankRow(kProgressRow, form);
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (stopped()) return Next::End;
        const PersonRecord person = st_.files.readPerson(list[i].person);
        if (IsUnknownPerson(person) || person.sex == 'F') continue;
        showProgress(list[i].person);
        sheets_.familySheet(list[i].person);
    }
    sheets_.endOfBlock();
    return out_.ok() ? Next::Ask : Next::End;
}

void GroupSheetRun::run() {
    const std::uint8_t form = st_.colours().formText();
    for (;;) {
        st_.screen.blankRow(22, form);
        st_.screen.blankRow(23, form);
        st_.screen.at(22, 1, "Type R to print Range of numbers, type D for Descendants of someone,", form);
        st_.screen.at(23, 1, " Type A to print Ancestors, or type a name or number to print one person.", form);
        st_.screen.blankRow(20, form);
        st_.screen.at(20, 3, std::string(st_.output.actionWord()) + " family group sheet for: ", form);
        std::string typed(40, ' ');
        st_.editor.edit(20, 36, typed);
        const std::string answer = RightTrimmed(typed);
        Next next = Next::Ask;
        if (answer.empty()) {
            sheets_.endOfBlock();
            return;
        }
        if (answer == "R" || answer == "r") {
            settings_.whom = Whom::Range;
            next = askRange();
        } else if (answer == "D" || answer == "d") {
            settings_.whom = Whom::Descendants;
            next = askDescendants();
        } else if (answer == "A" || answer == "a") {
            settings_.whom = Whom::Ancestors;
            next = askAncestors();
        } else {
            const PersonAnswer person = ReadPersonAnswer(st_, answer);
            if (person.kind == PersonAnswer::Kind::AskAgain) continue;
            if (!valid(person.number)) {
                invalidNumber();
                return;
            }
            settings_.whom = Whom::Person;
            settings_.person = person.number;
            next = onePerson();
        }
        if (next == Next::End) return;
    }
}

// The form, and the personal message when the form asks for it.
GroupSheetSettings AskSheetForm(const KinwardReportContext& st) {
    const SheetFormResult form = EditSheetOptions(st);
    GroupSheetSettings settings;
    settings.parameters = st.printParameters;
    settings.linesPerPage = form.linesPerPage;
    settings.firstPage = form.firstPage;
    if (st.printParameters.element(kPersonalMessage) == 'Y')
        EditBottomMessage(st, settings.message, settings.linesPerPage);
    for (int row = 19; row <= 24; ++row) st.screen.blankRow(row, st.colours().formText());
    return settings;
}

constexpr PageLengths kSheetPages{60, 21};

}  // namespace

Status RunGroupSheets(const KinwardReportContext& st, const GroupSheetSettings& settings, const OpenOutput& open) {
    if (const std::string problem = ChoiceProblem(st, settings); !problem.empty()) return Status::failure(problem);
    ReportOutput output = open(st, kSheetPages);
    if (!output.ok()) return OutputNotOpened(output);
    ReportWriter out(st, output);
    SheetPrinter sheets(st, out, settings);
    // The report ends as the user's empty answer ends it.
    if (GroupSheetRun(st, out, sheets, settings).print() == GroupSheetRun::Next::Ask) sheets.endOfBlock();
    if (out.interrupted()) WriteInterruption(out);
    return out.finish();  // a failure is told on the prompt line
}

void GroupSheets(const KinwardReportContext& st) {
    ReportOutput output = OpenReportOutput(st, kSheetPages);
    if (!output.ok()) return;
    const GroupSheetSettings settings = AskSheetForm(st);
    ReportWriter out(st, output);
    SheetPrinter sheets(st, out, settings);
    GroupSheetRun(st, out, sheets, settings).run();
    if (out.interrupted()) WriteInterruption(out);
    static_cast<void>(out.finish());  // a failure is told on the prompt line
}

}  // namespace kw
