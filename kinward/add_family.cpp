#include "kinward/add_family.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/program/person_selection.h"
#include "common/console/display.h"
#include "common/console/prompt_line.h"
#include "common/database/family_links.h"
#include "kinward/family_form.h"
#include "kinward/message_lines.h"

namespace kw {

namespace {

// The name fields' prompt, finished by what leaves the field.
constexpr std::string_view kNamePrompt = " Type existing name + F8, or number, or new name,";
constexpr std::string_view kFieldsPrompt =
    "\x18 or \x19 to change fields, F5 for message lines, F1 if finished with this person";
constexpr std::string_view kKidsPrompt = "Type name or #, or F9 to see kids, F6 to goto Modify, or Enter if no more kids";
constexpr int kMaxChildren = static_cast<int>(MarriageRecord::kChildSlots);
constexpr int kMaxMarriages = static_cast<int>(PersonRecord::kSpouseSlots);
// Rows and columns of the form beyond the field table's.
constexpr int kBarRow = 17;                      // the bar between the couple and the child
constexpr int kHusbandCountRow = kHusbandRow + 6;  // "n marriages" on his Ref row
constexpr int kWifeCountRow = kWifeRow + 6;        // and on hers
constexpr int kFoundMarriageRow = 20;            // "Found a marriage for this couple ..."
constexpr int kLowerFirstRow = 18;               // the child area, message lines and children list
constexpr int kLowerLastRow = 24;
constexpr int kPreviousChildRow = 24;            // " Previous child was: "
constexpr int kAdoptedColumn = 70;               // "Adopted" on that row
constexpr int kBarNameColumn = 50;               // the person's name on the bar over his message lines
constexpr int kLimitAnswerColumn = 72;           // the answer after the 24-children limit
// Places in the field tables: a spouse's name then his Born date; the
// child's name, sex, then his Born date.
constexpr int kSpouseBornField = 1;
constexpr int kChildSexField = 1;
constexpr int kChildBornField = 2;
// Row 8 of the Add family image (the husband's Ref and Occupation) gives the child's.
constexpr int kRefImageRow = 8;
constexpr int kChildBarColumn = 34;
constexpr int kCountColumn = 68;

// Where the form goes next.
enum class Step {
    HusbandName,
    HusbandFields,
    HusbandMarriages,
    WifeName,
    WifeFields,
    SharedMarriage,
    MarriageFields,
    Children,
    ChildName,
    ChildSex,
    ChildFields,
    NextFamily,
    Menu,
    Modify,
};

// How the user left a person's fields (Dropped: a save failed and the user
// gave the family up).
enum class Leave { Back, Forward, Done, Dropped };

int MarriageCount(const PersonRecord& person) {
    return static_cast<int>(std::count_if(person.spouses.begin(), person.spouses.end(),
                                          [](const RecordRef& r) { return !r.none(); }));
}

bool HoldsLink(const std::array<RecordRef, PersonRecord::kSpouseSlots>& slots, int n) {
    return std::find(slots.begin(), slots.end(), RecordRef::to(n)) != slots.end();
}

std::string CountText(int count) { return std::to_string(count) + (count == 1 ? " marriage" : " marriages"); }

// One family on the form, from the empty form to F1 (or F7, or leaving).
class FamilyEntry {
public:
    explicit FamilyEntry(KinwardState& st)
        : st_(st), form_(st.family), line_(st.screen, st.editor, st.colours().formText()),
          checks_(st.options.checkField()),
          husbandFields_(PersonFields(FormArea::Husband, kHusbandRow, false)),
          wifeFields_(PersonFields(FormArea::Wife, kWifeRow, false)),
          childFields_(PersonFields(FormArea::Child, kChildRow, true)),
          marriageFields_(MarriageFields(kAddMarriageRow)) {}

    Step run(int handedHusband);

private:
    // The steps of a family, in the order the form takes them.
    void startFamily();
    Step husbandName();
    Step takeHusband(int n);
    Step husbandFields();
    Step husbandMarriages();
    Step wifeName();
    Step wifeFields();
    Step findSharedMarriage();
    Step marriageFields();
    Step saveMarriage();
    Step children();
    Step childName();
    Step childSex();
    Step childFields();
    Step saveChild();
    Step endOfChildren();

    Leave editPerson(FormArea area, const std::vector<FormField>& fields, int lowest);
    bool messageLines(FormArea area);
    bool childRefused(int n);
    void showOffer(FormArea area, int nameRow, int n);
    void showChosen(FormArea area, int nameRow);
    void clearSpouse(FormArea area);
    void drawChildArea(int ordinal);
    void drawChildRows(int fromImageRow, int toImageRow);
    void showAdopted();
    void listChildren();

    bool saved(const std::function<FileResult()>& attempt);
    FileResult writeMarriageAndLinks();
    FileResult linkChild(int child, std::size_t slot);

    KinwardState& st_;
    FamilyForm& form_;
    PromptLine line_;  // row 25 in the form colour
    const bool checks_;
    const std::vector<FormField> husbandFields_;
    const std::vector<FormField> wifeFields_;
    const std::vector<FormField> childFields_;
    const std::vector<FormField> marriageFields_;

    int resumeAt_ = kSpouseBornField;  // the field a fields step starts at
    // The number of a marriage written by a save that failed later on: a
    // second attempt writes it again there.
    int pendingMarriage_ = 0;
    bool wifeChosen_ = false;
    bool written_ = false;  // something of this family is on disk already
    int ordinal_ = 1;  // the child being entered
    std::string childText_ = std::string(40, ' ');
    // The child's name field, one per child: the match tone sounds once per
    // child even when the user comes back to the name.
    std::optional<PersonField> childField_;
    bool childInFamily_ = false;
    bool childExisting_ = false;  // the child on the form was loaded from the file
    std::string previousChild_;
};

// ---- the bottom line and messages ----

// A save until it goes through, or until the user gives the family up after
// a failure (the reason waits for F1 or F7; the form keeps what was typed).
bool FamilyEntry::saved(const std::function<FileResult()>& attempt) {
    for (;;) {
        const FileResult result = attempt();
        if (result.ok()) {
            written_ = true;
            return true;
        }
        if (!TryAgainAfter(st_, result.status.reason())) return false;
    }
}

// ---- showing persons ----

void FamilyEntry::showOffer(FormArea area, int nameRow, int n) {
    form_.person(area) = LoadPerson(st_.files, n);
    showChosen(area, nameRow);
}

void FamilyEntry::showChosen(FormArea area, int nameRow) {
    const PersonWork& p = form_.person(area);
    if (area == FormArea::Child) drawChildRows(kRefImageRow, kRefImageRow);  // over the previous child's name
    ShowPerson(st_, p, nameRow);
    ShowPersonNumber(st_, nameRow, p.number);
    if (area == FormArea::Child) showAdopted();
}

// A spouse's area emptied for another name; the sex the field stands for stays shown.
void FamilyEntry::clearSpouse(FormArea area) {
    const bool husband = area == FormArea::Husband;
    const int nameRow = husband ? kHusbandRow : kWifeRow;
    PersonWork& p = form_.person(area);
    p = {};
    p.record.sex = husband ? 'M' : 'F';
    ShowPerson(st_, p, nameRow);
    ShowPersonNumber(st_, nameRow, 0);
}

// ---- step 1 and the husband ----

void FamilyEntry::startFamily() {
    form_.clearFamily();
    DrawFormWithLabels(st_, FormLayout::AddFamily);
    const std::uint8_t data = st_.colours().dataText();
    st_.screen.at(kHusbandRow, kSexColumn, "M", data);
    st_.screen.at(kWifeRow, kSexColumn, "F", data);
}

Step FamilyEntry::run(int handedHusband) {
    startFamily();
    Step step = handedHusband > 0 && handedHusband < st_.next.person ? takeHusband(handedHusband) : Step::HusbandName;
    for (;;) {
        switch (step) {
            case Step::HusbandName: step = husbandName(); break;
            case Step::HusbandFields: step = husbandFields(); break;
            case Step::HusbandMarriages: step = husbandMarriages(); break;
            case Step::WifeName: step = wifeName(); break;
            case Step::WifeFields: step = wifeFields(); break;
            case Step::SharedMarriage: step = findSharedMarriage(); break;
            case Step::MarriageFields: step = marriageFields(); break;
            case Step::Children: step = children(); break;
            case Step::ChildName: step = childName(); break;
            case Step::ChildSex: step = childSex(); break;
            case Step::ChildFields: step = childFields(); break;
            case Step::NextFamily:
            case Step::Menu:
            case Step::Modify:
                return step;
        }
    }
}

Step FamilyEntry::husbandName() {
    line_.show(std::string(kNamePrompt) + " or just Enter if finished.");
    PersonField field(st_, NameFieldRole::Husband, kHusbandRow,
                      [this](int n) { showOffer(FormArea::Husband, kHusbandRow, n); });
    std::string text(40, ' ');
    for (;;) {
        const FieldExit code = st_.editor.edit(kHusbandRow, kNameColumn, text);
        const PersonChoice choice = field.resolve(text, code);
        switch (choice.kind) {
            case PersonChoice::Kind::Blank:
                return Step::Menu;
            case PersonChoice::Kind::Abandon:
                return Step::NextFamily;
            case PersonChoice::Kind::Existing:
                return takeHusband(choice.number);
            case PersonChoice::Kind::EditAgain:
                clearSpouse(FormArea::Husband);
                line_.show(std::string(kNamePrompt) + " or ESC & Enter if finished.  ");
                continue;
            case PersonChoice::Kind::New:
                break;
        }
        form_.husband = {};
        form_.husband.record.name = FitField(text, PersonRecord::kNameWidth);
        form_.husband.record.sex = 'M';
        ShowPerson(st_, form_.husband, kHusbandRow);
        ShowPersonNumber(st_, kHusbandRow, st_.next.person);
        if (st_.next.person > kMaxPersons) {
            line_.refuse("TOO MANY NAMES", 2000);
            return Step::Menu;
        }
        resumeAt_ = kSpouseBornField;
        return Step::HusbandFields;
    }
}

Step FamilyEntry::takeHusband(int n) {
    showOffer(FormArea::Husband, kHusbandRow, n);
    const int count = MarriageCount(form_.husband.record);
    if (count == 0) return Step::WifeName;
    st_.screen.at(kHusbandCountRow, kCountColumn, CountText(count), st_.colours().dataText());
    return Step::HusbandMarriages;
}

Step FamilyEntry::husbandFields() {
    switch (editPerson(FormArea::Husband, husbandFields_, 0)) {
        case Leave::Dropped:
            return Step::NextFamily;
        case Leave::Back:
            resumeAt_ = 0;
            return Step::HusbandFields;
        case Leave::Forward:
        case Leave::Done:
            break;
    }
    if (form_.marriage.number != 0)
        return saved([&] { return StorePerson(st_, form_.husband); }) ? Step::Children : Step::NextFamily;
    resumeAt_ = 0;
    return wifeChosen_ ? Step::WifeFields : Step::WifeName;
}

// Step 3: the husband's marriages, one at a time.
Step FamilyEntry::husbandMarriages() {
    std::vector<int> marriages;
    for (const RecordRef& slot : form_.husband.record.spouses)
        if (!slot.none()) marriages.push_back(slot.value());
    const auto count = marriages.size();
    for (std::size_t k = 0;; k = (k + 1) % count) {
        MarriageWork marriage = LoadMarriage(st_.files, marriages[k]);
        if (!MarriageNamesSpouse(marriage.record, Spouse::Husband, form_.husband.number)) st_.invalidDataStop();
        form_.wife = LoadPerson(st_.files, marriage.record.wife.value());
        showChosen(FormArea::Wife, kWifeRow);
        st_.screen.at(kWifeCountRow, kCountColumn, CountText(MarriageCount(form_.wife.record)), st_.colours().dataText());
        form_.marriage = marriage;
        ShowMarriage(st_, form_.marriage, kAddMarriageRow);

        std::string_view question =
            count == 1       ? " Push F1 to keep this wife,  ENTER to add a new wife. F7 to abort.  "
            : k + 1 < count  ? " Push F1 to keep this wife, TAB to see next,  ENTER to add new wife. F7=abort"
                             : " F1 to keep this wife, TAB to see FIRST wife, ENTER to add new wife. F7=abort";
        PromptLine bar(st_.screen, st_.editor, st_.colours().reversed(), kBarRow);
        for (;;) {
            bar.show(question);
            const FieldExit code = bar.answer(std::min(static_cast<int>(question.size()) + 2, kColumns));
            bar.clear();
            if (code == kExitDone) {
                wifeChosen_ = true;
                return Step::Children;
            }
            if (code == kExitAbort) return Step::NextFamily;
            if (code == kExitNext || code == kExitPrevious) break;
            if (code != kExitEnter) continue;
            // A new wife for him.
            clearSpouse(FormArea::Wife);
            form_.marriage = {};
            st_.screen.at(kWifeCountRow, kCountColumn, std::string(12, ' '), st_.colours().formText());
            ClearMarriageArea(st_, kAddMarriageRow);
            if (MarriageCount(form_.husband.record) >= kMaxMarriages) {
                line_.refuse("This person already has the maximum of 8 wives.", 5000);
                return Step::NextFamily;
            }
            return Step::WifeName;
        }
    }
}

// ---- the wife ----

Step FamilyEntry::wifeName() {
    // Her first prompt ends the choices with a full stop: there is nothing to finish yet.
    line_.show(std::string(kNamePrompt.substr(0, kNamePrompt.size() - 1)) + ".");
    PersonField field(st_, NameFieldRole::Wife, kWifeRow, [this](int n) { showOffer(FormArea::Wife, kWifeRow, n); });
    std::string text(40, ' ');
    for (;;) {
        const FieldExit code = st_.editor.edit(kWifeRow, kNameColumn, text);
        // The prompt offers F7 once something went wrong; it always works.
        if (code == kExitAbort) return Step::NextFamily;
        const PersonChoice choice = field.resolve(text, code);
        switch (choice.kind) {
            case PersonChoice::Kind::Blank:
                resumeAt_ = static_cast<int>(husbandFields_.size()) - 1;
                return Step::HusbandFields;
            case PersonChoice::Kind::Abandon:
                return Step::NextFamily;
            case PersonChoice::Kind::Existing:
                showOffer(FormArea::Wife, kWifeRow, choice.number);
                st_.screen.at(kWifeCountRow, kCountColumn, CountText(MarriageCount(form_.wife.record)), st_.colours().dataText());
                wifeChosen_ = true;
                return Step::SharedMarriage;
            case PersonChoice::Kind::EditAgain:
                clearSpouse(FormArea::Wife);
                line_.show(std::string(kNamePrompt) + " or F7 to abort.  ");
                continue;
            case PersonChoice::Kind::New:
                break;
        }
        // A new husband not yet written will take the next number first.
        const int number = st_.next.person + (form_.husband.number == 0 ? 1 : 0);
        form_.wife = {};
        form_.wife.record.name = FitField(text, PersonRecord::kNameWidth);
        form_.wife.record.sex = 'F';
        ShowPerson(st_, form_.wife, kWifeRow);
        ShowPersonNumber(st_, kWifeRow, number);
        if (number > kMaxPersons) {
            line_.refuse("TOO MANY NAMES", 2000);
            return Step::Menu;
        }
        wifeChosen_ = true;
        resumeAt_ = kSpouseBornField;
        return Step::WifeFields;
    }
}

Step FamilyEntry::wifeFields() {
    switch (editPerson(FormArea::Wife, wifeFields_, 0)) {
        case Leave::Dropped:
            return Step::NextFamily;
        case Leave::Back:
            // With the marriage written the husband's fields lead straight to
            // the children, so what she changed is written now.
            if (form_.marriage.number != 0 && !saved([&] { return StorePerson(st_, form_.wife); }))
                return Step::NextFamily;
            resumeAt_ = static_cast<int>(husbandFields_.size()) - 1;
            return Step::HusbandFields;
        case Leave::Forward:
        case Leave::Done:
            break;
    }
    if (form_.marriage.number != 0)
        return saved([&] { return StorePerson(st_, form_.wife); }) ? Step::Children : Step::NextFamily;
    return Step::SharedMarriage;
}

// ---- the marriage ----

// Step 5: a couple who are married already keep their marriage.
Step FamilyEntry::findSharedMarriage() {
    resumeAt_ = 0;
    if (form_.husband.number == 0 || form_.wife.number == 0) return Step::MarriageFields;
    const int shared = SharedMarriage(form_.husband.record, form_.wife.record);
    if (shared == 0) return Step::MarriageFields;
    form_.marriage = LoadMarriage(st_.files, shared);
    // The marriage is reached from both spouses' slots: it must name both.
    if (!MarriageNamesSpouse(form_.marriage.record, Spouse::Husband, form_.husband.number) ||
        !MarriageNamesSpouse(form_.marriage.record, Spouse::Wife, form_.wife.number))
        st_.invalidDataStop();
    ShowMarriage(st_, form_.marriage, kAddMarriageRow);
    st_.screen.at(kFoundMarriageRow, 1, " Found a marriage for this couple already in the file.  Push Enter  ",
                  st_.colours().formText());
    st_.console.readKey();
    st_.screen.blankRow(kFoundMarriageRow, st_.colours().formText());
    // No marriage is saved for them, and that save is what writes the spouses:
    // what the user changed on either of them is written here.
    if (!saved([&] { return StorePerson(st_, form_.husband); }) || !saved([&] { return StorePerson(st_, form_.wife); }))
        return Step::NextFamily;
    return Step::Children;
}

Step FamilyEntry::marriageFields() {
    line_.show(std::string("Type marriage dates and places.  Push F1 to move to child. ") +
           (written_ ? "" : " Push F7 to abort. "));
    int i = resumeAt_;
    for (;;) {
        const FieldExit code = EditFormField(st_, marriageFields_[static_cast<std::size_t>(i)]);
        if (code == kExitDone) return saveMarriage();
        if (code == kExitAbort) return Step::NextFamily;
        if (code == kExitF5) continue;
        const int next = NextField(marriageFields_, i, code, checks_);
        if (next < 0) {
            resumeAt_ = static_cast<int>(wifeFields_.size()) - 1;
            return Step::WifeFields;
        }
        i = next < static_cast<int>(marriageFields_.size()) ? next : 0;
    }
}

// Step 6, F1: both spouses need a free slot. A link never names a record
// the disk does not hold yet, so a family cut short at any point leaves
// files that read right: new spouses are written first (without the
// marriage), then the marriage that names them, then both spouses with the
// marriage in their slot.
Step FamilyEntry::saveMarriage() {
    const auto hasRoom = [&](const PersonRecord& p) {
        return FirstEmptySpouseSlot(p) || (pendingMarriage_ != 0 && HoldsLink(p.spouses, pendingMarriage_));
    };
    if (!hasRoom(form_.husband.record)) {
        line_.wait("Sorry, but husband already has the maximum of 8 wives ");
        return Step::Menu;
    }
    if (!hasRoom(form_.wife.record)) {
        line_.wait("Sorry, but wife already has the maximum of 8 husbands  ");
        return Step::Menu;
    }
    line_.show("Writing Husband, Wife, and Marriage to disk.  ");
    return saved([&] { return writeMarriageAndLinks(); }) ? Step::Children : Step::NextFamily;
}

// One attempt of the marriage save; what an earlier attempt wrote is
// written again in place, so a failure can simply be tried again.
FileResult FamilyEntry::writeMarriageAndLinks() {
    for (PersonWork* spouse : {&form_.husband, &form_.wife}) {
        if (spouse->number != 0) continue;
        if (FileResult stored = StorePerson(st_, *spouse); !stored.ok()) return stored;
    }
    ShowPersonNumber(st_, kHusbandRow, form_.husband.number);
    ShowPersonNumber(st_, kWifeRow, form_.wife.number);

    MarriageWork marriage = form_.marriage;
    // A new marriage takes its number when its record is on the disk (0 until
    // then), so a failed save leaves no gap in the file.
    marriage.number = pendingMarriage_;
    marriage.record.husband = RecordRef::to(form_.husband.number);
    marriage.record.wife = RecordRef::to(form_.wife.number);
    const FileResult stored = StoreMarriage(st_, marriage);
    // The places it was given are kept for a second attempt, which writes
    // them again where they are.
    form_.marriage.record.events = marriage.record.events;
    pendingMarriage_ = marriage.number;
    if (!stored.ok()) return stored;

    for (PersonWork* spouse : {&form_.husband, &form_.wife}) {
        PersonRecord& record = spouse->record;
        if (!HoldsLink(record.spouses, marriage.number))
            record.spouses[*FirstEmptySpouseSlot(record)] = RecordRef::to(marriage.number);
        if (FileResult again = StorePerson(st_, *spouse); !again.ok()) return again;
    }
    form_.marriage = marriage;
    pendingMarriage_ = 0;
    return {};
}

// ---- children ----

Step FamilyEntry::children() {
    const auto slot = FirstEmptyChildSlot(form_.marriage.record);
    ordinal_ = slot ? static_cast<int>(*slot) + 1 : kMaxChildren + 1;
    drawChildArea(ordinal_);
    if (!slot) line_.refuse("This couple already has the max of 24 children    ", 3000);
    while (ordinal_ > kMaxChildren) {
        st_.console.beep();
        line_.show("You have reached the limit of 24 children for this marriage.   Push F1");
        if (line_.answer(kLimitAnswerColumn) == kExitDone) return Step::NextFamily;
    }
    form_.child = {};
    childExisting_ = false;
    childText_ = std::string(40, ' ');
    childField_.emplace(
        st_, NameFieldRole::Child, kChildRow, [this](int n) { showOffer(FormArea::Child, kChildRow, n); },
        [this](int n) { return childRefused(n); });
    return Step::ChildName;
}

void FamilyEntry::drawChildRows(int fromImageRow, int toImageRow) {
    // The husband's rows 2 to 8 give the child's rows 18 to 24.
    st_.display.drawImageRows(ImageId::AddFamily, fromImageRow, toImageRow, kChildRow - kHusbandRow + fromImageRow, 1);
    PatchPersonLabels(st_.options, st_.console.page(), kChildRow, st_.colours().formText());
}

// Step 7: the bar, an empty child area and the previous child's name. Past
// the last child slot the area is emptied all the same, with no number.
void FamilyEntry::drawChildArea(int ordinal) {
    const std::uint8_t bar = st_.colours().reversed();
    const bool slotFree = ordinal <= kMaxChildren;
    st_.screen.blankRow(kBarRow, bar);
    if (slotFree) st_.screen.at(kBarRow, kChildBarColumn, " Child #" + std::to_string(ordinal), bar);
    drawChildRows(2, 7);
    st_.console.page().fillRow(kChildRow, 1, kNameColumn - 1, ' ', st_.colours().formText());
    if (slotFree) {
        const std::string label = "Child " + std::to_string(ordinal) + ":";
        st_.screen.at(kChildRow, kNameColumn - static_cast<int>(label.size()), label, st_.colours().formText());
    }
    st_.screen.blankRow(kPreviousChildRow, st_.colours().formText());
    st_.screen.at(kPreviousChildRow, 1, " Previous child was: " + previousChild_, st_.colours().formText());
}

bool FamilyEntry::childRefused(int n) {
    if (n == form_.husband.number || n == form_.wife.number) {
        line_.wait("A person can not be a child of himself or herself.  ");
        return true;
    }
    const int parents = st_.files.readPerson(n).parents.value();
    if (parents != 0 && parents != form_.marriage.number) {
        const int father = st_.files.readMarriage(parents).husband.value();
        line_.wait("Child already has parents assigned. Can't add here until deleted from #" + std::to_string(father));
        return true;
    }
    return false;
}

Step FamilyEntry::childName() {
    PersonField& field = *childField_;
    std::string& text = childText_;
    for (;;) {
        line_.show(kKidsPrompt);
        const FieldExit code = st_.editor.edit(kChildRow, kNameColumn, text);
        if (code == kExitF9) {
            listChildren();
            continue;
        }
        // Modify starts on freshly opened files; without them it cannot start.
        if (code == kExitF6) return st_.reopenFilesOrSay().ok() ? Step::Modify : Step::Menu;
        if (IsBlank(text)) {
            if (code != kExitPrevious) return endOfChildren();
            resumeAt_ = static_cast<int>(wifeFields_.size()) - 1;
            return Step::WifeFields;
        }
        // Back at the name of a new child: what was typed for him outlives
        // the persons the search shows on the way.
        const PersonWork typed = childExisting_ ? PersonWork{} : form_.child;
        const PersonChoice choice = field.resolve(text, code);
        switch (choice.kind) {
            case PersonChoice::Kind::Blank:
            case PersonChoice::Kind::Abandon:
                text = std::string(40, ' ');
                [[fallthrough]];
            case PersonChoice::Kind::EditAgain:
                form_.child = {};
                drawChildArea(ordinal_);
                continue;
            case PersonChoice::Kind::Existing: {
                if (childRefused(choice.number)) {
                    text = std::string(40, ' ');
                    form_.child = {};
                    drawChildArea(ordinal_);
                    continue;
                }
                showOffer(FormArea::Child, kChildRow, choice.number);
                childExisting_ = true;
                const RecordRef self = RecordRef::to(choice.number);
                const auto& slots = form_.marriage.record.children;
                childInFamily_ = std::find(slots.begin(), slots.end(), self) != slots.end();
                resumeAt_ = kChildBornField;
                return Step::ChildFields;
            }
            case PersonChoice::Kind::New:
                break;
        }
        form_.child = typed;
        form_.child.record.name = FitField(text, PersonRecord::kNameWidth);
        childExisting_ = false;
        childInFamily_ = false;
        showChosen(FormArea::Child, kChildRow);
        // A child written already by F5 keeps his number.
        const int number = form_.child.number != 0 ? form_.child.number : st_.next.person;
        ShowPersonNumber(st_, kChildRow, number);
        if (number > kMaxPersons) {
            line_.refuse("TOO MANY NAMES", 2000);
            return Step::Menu;
        }
        return Step::ChildSex;
    }
}

Step FamilyEntry::endOfChildren() {
    for (;;) {
        constexpr std::string_view question = "Push F1 if finished with this family, or TAB to add another child. ";
        line_.show(question);
        const FieldExit code = line_.answer(static_cast<int>(question.size()) + 2);
        if (code == kExitDone) return Step::NextFamily;
        if (code == kExitNext || code == kExitPrevious) return Step::ChildName;
        if (code == kExitF9) listChildren();
        // Modify starts on freshly opened files; without them it cannot start.
        if (code == kExitF6) return st_.reopenFilesOrSay().ok() ? Step::Modify : Step::Menu;
    }
}

Step FamilyEntry::childSex() {
    line_.show("Type an M for male or a F for female  ");
    const FieldExit code = EditFormField(st_, childFields_[kChildSexField]);
    if (code == kExitPrevious) {
        childText_ = form_.child.record.name;
        return Step::ChildName;
    }
    if (code == kExitDone) return saveChild();
    // F5 works here as in the child's other fields: the lines, then the sex again.
    if (code == kExitF5) return messageLines(FormArea::Child) ? Step::ChildSex : Step::NextFamily;
    resumeAt_ = kChildBornField;
    return Step::ChildFields;
}

Step FamilyEntry::childFields() {
    switch (editPerson(FormArea::Child, childFields_, kChildBornField)) {
        case Leave::Dropped:
            return Step::NextFamily;
        case Leave::Back:
            return Step::ChildSex;
        case Leave::Forward:
        case Leave::Done:
            break;
    }
    return saveChild();
}

// Step 10: the child names this marriage, then the marriage names the
// child: the child is on the disk before the marriage lists him.
Step FamilyEntry::saveChild() {
    PersonWork& child = form_.child;
    if (child.record.sex == ' ') child.record.sex = 'M';
    const auto slot = FirstEmptyChildSlot(form_.marriage.record);
    const bool linkable = childInFamily_ || slot.has_value();
    // Without a free slot the child is written without naming a family that would not name him.
    if (linkable) child.record.parents = RecordRef::to(form_.marriage.number);
    if (!saved([&] { return StorePerson(st_, child); })) return Step::NextFamily;
    if (!linkable) {
        line_.wait("Error only 24 children allowed per marriage - Push enter  ");
    } else if (!childInFamily_) {
        if (!saved([&] { return linkChild(child.number, *slot); })) return Step::NextFamily;
    }
    previousChild_ = child.record.name;
    form_.child = {};
    return Step::Children;
}

// The marriage with the child in a slot; the form's marriage takes the slot
// once it is on the disk.
FileResult FamilyEntry::linkChild(int child, std::size_t slot) {
    MarriageRecord marriage = form_.marriage.record;
    marriage.children[slot] = RecordRef::to(child);
    Status written = st_.files.writeMarriage(form_.marriage.number, marriage);
    written.update(st_.files.flush());
    if (!written) return {written};
    form_.marriage.record = marriage;
    return {};
}

void FamilyEntry::showAdopted() {
    st_.screen.at(kPreviousChildRow, kAdoptedColumn, form_.child.record.adopted == 'A' ? "Adopted" : "       ", st_.colours().dataText());
}

// F9: the family's children on rows 18 to 24, children 1 to 7 with name,
// birth date and number. With more than 7, children 8 to 14 stand in the
// right half with name and number; then each half keeps to its own columns
// (2 to 40 and 42 to 78) so that every number shows, and the names are cut
// to make room.
void FamilyEntry::listChildren() {
    constexpr std::size_t kHalfRows = 7;
    constexpr std::size_t kListed = 2 * kHalfRows;
    constexpr int kRightColumn = 42;
    constexpr std::size_t kLeftNameAlone = 40;  // the whole name when the left half is all
    constexpr std::size_t kLeftName = 15;       // beside a birth date and a number of 5 digits
    constexpr std::size_t kRightName = 29;      // beside a number of 5 digits
    const Page saved = st_.display.saveScreen();
    const std::uint8_t form = st_.colours().formText();
    const std::uint8_t bar = st_.colours().reversed();
    st_.screen.blankRow(kBarRow, bar);
    st_.screen.at(kBarRow, kChildBarColumn, " Children  ", bar);
    for (int row = kLowerFirstRow; row <= kLowerLastRow; ++row) st_.screen.blankRow(row, form);
    std::vector<int> kids;
    for (const RecordRef& slot : form_.marriage.record.children)
        if (!slot.none()) kids.push_back(slot.value());
    const bool twoHalves = kids.size() > kHalfRows;
    for (std::size_t i = 0; i < kids.size() && i < kListed; ++i) {
        const PersonRecord kid = st_.files.readPerson(kids[i]);
        const bool left = i < kHalfRows;
        std::string entry = FitField(kid.name, left ? (twoHalves ? kLeftName : kLeftNameAlone) : kRightName);
        if (left) entry += " " + kid.events[PersonRecord::Born].date;
        entry += " (" + std::to_string(kids[i]) + ")";
        st_.screen.at(kLowerFirstRow + static_cast<int>(i % kHalfRows), left ? 2 : kRightColumn, entry, form);
    }
    line_.show("Push Enter to continue ");
    while (st_.console.readKey() != keys::Enter) {
    }
    st_.display.restoreScreen(saved);
}

// ---- a person's fields ----

Leave FamilyEntry::editPerson(FormArea area, const std::vector<FormField>& fields, int lowest) {
    line_.show(kFieldsPrompt);
    const int last = static_cast<int>(fields.size()) - 1;
    int i = std::clamp(resumeAt_, lowest, last);
    for (;;) {
        const FieldExit code = EditFormField(st_, fields[static_cast<std::size_t>(i)]);
        if (code == kExitF5) {
            if (!messageLines(area)) return Leave::Dropped;
            line_.show(kFieldsPrompt);
            continue;
        }
        if (code == kExitDone) return Leave::Done;
        if (area == FormArea::Child && i == last && (code == kExitCtrlA || code == kExitCtrlB)) {
            form_.child.record.adopted = code == kExitCtrlA ? 'A' : ' ';
            showAdopted();
            continue;
        }
        const int next = NextField(fields, i, code, checks_);
        if (next < lowest) return Leave::Back;
        if (next > last) return Leave::Forward;
        i = next;
    }
}

// F5: the person is written at once, then his message lines are edited and
// the person is written again with their links.
bool FamilyEntry::messageLines(FormArea area) {
    PersonWork& person = form_.person(area);
    const int nameRow = area == FormArea::Husband ? kHusbandRow : area == FormArea::Wife ? kWifeRow : kChildRow;
    if (!saved([&] { return StorePerson(st_, person); })) return false;
    ShowPersonNumber(st_, nameRow, person.number);
    // A new husband not written yet now takes the number after hers.
    if (area == FormArea::Wife && form_.husband.number == 0) ShowPersonNumber(st_, kHusbandRow, st_.next.person);

    const Page under = st_.display.saveScreen();
    const std::uint8_t bar = st_.colours().reversed();
    std::string who = area == FormArea::Husband ? " Husband  " : area == FormArea::Wife ? "  Wife    " : "";
    if (area == FormArea::Child) who = " Child #" + std::to_string(ordinal_);
    st_.screen.blankRow(kBarRow, bar);
    st_.screen.at(kBarRow, 1, who, bar);
    st_.screen.at(kBarRow, kBarNameColumn, person.record.name.substr(0, 30), bar);
    for (int row = kLowerFirstRow; row <= kLowerLastRow; ++row) st_.screen.blankRow(row, st_.colours().formText());
    const FileResult lines = EditMessageLines(st_, person.record, MessageLinesMode::AddFamily);
    st_.display.restoreScreen(under);
    if (!lines.ok() || !saved([&] { return StorePerson(st_, person); })) return false;
    st_.screen.at(nameRow, 2, person.hasMessages() ? "*" : " ", st_.colours().dataText());
    return true;
}

}  // namespace

FamilyHandover AddFamily(KinwardState& st, int husband) {
    for (;;) {
        const Step end = FamilyEntry(st).run(husband);
        husband = 0;
        if (end == Step::Menu) return {};
        if (end == Step::Modify) return {FamilyHandover::To::Modify};
    }
}

}  // namespace kw
