#include "kinward/modify_person.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/alpha_index.h"
#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/console/prompt_line.h"
#include "kinward/family_form.h"
#include "kinward/message_lines.h"
#include "kinward/modify_family.h"
#include "kinward/modify_links.h"

namespace kw {

namespace {

// The arrow characters 24 and 25 that open the prompts.
constexpr std::string_view kUpOrDown = "\x18 or \x19";
constexpr std::string_view kFirstChoosePrompt =
    " Type NUMBER or NAME to modify or just push Enter if finished modifying.  ";
constexpr std::string_view kNextChoosePrompt =
    "Type NUMBER or NAME to modify, or ESC then Enter if finished modifying.";
constexpr std::string_view kChildKeys = "1234567890!@#$%^&*()";
constexpr int kCommandColumn = 78;
constexpr int kAgeRow = 8;
constexpr int kAgeColumn = 70;
constexpr int kFatherRow = 10;
constexpr int kMotherRow = 11;
constexpr int kParentAdviceColumn = 30;  // "to add parents, ..." on the father's row
constexpr int kSpouseRow = 13;
constexpr int kSeparatorRow = 16;
constexpr int kListRow = 17;  // first row of the children, message lines and lists
constexpr int kHintRow = 24;
constexpr int kCodeColumn = 53;
constexpr int kCounterColumn = 61;
constexpr int kNumberWidth = 5;
constexpr std::uint8_t kHorizontalLine = 0xC4;

// The person shown and what is known around him. The person and the shown
// marriage live in the family form's work fields (husband and marriage).
struct Modify {
    KinwardState& st;
    PromptLine line;  // row 25, reversed
    FamilyContext family;
    std::size_t shown = 0;  // index in family.marriages of the marriage shown (k - 1)
    bool parentAdvice = false;  // the advice to add parents stands on the father's row

    PersonWork& person() { return st.family.husband; }
    MarriageWork& marriage() { return st.family.marriage; }
    int spouseCount() const { return static_cast<int>(family.marriages.size()); }
    std::vector<int> children() const { return ChildrenOf(st.family.marriage.record); }
    int childCount() const { return static_cast<int>(children().size()); }
    int spouse() const {
        if (family.marriages.empty()) return 0;
        return OtherSpouse(st.family.marriage.record, RoleOf(st.family.husband.record)).value();
    }
    int lastPerson() const { return st.next.person - 1; }
    bool inFile(int number) const { return number >= 1 && number <= lastPerson(); }
};

// How editing the fields ended.
enum class FieldsEnd { Finished, MessageLines, CommandPrompt };

std::uint8_t FormAttr(Modify& m) { return m.st.colours().formText(); }
std::uint8_t DataAttr(Modify& m) { return m.st.colours().dataText(); }

// A refusal on the prompt line: the bell and the text for ms milliseconds,
// then the line blank.
void Refuse(Modify& m, std::string_view text, int ms) { m.line.refuse(text, ms, Afterwards::BlankRow); }

void DrawForm(Modify& m) {
    m.st.display.drawImage(ImageId::Modify);
    PatchLabels(m.st.options, m.st.console.page(), FormLayout::Modify, FormAttr(m));
}

// A relative's name row: the name and "(" number ")", or "Unknown".
void ShowRelative(Modify& m, int row, int number) {
    Page& page = m.st.console.page();
    page.fillRow(row, kNameColumn, kColumns - kNameColumn + 1, ' ', DataAttr(m));
    if (number == 0) {
        page.put(row, kNameColumn, "Unknown", DataAttr(m));
        return;
    }
    page.put(row, kNameColumn, m.st.files.readPerson(number).name, DataAttr(m));
    page.put(row, kCodeColumn, CodeInParentheses(number), DataAttr(m));
}

void ShowAgeOrAdopted(Modify& m) {
    Page& page = m.st.console.page();
    const PersonRecord& p = m.person().record;
    page.fillRow(kAgeRow, kAgeColumn, kColumns - kAgeColumn + 1, ' ', DataAttr(m));
    if (p.adopted == 'A') {
        page.put(kAgeRow, kAgeColumn, "Adopted ", DataAttr(m));
        return;
    }
    const std::optional<int> age = AgeOnForm(p.events[PersonRecord::Born].date, p.events[PersonRecord::Died].date,
                                             m.st.host.today(), m.st.options.dateFormat());
    // A number is printed with a blank where a minus sign would stand.
    if (age) page.put(kAgeRow, kAgeColumn, "Age:" + std::string(*age < 0 ? "" : " ") + std::to_string(*age), DataAttr(m));
}

void ShowSpouseRow(Modify& m) {
    const int n = m.spouseCount();
    if (n == 0) {
        m.st.console.page().fillRow(kSpouseRow, kNameColumn, kColumns - kNameColumn + 1, ' ', DataAttr(m));
        return;
    }
    ShowRelative(m, kSpouseRow, m.spouse());
    if (n > 1) {
        const std::string word = m.person().record.sex == 'M' ? "wives" : "husbands";
        m.st.screen.at(kSpouseRow, kCounterColumn,
                       " # " + std::to_string(m.shown + 1) + " of " + std::to_string(n) + " " + word, DataAttr(m));
    }
}

void ClearLowerRows(Modify& m) {
    Page& page = m.st.console.page();
    page.fillRow(kSeparatorRow, 1, kColumns, ' ', FormAttr(m));
    page.fillRow(kSeparatorRow, 2, 78, kHorizontalLine, FormAttr(m));
    for (int row = kListRow; row <= kHintRow; ++row) page.fillRow(row, 1, kColumns, ' ', FormAttr(m));
}

// Rows 17 to 24: the children of the shown marriage, or the person's
// message lines when it has none.
void ShowChildrenOrMessages(Modify& m) {
    ClearLowerRows(m);
    Page& page = m.st.console.page();
    const std::vector<int> numbers = m.children();
    if (numbers.empty()) {
        const auto& slots = m.person().record.messages;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].none())
                page.put(kListRow + static_cast<int>(i), 2, m.st.files.readMessage(slots[i].value()).text,
                         DataAttr(m));
        return;
    }
    std::vector<ListedChild> listed;
    for (int n : numbers) {
        const PersonRecord child = m.st.files.readPerson(n);
        listed.push_back({n, child.name, AdoptedInto(child, m.marriage().number)});
    }
    for (const ListText& t : ChildrenList(listed))
        page.put(t.row, t.col, t.text, t.label ? FormAttr(m) : DataAttr(m));
}

// Marriage k: its spouse row, its two event lines, its children.
void ShowShownMarriage(Modify& m) {
    m.marriage() = m.family.marriages.empty() ? MarriageWork{}
                                               : LoadMarriage(m.st.files, m.family.marriages[m.shown]);
    ShowSpouseRow(m);
    ShowMarriage(m.st, m.marriage(), kModifyMarriageRow);
    ShowChildrenOrMessages(m);
}

// Reads the person into the work fields and shows him with his family. A
// marriage that does not name him back ends the program before anything
// more is written.
void ShowPersonWithFamily(Modify& m, int number) {
    DrawForm(m);
    m.person() = LoadPerson(m.st.files, number);
    m.family = ReadFamilyContext(m.st.files, number, m.person().record);
    if (m.family.damaged) m.st.invalidDataStop();
    ShowPerson(m.st, m.person(), kModifyPersonRow);
    ShowAgeOrAdopted(m);
    ShowRelative(m, kFatherRow, m.family.father);
    ShowRelative(m, kMotherRow, m.family.mother);
    m.shown = 0;
    ShowShownMarriage(m);
}

void ShowCommandPrompt(Modify& m) {
    const int n = m.spouseCount();
    std::string text(kUpOrDown);
    if (n > 1)
        text += " to modify person, F9 for next spouse, F6 goto Add, F1 if finished.";
    else if (n == 0)
        text += " to modify person, or F M S # O Y R W D X, or F1 if done.";
    else
        text += " to modify person, or F M S # O Y R W D X, F6 goto Add, or F1 if done.  ";
    m.line.show(text);
    if (m.childCount() >= 7) return;
    const std::string_view keysLine =
        m.childCount() == 0 ? " F=goto Father   M=goto Mother   S=goto Spouse   X=delete spouse   W=rearrange"
                            : " R=Rearrange children   W=rearrange spouses   D=Delete child   X=delete Spouse";
    m.st.console.page().fillRow(kHintRow, 1, kColumns, ' ', FormAttr(m));
    m.st.screen.at(kHintRow, 1, keysLine, FormAttr(m));
}

// The person store operation; a failure is shown and the person stays.
bool StoreShownPerson(Modify& m) {
    const FileResult result = StorePerson(m.st, m.person());
    if (!result.ok()) Refuse(m, result.problem(), 3000);
    return result.ok();
}

bool StoreShownMarriage(Modify& m) {
    const FileResult result = StoreMarriage(m.st, m.marriage());
    if (!result.ok()) Refuse(m, result.problem(), 3000);
    return result.ok();
}

// Link changes are on disk before anything else is shown.
void FinishLinkChange(Modify& m, const Status& written) {
    if (!m.st.files.flush() || !written) Refuse(m, "cannot write the data files", 3000);
}

// Every move stores the person first; a person that could not be stored is
// not left. A link of damaged files may name a person past the end of the
// file: that blank record is not shown, or storing it would write a record
// the counters know nothing of.
void MoveTo(Modify& m, int number) {
    if (!m.inFile(number)) {
        m.st.console.beep();
        return;
    }
    if (StoreShownPerson(m)) ShowPersonWithFamily(m, number);
}

// --- Editing the fields ---------------------------------------------------

// The form's field rules, and two of this form's own for the sex: it may
// not be left blank, and a married person keeps the side of the marriages
// that name him (husband for "M"), or every marriage would stop naming him
// back and read as damaged files; the prompt line says so for a moment.
FieldExit EditField(Modify& m, const FormField& field) {
    for (;;) {
        const PersonRecord before = m.person().record;
        const FieldExit code = EditFormField(m.st, field);
        if (field.kind != FieldKind::Sex) return code;
        const PersonRecord& now = m.person().record;
        if (now.sex != ' ' && (m.family.marriages.empty() || RoleOf(now) == RoleOf(before))) return code;
        m.person().record.sex = before.sex;
        m.st.console.page().put(field.row, field.col, std::string(1, before.sex), DataAttr(m));
        if (now.sex == ' ') {
            m.st.console.beep();
        } else {
            m.line.refuse(RoleOf(before) == Spouse::Husband
                              ? " A husband in a marriage stays M; to change it, delete the marriage (X) first."
                              : " A wife in a marriage can not be M; to change it, delete the marriage (X) first.",
                          3000);
        }
    }
}

void MarkAdopted(Modify& m, bool adopted) {
    m.person().record.adopted = adopted ? 'A' : ' ';
    m.st.console.page().put(kAgeRow, kAgeColumn, adopted ? "Adopted " : std::string(8, ' '), DataAttr(m));
}

// The field after index, going round from the last field to the first and back.
int FollowingField(const std::vector<FormField>& fields, int index, FieldExit exitCode, bool checkFields) {
    const int size = static_cast<int>(fields.size());
    const int next = NextField(fields, index, exitCode, checkFields);
    if (next < 0) return NextField(fields, size, kExitPrevious, checkFields);
    if (next >= size) return NextField(fields, -1, kExitNext, checkFields);
    return next;
}

FieldsEnd EditFields(Modify& m, bool fromLast) {
    m.line.show(std::string(kUpOrDown) + " to change fields, F5 for message lines, F1 if finished with this person");
    std::vector<FormField> fields = PersonFields(FormArea::Husband, kModifyPersonRow, true);
    const int occupation = static_cast<int>(fields.size()) - 1;
    if (m.spouseCount() > 0)
        for (const FormField& f : MarriageFields(kModifyMarriageRow)) fields.push_back(f);
    const bool checkFields = m.st.options.checkField();
    int index = fromLast ? FollowingField(fields, 0, kExitPrevious, checkFields) : 0;
    for (;;) {
        const FormField& field = fields[static_cast<std::size_t>(index)];
        const bool inMarriage = field.area == FormArea::Marriage;
        const FieldExit code = EditField(m, field);
        if (index == occupation && (code == kExitCtrlA || code == kExitCtrlB)) {
            MarkAdopted(m, code == kExitCtrlA);
            continue;
        }
        if (code == kExitDone || code == kExitF5 || code == kExitF9) {
            if (inMarriage) StoreShownMarriage(m);
            return code == kExitDone ? FieldsEnd::Finished
                                     : code == kExitF5 ? FieldsEnd::MessageLines : FieldsEnd::CommandPrompt;
        }
        index = FollowingField(fields, index, code, checkFields);
        // Leaving the marriage's lines writes the marriage back.
        if (inMarriage && fields[static_cast<std::size_t>(index)].area != FormArea::Marriage) StoreShownMarriage(m);
    }
}

// --- Message lines --------------------------------------------------------

void EditShownMessageLines(Modify& m) {
    Page& page = m.st.console.page();
    page.fillRow(kSeparatorRow, 1, kColumns, ' ', FormAttr(m));
    m.st.screen.at(kSeparatorRow, 1, " Message lines for " + RightTrimmed(m.person().record.name), FormAttr(m));
    for (int row = kListRow; row <= kHintRow; ++row) page.fillRow(row, 1, kColumns, ' ', FormAttr(m));
    // Lines given up after a failed save were told about already; the
    // person still keeps the links of those that were written.
    static_cast<void>(EditMessageLines(m.st, m.person().record, MessageLinesMode::Modify));
    StoreShownPerson(m);
    page.put(kModifyPersonRow, 2, m.person().hasMessages() ? "*" : " ", DataAttr(m));
    ShowChildrenOrMessages(m);
}

// --- Rearranging ----------------------------------------------------------

struct Spot {
    int row;
    int col;
};

struct OrderTexts {
    std::string_view instruction;
    std::string_view notShown;
    std::string_view repeated;
};

// The new order typed over the shown numbers; ends with F1 once every entry
// is one of the shown numbers and none is in two places.
std::vector<int> TypeNewOrder(Modify& m, const std::vector<int>& shown, const std::vector<Spot>& spots,
                              const OrderTexts& texts) {
    KinwardState& st = m.st;
    m.line.show(texts.instruction);
    std::vector<int> entries = shown;
    std::vector<std::string> typed;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        typed.push_back(FitField(std::to_string(entries[i]), kNumberWidth));
        st.screen.at(spots[i].row, spots[i].col, typed[i], st.colours().dataText());
    }
    std::size_t i = 0;
    for (;;) {
        const FieldExit code = st.editor.edit(spots[i].row, spots[i].col, typed[i]);
        const int value = LenientNumber(typed[i]);
        if (!AmongShown(value, shown)) {
            st.console.beep();
            m.line.show(texts.notShown);
            continue;
        }
        entries[i] = value;
        if (code == kExitDone) {
            if (!HasRepeat(entries)) return entries;
            st.console.beep();
            m.line.show(texts.repeated);
            continue;
        }
        i = code == kExitPrevious ? (i + count - 1) % count : (i + 1) % count;
    }
}

void RearrangeChildren(Modify& m) {
    if (m.line.askKey("Do you want to rearrange the order of the children in this family?  ", 72) != 'Y') return;
    static constexpr int kOldAt[] = {17, 43, 69};
    static constexpr int kNewAt[] = {23, 49, 75};
    const std::vector<int> shown = m.children();
    ClearLowerRows(m);
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t column = i / 8;
        const int row = kListRow + static_cast<int>(i % 8);
        if (i % 8 == 0) {
            m.st.screen.at(kSeparatorRow, kOldAt[column], "old", FormAttr(m));
            m.st.screen.at(kSeparatorRow, kNewAt[column], "new", FormAttr(m));
        }
        m.st.screen.at(row, kOldAt[column], std::to_string(shown[i]), DataAttr(m));
        spots.push_back({row, kNewAt[column]});
    }
    const std::vector<int> order =
        TypeNewOrder(m, shown, spots,
                     {"Type code numbers in correct order.  You may not add or delete.  F1=done.   ",
                      "You must only use code numbers of the children shown.  F1 when done.",
                      "You have the same code number in two places - please correct it. "});
    FinishLinkChange(m, WriteChildOrder(m.st.files, m.marriage().number, order));
    ShowShownMarriage(m);
}

// Rows 17 on: each marriage's spouse and marriage number, for W and X.
void ListSpouses(Modify& m) {
    ClearLowerRows(m);
    const Spouse role = RoleOf(m.person().record);
    for (std::size_t i = 0; i < m.family.marriages.size(); ++i) {
        const int number = m.family.marriages[i];
        const int spouse = OtherSpouse(m.st.files.readMarriage(number), role).value();
        const int row = kListRow + static_cast<int>(i);
        m.st.screen.at(row, 3, "Spouse " + std::to_string(i + 1), FormAttr(m));
        m.st.screen.at(row, kNameColumn, spouse == 0 ? std::string("Unknown ") : m.st.files.readPerson(spouse).name,
                       DataAttr(m));
        m.st.screen.at(row, 54, "( " + std::to_string(number) + ")", DataAttr(m));
    }
}

void RearrangeSpouses(Modify& m) {
    if (m.line.askKey("Do you want to rearrange the order of the spouses for this person?  ", 72) != 'Y') return;
    ListSpouses(m);
    m.st.screen.at(kSeparatorRow, 56, "old", FormAttr(m));
    m.st.screen.at(kSeparatorRow, 65, "new", FormAttr(m));
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < m.family.marriages.size(); ++i) spots.push_back({kListRow + static_cast<int>(i), 64});
    const std::vector<int> order =
        TypeNewOrder(m, m.family.marriages, spots,
                     {"Type the numbers in the correct order. You may not add or delete. F1 if done",
                      "You must only use marriage numbers of the spouses shown.  ",
                      "You have the same marriage number in two places - please correct it."});
    // The person is stored first, so the record rewritten with the new
    // order holds everything typed and is shown again as it is on disk.
    if (!StoreShownPerson(m)) {
        ShowChildrenOrMessages(m);
        return;
    }
    FinishLinkChange(m, WriteMarriageOrder(m.st.files, m.person().number, order));
    ShowPersonWithFamily(m, m.person().number);
}

// --- Deleting -------------------------------------------------------------

void DeleteChild(Modify& m) {
    if (m.line.askKey("Do you want to delete a child from this family?", 60) != 'Y') return;
    for (;;) {
        const int child = m.line.askNumber("What is the code number of the child to delete? ", 60);
        if (!m.inFile(child)) {
            m.st.console.beep();
            return;
        }
        if (!AmongShown(child, m.children())) {
            Refuse(m, "That is not a code number of a child showing ", 3000);
            continue;
        }
        FinishLinkChange(m, DeleteChildFromFamily(m.st.files, m.marriage().number, child));
        ShowShownMarriage(m);
        return;
    }
}

void DeleteMarriage(Modify& m) {
    if (m.line.askKey("Do you want to delete a marriage record for this person?  ", 65) != 'Y') return;
    ListSpouses(m);
    for (;;) {
        const int marriage = m.line.askNumber("What is the MARRIAGE NUMBER of the marriage to delete? ", 60);
        if (marriage <= 0) {  // as with a child: no number ends the command
            m.st.console.beep();
            ShowChildrenOrMessages(m);
            return;
        }
        if (!AmongShown(marriage, m.family.marriages)) {
            Refuse(m, "That is not a marriage number of a spouse showing    ", 3000);
            continue;
        }
        // Stored first: the person's record is rewritten by the deletion and then read back.
        if (!StoreShownPerson(m)) {
            ShowChildrenOrMessages(m);
            return;
        }
        const MarriageDeletion done = DeleteMarriageFromPerson(m.st.files, m.person().number, marriage);
        if (!done.spouseListed) Refuse(m, "problem - spouse record did not show this marriage", 4000);
        FinishLinkChange(m, done.written);
        ShowPersonWithFamily(m, m.person().number);
        return;
    }
}

// --- The command prompt ---------------------------------------------------

// F and M: to the parent, or the advice to add parents with Add family. The
// advice stands while the next command is read and goes once it is.
void GoToParent(Modify& m, int parent) {
    if (parent == 0) {
        m.st.console.beep();
        m.st.screen.at(kFatherRow, kParentAdviceColumn, "to add parents, use the normal Add routine", DataAttr(m));
        m.parentAdvice = true;
        return;
    }
    MoveTo(m, parent);
}

// A letter command of the command prompt: its key, whether it may run for
// the person shown (when not, the key only beeps), and what it does.
struct LetterCommand {
    char key;
    bool (*allowed)(Modify&);
    void (*run)(Modify&);
};

constexpr LetterCommand kLetterCommands[] = {
    {'D', [](Modify& m) { return m.childCount() >= 1; }, DeleteChild},
    {'R', [](Modify& m) { return m.childCount() >= 2; }, RearrangeChildren},
    {'W', [](Modify& m) { return m.spouseCount() >= 2; }, RearrangeSpouses},
    {'X', [](Modify& m) { return m.spouseCount() >= 1; }, DeleteMarriage},
    {'F', [](Modify&) { return true; }, [](Modify& m) { GoToParent(m, m.family.father); }},
    {'M', [](Modify&) { return true; }, [](Modify& m) { GoToParent(m, m.family.mother); }},
    {'S', [](Modify& m) { return m.spouse() != 0; }, [](Modify& m) { MoveTo(m, m.spouse()); }},
    {'O', [](Modify& m) { return m.family.olderSibling != 0; }, [](Modify& m) { MoveTo(m, m.family.olderSibling); }},
    {'Y', [](Modify& m) { return m.family.youngerSibling != 0; },
     [](Modify& m) { MoveTo(m, m.family.youngerSibling); }},
    {'N', [](Modify& m) { return m.person().number < m.lastPerson(); },
     [](Modify& m) { MoveTo(m, m.person().number + 1); }},
    {'P', [](Modify& m) { return m.person().number > 1; }, [](Modify& m) { MoveTo(m, m.person().number - 1); }},
};

// The letter command of a key, if it is one.
const LetterCommand* LetterCommandOf(char key) {
    for (const LetterCommand& c : kLetterCommands)
        if (c.key == key) return &c;
    return nullptr;
}

// A child key (1 to 0, then the shifted digits for children 11 to 20)
// moves to that child; false when there is no such child.
bool RunChildKey(Modify& m, std::size_t p) {
    if (static_cast<int>(p) >= m.childCount()) return false;
    MoveTo(m, m.children()[p]);
    return true;
}

// Commands on the shown person until F1 (back to the choosing prompt, empty
// result) or F6 (over to Add family).
std::optional<FamilyHandover> CommandLoop(Modify& m) {
    for (;;) {
        ShowCommandPrompt(m);
        std::string answer = " ";
        const FieldExit code = m.st.editor.edit(kRows, kCommandColumn, answer);
        if (m.parentAdvice) {
            ShowRelative(m, kFatherRow, m.family.father);
            m.parentAdvice = false;
        }
        const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
        if (const LetterCommand* command = key == ' ' ? nullptr : LetterCommandOf(key)) {
            if (command->allowed(m))
                command->run(m);
            else
                m.st.console.beep();
            continue;
        }
        if (const auto p = key == ' ' ? std::string_view::npos : kChildKeys.find(key); p != std::string_view::npos) {
            if (!RunChildKey(m, p)) m.st.console.beep();
            continue;
        }
        if (m.childCount() < 7 && code != kExitDone) {
            m.st.console.page().fillRow(kHintRow, 1, kColumns, ' ', FormAttr(m));
            m.st.screen.at(kHintRow, 1, " push PageDown to return to bottom line or press F1 to clear screen.",
                           FormAttr(m));
        }
        switch (code) {
            case kExitEnter:
            case kExitNext:
            case kExitPrevious:
                switch (EditFields(m, code == kExitPrevious)) {
                    case FieldsEnd::Finished:
                        if (StoreShownPerson(m)) return std::nullopt;
                        break;
                    case FieldsEnd::MessageLines:
                        EditShownMessageLines(m);
                        break;
                    case FieldsEnd::CommandPrompt:
                        break;
                }
                break;
            case kExitDone:
                if (StoreShownPerson(m)) return std::nullopt;
                break;
            case kExitF5:
                EditShownMessageLines(m);
                break;
            case kExitF9:
                if (m.spouseCount() > 1) {
                    m.shown = (m.shown + 1) % m.family.marriages.size();
                    ShowShownMarriage(m);
                }
                break;
            case kExitF6: {
                const int spouse = m.spouse();
                if (!m.inFile(spouse)) {
                    m.st.console.beep();
                    break;
                }
                if (!StoreShownPerson(m)) break;
                return FamilyHandover{FamilyHandover::To::Add,
                                      m.person().record.sex == 'M' ? m.person().number : spouse};
            }
            default:
                break;
        }
    }
}

// --- Choosing the person --------------------------------------------------

// What the choosing prompt gave.
struct Choice {
    enum class Kind { Finished, Nobody, Person } kind = Kind::Nobody;
    int number = 0;
};

// The person picked by name: one match at once; with more, each is shown in
// turn until the user takes one.
Choice ChooseByName(Modify& m, std::string_view typed) {
    const std::string key = SearchKey(typed);
    NameMatches matches = FindByName(m.st.index, key, 1);
    for (;;) {
        if (matches.found == 0) {
            m.st.screen.timedMessage(kModifyPersonRow, kNameColumn, "That name not found", DataAttr(m), 3000);
            return {};
        }
        if (matches.found == 1) return {Choice::Kind::Person, matches.firstMatch};
        ShowPersonWithFamily(m, matches.firstMatch);
        for (bool asking = true; asking;) {
            // The question replaces the row under it: an adoption mark or a
            // message line there would otherwise stand in front of it.
            m.st.screen.blankRow(kListRow, FormAttr(m));
            m.st.screen.at(kListRow, 3, "Push F1 if this is the correct person or TAB to continue search. F7=Abort",
                           FormAttr(m));
            std::string answer = " ";
            const FieldExit code = m.st.editor.edit(kListRow, 78, answer);
            if (answer[0] != ' ') continue;
            switch (code) {
                case kExitDone:
                    return {Choice::Kind::Person, matches.firstMatch};
                case kExitNext:
                case kExitEnter:
                case kExitPrevious:
                    matches = FindByName(m.st.index, key, matches.secondMatch);
                    asking = false;
                    break;
                case kExitAbort:
                    return {};
                default:
                    break;
            }
        }
    }
}

// The person typed at the choosing prompt: a number, "#" and a number, "."
// and a name, or a name.
Choice ChoosePerson(Modify& m, std::string_view prompt) {
    m.line.show(prompt);
    std::string typed(kNameLength, ' ');
    m.st.editor.edit(kModifyPersonRow, kNameColumn, typed);
    const std::string text = RightTrimmed(typed);
    if (text.empty()) return {Choice::Kind::Finished};
    if (text[0] == '.') return ChooseByName(m, std::string_view(text).substr(1));
    const std::string_view numberText = text[0] == '#' ? std::string_view(text).substr(1) : std::string_view(text);
    if (text[0] != '#' && LenientNumber(text) <= 0) return ChooseByName(m, text);
    const int number = LenientNumber(numberText.substr(0, 5));
    if (!m.inFile(number)) {
        m.st.screen.timedMessage(kModifyPersonRow, 17, "Invalid number", DataAttr(m), 3000);
        return {};
    }
    return {Choice::Kind::Person, number};
}

}  // namespace

FamilyHandover ModifyPerson(KinwardState& st) {
    st.family.clearFamily();  // the ditto short-cut looks only at this form's places
    DrawFormWithLabels(st, FormLayout::Modify);
    Modify m{st, PromptLine(st.screen, st.editor, st.colours().reversed()), {}, 0};
    std::string_view prompt = kFirstChoosePrompt;
    for (;;) {
        const Choice choice = ChoosePerson(m, prompt);
        if (choice.kind == Choice::Kind::Finished) return {};
        prompt = kNextChoosePrompt;
        if (choice.kind == Choice::Kind::Person) {
            ShowPersonWithFamily(m, choice.number);
            if (std::optional<FamilyHandover> handover = CommandLoop(m)) return *handover;
            prompt = kFirstChoosePrompt;
        }
        st.family.clearFamily();
        DrawForm(m);  // F1 clears the screen; a refused choice leaves a clean form
    }
}

}  // namespace kw
