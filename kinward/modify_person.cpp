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
constexpr std::string_view kLetterCommands = "DRWXFMSOYNP";
constexpr int kCommandColumn = 78;
constexpr int kAgeRow = 8;
constexpr int kAgeColumn = 70;
constexpr int kFatherRow = 10;
constexpr int kMotherRow = 11;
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
    FamilyContext family;
    std::size_t shown = 0;  // index in family.marriages of the marriage shown (k - 1)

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

std::uint8_t formColour(Modify& m) { return m.st.colours().formText(); }
std::uint8_t dataColour(Modify& m) { return m.st.colours().dataText(); }

void showPrompt(KinwardState& st, std::string_view text) {
    st.screen.blankRow(kRows, st.colours().reversed());
    st.screen.at(kRows, 1, text, st.colours().reversed());
}

// A one-character answer typed on the prompt line after a question; in capitals.
char askKey(KinwardState& st, std::string_view question, int column) {
    showPrompt(st, question);
    std::string answer = " ";
    st.editor.edit(kRows, column, answer);
    return static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
}

int askNumber(KinwardState& st, std::string_view question, int column) {
    showPrompt(st, question);
    std::string answer(kNumberWidth, ' ');
    st.editor.edit(kRows, column, answer);
    return LenientNumber(answer);
}

// A refusal on the prompt line: the bell and the text for ms milliseconds.
void refuse(KinwardState& st, std::string_view text, int ms) {
    showPrompt(st, "");
    st.screen.timedMessage(kRows, 1, text, st.colours().reversed(), ms);
}

void drawForm(Modify& m) {
    m.st.display.drawImage(ImageId::Modify);
    PatchLabels(m.st.options, m.st.console.page(), FormLayout::Modify, formColour(m));
}

// A relative's name row: the name and "(" number ")", or "Unknown".
void showRelative(Modify& m, int row, int number) {
    Page& page = m.st.console.page();
    page.fillRow(row, kNameColumn, kColumns - kNameColumn + 1, ' ', dataColour(m));
    if (number == 0) {
        page.put(row, kNameColumn, "Unknown", dataColour(m));
        return;
    }
    page.put(row, kNameColumn, m.st.files.readPerson(number).name, dataColour(m));
    page.put(row, kCodeColumn, CodeInParentheses(number), dataColour(m));
}

void showAgeOrAdopted(Modify& m) {
    Page& page = m.st.console.page();
    const PersonRecord& p = m.person().record;
    page.fillRow(kAgeRow, kAgeColumn, kColumns - kAgeColumn + 1, ' ', dataColour(m));
    if (p.adopted == 'A') {
        page.put(kAgeRow, kAgeColumn, "Adopted ", dataColour(m));
        return;
    }
    const std::optional<int> age = AgeOnForm(p.events[PersonRecord::Born].date, p.events[PersonRecord::Died].date,
                                             m.st.host.today(), m.st.options.dateFormat());
    // A number is printed with a blank where a minus sign would stand.
    if (age) page.put(kAgeRow, kAgeColumn, "Age:" + std::string(*age < 0 ? "" : " ") + std::to_string(*age), dataColour(m));
}

void showSpouseRow(Modify& m) {
    const int n = m.spouseCount();
    if (n == 0) {
        m.st.console.page().fillRow(kSpouseRow, kNameColumn, kColumns - kNameColumn + 1, ' ', dataColour(m));
        return;
    }
    showRelative(m, kSpouseRow, m.spouse());
    if (n > 1) {
        const std::string word = m.person().record.sex == 'M' ? "wives" : "husbands";
        m.st.screen.at(kSpouseRow, kCounterColumn,
                       " # " + std::to_string(m.shown + 1) + " of " + std::to_string(n) + " " + word, dataColour(m));
    }
}

void clearLowerRows(Modify& m) {
    Page& page = m.st.console.page();
    page.fillRow(kSeparatorRow, 1, kColumns, ' ', formColour(m));
    page.fillRow(kSeparatorRow, 2, 78, kHorizontalLine, formColour(m));
    for (int row = kListRow; row <= kHintRow; ++row) page.fillRow(row, 1, kColumns, ' ', formColour(m));
}

// Rows 17 to 24: the children of the shown marriage, or the person's
// message lines when it has none.
void showChildrenOrMessages(Modify& m) {
    clearLowerRows(m);
    Page& page = m.st.console.page();
    const std::vector<int> numbers = m.children();
    if (numbers.empty()) {
        const auto& slots = m.person().record.messages;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].none())
                page.put(kListRow + static_cast<int>(i), 2, m.st.files.readMessage(slots[i].value()).text,
                         dataColour(m));
        return;
    }
    std::vector<ListedChild> listed;
    for (int n : numbers) {
        const PersonRecord child = m.st.files.readPerson(n);
        listed.push_back({n, child.name, AdoptedInto(child, m.marriage().number)});
    }
    for (const ListText& t : ChildrenList(listed))
        page.put(t.row, t.col, t.text, t.label ? formColour(m) : dataColour(m));
}

// Marriage k: its spouse row, its two event lines, its children.
void showMarriage(Modify& m) {
    m.marriage() = m.family.marriages.empty() ? MarriageWork{}
                                               : LoadMarriage(m.st.files, m.family.marriages[m.shown]);
    showSpouseRow(m);
    ShowMarriage(m.st, m.marriage(), kModifyMarriageRow);
    showChildrenOrMessages(m);
}

// Reads the person into the work fields and shows him with his family. A
// marriage that does not name him back ends the program before anything
// more is written.
void showPerson(Modify& m, int number) {
    drawForm(m);
    m.person() = LoadPerson(m.st.files, number);
    m.family = ReadFamilyContext(m.st.files, number, m.person().record);
    if (m.family.damaged) m.st.invalidDataStop();
    ShowPerson(m.st, m.person(), kModifyPersonRow);
    showAgeOrAdopted(m);
    showRelative(m, kFatherRow, m.family.father);
    showRelative(m, kMotherRow, m.family.mother);
    m.shown = 0;
    showMarriage(m);
}

void showCommandPrompt(Modify& m) {
    const int n = m.spouseCount();
    std::string text(kUpOrDown);
    if (n > 1)
        text += " to modify person, F9 for next spouse, F6 goto Add, F1 if finished.";
    else if (n == 0)
        text += " to modify person, or F M S # O Y R W D X, or F1 if done.";
    else
        text += " to modify person, or F M S # O Y R W D X, F6 goto Add, or F1 if done.  ";
    showPrompt(m.st, text);
    if (m.childCount() >= 7) return;
    const std::string_view keysLine =
        m.childCount() == 0 ? " F=goto Father   M=goto Mother   S=goto Spouse   X=delete spouse   W=rearrange"
                            : " R=Rearrange children   W=rearrange spouses   D=Delete child   X=delete Spouse";
    m.st.console.page().fillRow(kHintRow, 1, kColumns, ' ', formColour(m));
    m.st.screen.at(kHintRow, 1, keysLine, formColour(m));
}

// The person store operation; a failure is shown and the person stays.
bool storePerson(Modify& m) {
    const FileResult result = StorePerson(m.st, m.person());
    if (!result.ok()) refuse(m.st, result.problem(), 3000);
    return result.ok();
}

bool storeMarriage(Modify& m) {
    const FileResult result = StoreMarriage(m.st, m.marriage());
    if (!result.ok()) refuse(m.st, result.problem(), 3000);
    return result.ok();
}

// Link changes are on disk before anything else is shown.
void finishLinkChange(Modify& m, const Status& written) {
    if (!m.st.files.flush() || !written) refuse(m.st, "cannot write the data files", 3000);
}

// Every move stores the person first; a person that could not be stored is
// not left. A link of damaged files may name a person past the end of the
// file: that blank record is not shown, or storing it would write a record
// the counters know nothing of.
void moveTo(Modify& m, int number) {
    if (!m.inFile(number)) {
        m.st.console.beep();
        return;
    }
    if (storePerson(m)) showPerson(m, number);
}

// --- Editing the fields ---------------------------------------------------

// The form's field rules, and two of this form's own for the sex: it may
// not be left blank, and a married person keeps the side of the marriages
// that name him (husband for "M"), or every marriage would stop naming him
// back and read as damaged files.
int editField(Modify& m, const FormField& field) {
    for (;;) {
        const PersonRecord before = m.person().record;
        const int code = EditFormField(m.st, field);
        if (field.kind != FieldKind::Sex) return code;
        const PersonRecord& now = m.person().record;
        if (now.sex != ' ' && (m.family.marriages.empty() || RoleOf(now) == RoleOf(before))) return code;
        m.st.console.beep();
        m.person().record.sex = before.sex;
        m.st.console.page().put(field.row, field.col, std::string(1, before.sex), dataColour(m));
    }
}

void markAdopted(Modify& m, bool adopted) {
    m.person().record.adopted = adopted ? 'A' : ' ';
    m.st.console.page().put(kAgeRow, kAgeColumn, adopted ? "Adopted " : std::string(8, ' '), dataColour(m));
}

// The field after index, going round from the last field to the first and back.
int followingField(const std::vector<FormField>& fields, int index, int exitCode, bool checkFields) {
    const int size = static_cast<int>(fields.size());
    const int next = NextField(fields, index, exitCode, checkFields);
    if (next < 0) return NextField(fields, size, kExitPrevious, checkFields);
    if (next >= size) return NextField(fields, -1, kExitNext, checkFields);
    return next;
}

FieldsEnd editFields(Modify& m, bool fromLast) {
    showPrompt(m.st, std::string(kUpOrDown) + " to change fields, F5 for message lines, F1 if finished with this person");
    std::vector<FormField> fields = PersonFields(FormArea::Husband, kModifyPersonRow, true);
    const int occupation = static_cast<int>(fields.size()) - 1;
    if (m.spouseCount() > 0)
        for (const FormField& f : MarriageFields(kModifyMarriageRow)) fields.push_back(f);
    const bool checkFields = m.st.options.checkField() == 1;
    int index = fromLast ? followingField(fields, 0, kExitPrevious, checkFields) : 0;
    for (;;) {
        const FormField& field = fields[static_cast<std::size_t>(index)];
        const bool inMarriage = field.area == FormArea::Marriage;
        const int code = editField(m, field);
        if (index == occupation && (code == kExitCtrlA || code == kExitCtrlB)) {
            markAdopted(m, code == kExitCtrlA);
            continue;
        }
        if (code == kExitDone || code == kExitF5 || code == kExitF9) {
            if (inMarriage) storeMarriage(m);
            return code == kExitDone ? FieldsEnd::Finished
                                     : code == kExitF5 ? FieldsEnd::MessageLines : FieldsEnd::CommandPrompt;
        }
        index = followingField(fields, index, code, checkFields);
        // Leaving the marriage's lines writes the marriage back.
        if (inMarriage && fields[static_cast<std::size_t>(index)].area != FormArea::Marriage) storeMarriage(m);
    }
}

// --- Message lines --------------------------------------------------------

void messageLines(Modify& m) {
    Page& page = m.st.console.page();
    page.fillRow(kSeparatorRow, 1, kColumns, ' ', formColour(m));
    m.st.screen.at(kSeparatorRow, 1, " Message lines for " + RightTrimmed(m.person().record.name), formColour(m));
    for (int row = kListRow; row <= kHintRow; ++row) page.fillRow(row, 1, kColumns, ' ', formColour(m));
    const FileResult lines = EditMessageLines(m.st, m.person().record, MessageLinesMode::Modify);
    if (!lines.ok()) refuse(m.st, lines.problem(), 3000);
    storePerson(m);
    page.put(kModifyPersonRow, 2, m.person().hasMessages() ? "*" : " ", dataColour(m));
    showChildrenOrMessages(m);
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
std::vector<int> typeNewOrder(KinwardState& st, const std::vector<int>& shown, const std::vector<Spot>& spots,
                              const OrderTexts& texts) {
    showPrompt(st, texts.instruction);
    std::vector<int> entries = shown;
    std::vector<std::string> typed;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        typed.push_back(FitField(std::to_string(entries[i]), kNumberWidth));
        st.screen.at(spots[i].row, spots[i].col, typed[i], st.colours().dataText());
    }
    std::size_t i = 0;
    for (;;) {
        const int code = st.editor.edit(spots[i].row, spots[i].col, typed[i]);
        const int value = LenientNumber(typed[i]);
        if (!AmongShown(value, shown)) {
            st.console.beep();
            showPrompt(st, texts.notShown);
            continue;
        }
        entries[i] = value;
        if (code == kExitDone) {
            if (!HasRepeat(entries)) return entries;
            st.console.beep();
            showPrompt(st, texts.repeated);
            continue;
        }
        i = code == kExitPrevious ? (i + count - 1) % count : (i + 1) % count;
    }
}

void rearrangeChildren(Modify& m) {
    if (askKey(m.st, "Do you want to rearrange the order of the children in this family?  ", 72) != 'Y') return;
    static constexpr int kOldAt[] = {17, 43, 69};
    static constexpr int kNewAt[] = {23, 49, 75};
    const std::vector<int> shown = m.children();
    clearLowerRows(m);
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t column = i / 8;
        const int row = kListRow + static_cast<int>(i % 8);
        if (i % 8 == 0) {
            m.st.screen.at(kSeparatorRow, kOldAt[column], "old", formColour(m));
            m.st.screen.at(kSeparatorRow, kNewAt[column], "new", formColour(m));
        }
        m.st.screen.at(row, kOldAt[column], std::to_string(shown[i]), dataColour(m));
        spots.push_back({row, kNewAt[column]});
    }
    const std::vector<int> order =
        typeNewOrder(m.st, shown, spots,
                     {"Type code numbers in correct order.  You may not add or delete.  F1=done.   ",
                      "You must only use code numbers of the children shown.  F1 when done.",
                      "You have the same code number in two places - please correct it. "});
    finishLinkChange(m, WriteChildOrder(m.st.files, m.marriage().number, order));
    showMarriage(m);
}

// Rows 17 on: each marriage's spouse and marriage number, for W and X.
void listSpouses(Modify& m) {
    clearLowerRows(m);
    const Spouse role = RoleOf(m.person().record);
    for (std::size_t i = 0; i < m.family.marriages.size(); ++i) {
        const int number = m.family.marriages[i];
        const int spouse = OtherSpouse(m.st.files.readMarriage(number), role).value();
        const int row = kListRow + static_cast<int>(i);
        m.st.screen.at(row, 3, "Spouse " + std::to_string(i + 1), formColour(m));
        m.st.screen.at(row, kNameColumn, spouse == 0 ? std::string("Unknown ") : m.st.files.readPerson(spouse).name,
                       dataColour(m));
        m.st.screen.at(row, 54, "( " + std::to_string(number) + ")", dataColour(m));
    }
}

void rearrangeSpouses(Modify& m) {
    if (askKey(m.st, "Do you want to rearrange the order of the spouses for this person?  ", 72) != 'Y') return;
    listSpouses(m);
    m.st.screen.at(kSeparatorRow, 56, "old", formColour(m));
    m.st.screen.at(kSeparatorRow, 65, "new", formColour(m));
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < m.family.marriages.size(); ++i) spots.push_back({kListRow + static_cast<int>(i), 64});
    const std::vector<int> order =
        typeNewOrder(m.st, m.family.marriages, spots,
                     {"Type the numbers in the correct order. You may not add or delete. F1 if done",
                      "You must only use marriage numbers of the spouses shown.  ",
                      "You have the same marriage number in two places - please correct it."});
    // The person is stored first, so the record rewritten with the new
    // order holds everything typed and is shown again as it is on disk.
    if (!storePerson(m)) {
        showChildrenOrMessages(m);
        return;
    }
    finishLinkChange(m, WriteMarriageOrder(m.st.files, m.person().number, order));
    showPerson(m, m.person().number);
}

// --- Deleting -------------------------------------------------------------

void deleteChild(Modify& m) {
    if (askKey(m.st, "Do you want to delete a child from this family?", 60) != 'Y') return;
    for (;;) {
        const int child = askNumber(m.st, "What is the code number of the child to delete? ", 60);
        if (!m.inFile(child)) {
            m.st.console.beep();
            return;
        }
        if (!AmongShown(child, m.children())) {
            refuse(m.st, "That is not a code number of a child showing ", 3000);
            continue;
        }
        finishLinkChange(m, DeleteChildFromFamily(m.st.files, m.marriage().number, child));
        showMarriage(m);
        return;
    }
}

void deleteMarriage(Modify& m) {
    if (askKey(m.st, "Do you want to delete a marriage record for this person?  ", 65) != 'Y') return;
    listSpouses(m);
    for (;;) {
        const int marriage = askNumber(m.st, "What is the MARRIAGE NUMBER of the marriage to delete? ", 60);
        if (marriage <= 0) {  // as with a child: no number ends the command
            m.st.console.beep();
            showChildrenOrMessages(m);
            return;
        }
        if (!AmongShown(marriage, m.family.marriages)) {
            refuse(m.st, "That is not a marriage number of a spouse showing    ", 3000);
            continue;
        }
        // Stored first: the person's record is rewritten by the deletion and then read back.
        if (!storePerson(m)) {
            showChildrenOrMessages(m);
            return;
        }
        const MarriageDeletion done = DeleteMarriageFromPerson(m.st.files, m.person().number, marriage);
        if (!done.spouseListed) refuse(m.st, "problem - spouse record did not show this marriage", 4000);
        finishLinkChange(m, done.written);
        showPerson(m, m.person().number);
        return;
    }
}

// --- The command prompt ---------------------------------------------------

// A letter command or child key whose condition holds; false when it does not.
bool runLetterCommand(Modify& m, char key) {
    const int c = m.childCount();
    const int n = m.spouseCount();
    const int number = m.person().number;
    if (const auto p = kChildKeys.find(key); p != std::string_view::npos) {
        if (static_cast<int>(p) >= c) return false;
        moveTo(m, m.children()[p]);
        return true;
    }
    switch (key) {
        case 'D': if (c < 1) return false; deleteChild(m); return true;
        case 'R': if (c < 2) return false; rearrangeChildren(m); return true;
        case 'W': if (n < 2) return false; rearrangeSpouses(m); return true;
        case 'X': if (n < 1) return false; deleteMarriage(m); return true;
        case 'F':
        case 'M': {
            const int parent = key == 'F' ? m.family.father : m.family.mother;
            if (parent == 0) {
                m.st.screen.timedMessage(kFatherRow, 30, "to add parents, use the normal Add routine",
                                         dataColour(m), 3000);
                return true;
            }
            moveTo(m, parent);
            return true;
        }
        case 'S': if (m.spouse() == 0) return false; moveTo(m, m.spouse()); return true;
        case 'O': if (m.family.olderSibling == 0) return false; moveTo(m, m.family.olderSibling); return true;
        case 'Y': if (m.family.youngerSibling == 0) return false; moveTo(m, m.family.youngerSibling); return true;
        case 'N': if (number >= m.lastPerson()) return false; moveTo(m, number + 1); return true;
        case 'P': if (number <= 1) return false; moveTo(m, number - 1); return true;
        default: return false;
    }
}

// Commands on the shown person until F1 (back to the choosing prompt, empty
// result) or F6 (over to Add family).
std::optional<FamilyHandover> commandLoop(Modify& m) {
    for (;;) {
        showCommandPrompt(m);
        std::string answer = " ";
        const int code = m.st.editor.edit(kRows, kCommandColumn, answer);
        const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
        if (key != ' ' && (kLetterCommands.find(key) != std::string_view::npos ||
                           kChildKeys.find(key) != std::string_view::npos)) {
            if (!runLetterCommand(m, key)) m.st.console.beep();
            continue;
        }
        if (m.childCount() < 7 && code != kExitDone) {
            m.st.console.page().fillRow(kHintRow, 1, kColumns, ' ', formColour(m));
            m.st.screen.at(kHintRow, 1, " push PageDown to return to bottom line or press F1 to clear screen.",
                           formColour(m));
        }
        switch (code) {
            case kExitEnter:
            case kExitNext:
            case kExitPrevious:
                switch (editFields(m, code == kExitPrevious)) {
                    case FieldsEnd::Finished:
                        if (storePerson(m)) return std::nullopt;
                        break;
                    case FieldsEnd::MessageLines:
                        messageLines(m);
                        break;
                    case FieldsEnd::CommandPrompt:
                        break;
                }
                break;
            case kExitDone:
                if (storePerson(m)) return std::nullopt;
                break;
            case kExitF5:
                messageLines(m);
                break;
            case kExitF9:
                if (m.spouseCount() > 1) {
                    m.shown = (m.shown + 1) % m.family.marriages.size();
                    showMarriage(m);
                }
                break;
            case kExitF6: {
                const int spouse = m.spouse();
                if (!m.inFile(spouse)) {
                    m.st.console.beep();
                    break;
                }
                if (!storePerson(m)) break;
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
Choice chooseByName(Modify& m, std::string_view typed) {
    const std::string key = SearchKey(typed);
    NameMatches matches = FindByName(m.st.index, key, 1);
    for (;;) {
        if (matches.found == 0) {
            m.st.screen.timedMessage(kModifyPersonRow, kNameColumn, "That name not found", dataColour(m), 3000);
            return {};
        }
        if (matches.found == 1) return {Choice::Kind::Person, matches.firstMatch};
        showPerson(m, matches.firstMatch);
        for (bool asking = true; asking;) {
            // The question replaces the row under it: an adoption mark or a
            // message line there would otherwise stand in front of it.
            m.st.screen.blankRow(kListRow, formColour(m));
            m.st.screen.at(kListRow, 3, "Push F1 if this is the correct person or TAB to continue search. F7=Abort",
                           formColour(m));
            std::string answer = " ";
            const int code = m.st.editor.edit(kListRow, 78, answer);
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
Choice choosePerson(Modify& m, std::string_view prompt) {
    showPrompt(m.st, prompt);
    std::string typed(kNameLength, ' ');
    m.st.editor.edit(kModifyPersonRow, kNameColumn, typed);
    const std::string text = RightTrimmed(typed);
    if (text.empty()) return {Choice::Kind::Finished};
    if (text[0] == '.') return chooseByName(m, std::string_view(text).substr(1));
    const std::string_view numberText = text[0] == '#' ? std::string_view(text).substr(1) : std::string_view(text);
    if (text[0] != '#' && LenientNumber(text) <= 0) return chooseByName(m, text);
    const int number = LenientNumber(numberText.substr(0, 5));
    if (!m.inFile(number)) {
        m.st.screen.timedMessage(kModifyPersonRow, 17, "Invalid number", dataColour(m), 3000);
        return {};
    }
    return {Choice::Kind::Person, number};
}

}  // namespace

FamilyHandover ModifyPerson(KinwardState& st) {
    st.family.clearFamily();  // the ditto short-cut looks only at this form's places
    DrawFormWithLabels(st, FormLayout::Modify);
    Modify m{st, {}, 0};
    std::string_view prompt = kFirstChoosePrompt;
    for (;;) {
        const Choice choice = choosePerson(m, prompt);
        if (choice.kind == Choice::Kind::Finished) return {};
        prompt = kNextChoosePrompt;
        if (choice.kind == Choice::Kind::Person) {
            showPerson(m, choice.number);
            if (std::optional<FamilyHandover> handover = commandLoop(m)) return *handover;
            prompt = kFirstChoosePrompt;
        }
        st.family.clearFamily();
        drawForm(m);  // F1 clears the screen; a refused choice leaves a clean form
    }
}

}  // namespace kw
