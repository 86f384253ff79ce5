#pragma once
// The family form on the screen: showing the work fields (family_work.h) on
// the Add family and Modify forms, editing one field with the form's rules,
// storing a person or a marriage from the form, and drawing a form with the
// user's labels.
//
// StorePerson is the one way a person reaches the disk from a form: event
// places first, then the record (DataFileSet::savePerson), then the name key.
#include <cstdint>

#include "common/settings/options.h"
#include "kinward/family_work.h"
#include "kinward/kinward_state.h"
#include "platform/page.h"

namespace kw {

// The show-person step: the person's name, sex, five events with places
// and check fields, Ref and Occupation in the area whose name row is
// nameRow, and "*" at column 2 of that row when he has message lines.
void ShowPerson(KinwardState& st, const PersonWork& person, int nameRow);
// The code number between the parentheses of an Add family name row; 0 blanks it.
void ShowPersonNumber(KinwardState& st, int nameRow, int number);
// The marriage's two event lines from firstRow.
void ShowMarriage(KinwardState& st, const MarriageWork& marriage, int firstRow);
void ClearMarriageArea(KinwardState& st, int firstRow);

// Edits one field of the form through the field editor and keeps the
// result in the work fields: a date is converted and shown reformatted, a
// place goes through the short-cuts (a ditto with nothing above beeps and
// edits the field again) and, when not blank, becomes the remembered place
// of its kind; the sex field takes "M", "F" or "?" ("m" and "f" turned to
// capitals), may be left blank only with F1 or Up, and beeps at anything
// else; a name may be neither blank nor begin with "#" (beep, the old name
// is edited again). Returns the exit code.
FieldExit EditFormField(KinwardState& st, const FormField& field);

// Writes a person from the form: a new one (number 0) takes the next free
// person number; the event places are written first, then the record, then
// the name key (memory and ALPHFILE.DT4). Everything else in the record is
// written back as it was read. The beep for a large link is sounded here.
FileResult StorePerson(KinwardState& st, PersonWork& person);

// After a save that failed: the reason waits on the prompt line for F1 (try
// again, once the user has made room on the disk) or F7 (give up); other
// keys are not taken for either. Keys typed ahead are dropped first, so the
// rest of a typed name cannot run on into the question. True for F1.
bool TryAgainAfter(KinwardState& st, std::string_view reason);

// Writes the marriage from the form: its event places, then the record at
// its number (which the caller has given it).
FileResult StoreMarriage(KinwardState& st, MarriageWork& marriage);

enum class FormLayout { AddFamily, Modify };
// The user's labels of a person's area (Baptized, Buried, Other, Ref and
// Occupation) over the default ones, for the area whose name row is nameRow.
void PatchPersonLabels(const Options& options, Page& page, int nameRow, std::uint8_t attribute);
// The user's labels (Baptized, Buried, Other, Ref, Occupation and the
// marriage's Other) over the default ones of a form, in the form colour.
void PatchLabels(const Options& options, Page& page, FormLayout layout, std::uint8_t attribute);
// Draws a form with the user's labels: with screen effects into the
// off-screen page and opened with the exploding box, otherwise directly.
void DrawFormWithLabels(KinwardState& st, FormLayout layout);

}  // namespace kw
