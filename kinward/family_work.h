#pragma once
// The family form's data: the work fields that Add family and Modify person
// edit a person through, and the field table of both forms. Nothing here
// touches the screen or the program state.
//
// A person on a form is a PersonWork: the whole record as read (so every
// byte the form does not show is written back unchanged), its code number
// (0 while it is new) and the place name and check field of its five
// events. Add family holds a husband, a wife and a child and their marriage;
// Modify shows its person in the husband's work fields and the shown
// marriage in the marriage's.
//
// The field table (FormField) names every data field of an area: where it
// stands, how wide it is and what it holds. Both forms lay a person out the
// same way below the name row, so one table builder serves the husband
// (name row 2), the wife (10), the child (18) and Modify's person (2); the
// marriage's two event lines stand at rows 18-19 on Add and 14-15 on Modify.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/console/field_editor.h"
#include "common/database/data_file_set.h"
#include "common/database/records.h"

namespace kw {

// Widths of the fields.
constexpr int kDateWidth = 15;
constexpr int kPlaceWidth = static_cast<int>(LocationRecord::kPlaceWidth);
constexpr int kCheckWidth = static_cast<int>(LocationRecord::kCheckWidth);
constexpr int kNameWidth = 40;
constexpr int kRefWidth = 15;
constexpr int kOccupationWidth = 25;

// Columns of the fields on both forms.
constexpr int kNameColumn = 12;
constexpr int kDateColumn = 12;
constexpr int kPlaceColumn = 31;
constexpr int kCheckColumn = 75;
constexpr int kSexColumn = 75;
constexpr int kRefColumn = 12;
constexpr int kOccupationColumn = 40;
constexpr int kNumberColumn = 53;  // between "(" at 52 and ")" at 58 on Add family

// The name rows of the areas and the first marriage row on each form.
constexpr int kHusbandRow = 2;
constexpr int kWifeRow = 10;
constexpr int kChildRow = 18;
constexpr int kAddMarriageRow = 18;
constexpr int kModifyPersonRow = 2;
constexpr int kModifyMarriageRow = 14;

enum class FieldKind { Name, Sex, Date, Place, Check, Ref, Occupation };
// Whose work fields a field edits.
enum class FormArea { Husband, Wife, Child, Marriage };

struct FormField {
    FieldKind kind = FieldKind::Name;
    FormArea area = FormArea::Husband;
    int event = -1;  // person event 0-4 or marriage event 0-1 for dates, places, checks
    int row = 0;
    int col = 0;
    int width = 0;
    friend bool operator==(const FormField&, const FormField&) = default;
};

// A person's fields in screen order: name, sex (when the form edits it), then
// for each event its date, place and check field, then Ref and Occupation.
std::vector<FormField> PersonFields(FormArea area, int nameRow, bool withSex);
// The marriage's Married and Other lines: date, place and check field each.
std::vector<FormField> MarriageFields(int firstRow);

// The field visited after field `index` when it was left with `exitCode`:
// the previous one for Up or Shift-TAB, the next one for any other key;
// check fields are passed over unless checkFields. The result may be -1
// (before the first) or fields.size() (past the last): the caller decides
// where the form goes then.
int NextField(const std::vector<FormField>& fields, int index, FieldExit exitCode, bool checkFields);

// A person on the form.
struct PersonWork {
    int number = 0;  // code number; 0 = new, not written yet
    PersonRecord record;
    std::array<EventPlace, PersonRecord::kEvents> places = blankPlaces();

    bool hasMessages() const;
    static std::array<EventPlace, PersonRecord::kEvents> blankPlaces();
};

// The marriage on the form.
struct MarriageWork {
    int number = 0;  // 0 = new, not written yet
    MarriageRecord record;
    std::array<EventPlace, MarriageRecord::kEvents> places = {
        EventPlace{std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')},
        EventPlace{std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')}};
};

// Event kinds for the remembered places: the five person events, then the
// marriage's Married and Other.
constexpr int kPlaceKinds = int{PersonRecord::kEvents} + int{MarriageRecord::kEvents};
// The remembered-place slot of a place field.
std::size_t RememberedPlaceSlot(const FormField& field);

// The family form's work fields, kept in the program state.
struct FamilyForm {
    PersonWork husband;
    PersonWork wife;
    PersonWork child;
    MarriageWork marriage;
    // The last place typed for each event kind; lives for the whole run.
    std::array<std::string, kPlaceKinds> rememberedPlaces{};

    PersonWork& person(FormArea area);
    const PersonWork& person(FormArea area) const;
    // A new family: every work field blank; the remembered places stay.
    void clearFamily();
};

// Reads person n with the place and check field of each event.
PersonWork LoadPerson(const DataFileSet& files, int n);
// Reads marriage n with the place and check field of each event.
MarriageWork LoadMarriage(const DataFileSet& files, int n);

// The text a field holds in the work fields, at the field's width.
std::string FieldText(const FamilyForm& form, const FormField& field);
// Puts a field's text back into the work fields (the sex field takes its first character).
void SetFieldText(FamilyForm& form, const FormField& field, const std::string& text);

// The place-field short-cuts. "=" followed only by blanks recalls the place
// last typed for this event kind; a double quote or an apostrophe followed
// by two blanks copies the nearest non-blank place above on the form
// (earlier events of the same person, then the persons above: the wife's
// before the husband's; a marriage place looks at the wife's, then the
// husband's). Any other text is the place itself. Empty when a ditto finds
// no place above.
std::optional<std::string> ResolvePlaceShortcut(const FamilyForm& form, const FormField& field,
                                                const std::string& typed);

}  // namespace kw
