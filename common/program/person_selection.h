#pragma once
// Naming a person by code number or by name.
//
// PersonField::resolve is the rule of the Add family name fields (husband,
// wife, child): the typed text picks an existing person, makes a new one,
// or sends the user back to the field; a name that exists already is
// offered back before a duplicate is made. The form shows an offered person
// through the showMatch callback, so this kit knows nothing of the form.
//
// PersonPicker::pick is the reports' picker: it steps through the persons
// whose names match a typed name, one at a time on rows 22 to 24.
#include <functional>
#include <string>
#include <string_view>

#include "common/console/prompt_line.h"
#include "common/program/program_state.h"
#include "common/database/records.h"

namespace kw {

enum class NameFieldRole { Husband, Wife, Child };

struct PersonChoice {
    enum class Kind {
        Existing,   // number is the person chosen
        New,        // a new person with the typed name
        Blank,      // the field was left blank: the caller decides (menu, previous field, end of children)
        EditAgain,  // the user has been told why; edit the field again
        Abandon,    // F7 at an offer (or a refused child): husband and wife drop the family, the child row is cleared
    };
    Kind kind = Kind::EditAgain;
    int number = 0;
    friend bool operator==(const PersonChoice&, const PersonChoice&) = default;
};

class PersonField {
public:
    // showMatch(n) loads person n into the form's area and shows its number.
    // row is the name field's row (for the wrong-sex display). refuses(n),
    // when given, is asked about a child named by number before it is
    // confirmed; it tells the user why and returns true to refuse.
    PersonField(ProgramState& st, NameFieldRole role, int row, std::function<void(int)> showMatch,
                std::function<bool(int)> refuses = {})
        : st_(st), role_(role), row_(row), showMatch_(std::move(showMatch)), refuses_(std::move(refuses)) {}

    // The typed text (the name field's 40 characters) and the exit code it
    // was left with. Messages appear on row 25 and are gone on return.
    PersonChoice resolve(const std::string& typed, FieldExit exitCode);

private:
    enum class Search { Asked, Automatic };  // after F8 (or "."), after Enter or TAB
    PersonChoice codeNumber(int n);
    PersonChoice searchByName(const std::string& typed, Search how);
    // The husband's field takes only a man, the wife's only a woman.
    bool suitsField(const PersonRecord& person) const;
    void wrongSexMessage(bool bell);
    // Row 25 in the form colour.
    PromptLine line();

    ProgramState& st_;
    NameFieldRole role_;
    int row_;
    std::function<void(int)> showMatch_;
    std::function<bool(int)> refuses_;
    bool toneSounded_ = false;  // the match tone sounds once per field
};

// Code number of the typed text: a positive number, or "#" and the number in
// the 5 characters after it; 0 when the text is not a code number.
int TypedCodeNumber(std::string_view typed);
// Texts that always make a new person: "*UNKNOWN..." (any case), "__...__", "UNKNOWN".
bool AlwaysNewPerson(std::string_view typed);

// The two programs show a match differently. The report program drops a
// leading "." from the typed name, shows the number, name and birth date
// field without labels, always offers TAB, and after any other key says
// how to answer.
enum class PickerStyle { Kinward, Report };

class PersonPicker {
public:
    // What it looks in and shows on.
    PersonPicker(Screen& screen, FieldEditor& editor, DataFileSet& files, const AlphaIndex& index,
                 const Options& options, PickerStyle style)
        : screen_(screen), editor_(editor), files_(files), index_(index), options_(options), style_(style) {}
    // The person chosen for the typed name, or 0 when none is.
    int pick(std::string_view typedName);

private:
    void showMatch(int n);

    Screen& screen_;
    FieldEditor& editor_;
    DataFileSet& files_;
    const AlphaIndex& index_;
    const Options& options_;
    PickerStyle style_;
};

}  // namespace kw
