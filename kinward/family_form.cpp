/*
 * Draws and edits the family forms over the work fields kept in st.family. ShowPerson,
 * ShowMarriage and ShowPersonNumber copy work-field text onto the console page in the data colour.
 * EditFormField loops on the field editor until the typed text passes the field's rules, then
 * stores it through SetFieldText. StorePerson and StoreMarriage hand the work fields to st.files
 * and keep the number it returns, so a retry after TryAgainAfter writes the same record again.
 * DrawFormWithLabels shows a form image with PatchLabels applied to the page.
 */
#include "kinward/family_form.h"

#include <cctype>

#include "common/console/display.h"
#include "common/console/prompt_line.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

std::uint8_t DataAttr(KinwardState& st) { return st.colours().dataText(); }

}  // namespace

void ShowPerson(KinwardState& st, const PersonWork& person, int nameRow) {
    Page& page = st.console.page();
    const std::uint8_t data = DataAttr(st);
    // Writing a blank when there are no message lines clears a star left there by the previous
    // person.
    page.put(nameRow, 2, person.hasMessages() ? "*" : " ", data);
    page.put(nameRow, kNameColumn, FitField(person.record.name, kNameWidth), data);
    page.put(nameRow, kSexColumn, std::string(1, person.record.sex), data);
    // Event e stands on row nameRow+1+e, and Ref and Occupation share row nameRow+6; for the
    // husband (name row 2) the events are rows 3 to 7 and Ref is on row 8.
    for (int e = 0; e < PersonRecord::kEvents; ++e) {
        const auto i = static_cast<std::size_t>(e);
        const int row = nameRow + 1 + e;
        page.put(row, kDateColumn, FitField(person.record.events[i].date, kDateWidth), data);
        page.put(row, kPlaceColumn, FitField(person.places[i].place, LocationRecord::kPlaceWidth), data);
        page.put(row, kCheckColumn, FitField(person.places[i].check, LocationRecord::kCheckWidth), data);
    }
    page.put(nameRow + 6, kRefColumn, FitField(person.record.reference, kRefWidth), data);
    page.put(nameRow + 6, kOccupationColumn, FitField(person.record.occupation, kOccupationWidth), data);
}

void ShowPersonNumber(KinwardState& st, int nameRow, int number) {
    // Five blanks cover the columns from 53 to 57, between the parentheses, when there is no
    // number.
    st.console.page().put(nameRow, kNumberColumn, number == 0 ? std::string(5, ' ') : NumberText(number), DataAttr(st));
}

void ShowMarriage(KinwardState& st, const MarriageWork& marriage, int firstRow) {
    Page& page = st.console.page();
    const std::uint8_t data = DataAttr(st);
    for (int e = 0; e < MarriageRecord::kEvents; ++e) {
        const auto i = static_cast<std::size_t>(e);
        page.put(firstRow + e, kDateColumn, FitField(marriage.record.events[i].date, kDateWidth), data);
        page.put(firstRow + e, kPlaceColumn, FitField(marriage.places[i].place, LocationRecord::kPlaceWidth), data);
        page.put(firstRow + e, kCheckColumn, FitField(marriage.places[i].check, LocationRecord::kCheckWidth), data);
    }
}

// Blanks both marriage lines by showing a default MarriageWork, whose places and check fields are
// all blanks.
void ClearMarriageArea(KinwardState& st, int firstRow) { ShowMarriage(st, MarriageWork{}, firstRow); }

FieldExit EditFormField(KinwardState& st, const FormField& field) {
    FamilyForm& form = st.family;
    Page& page = st.console.page();
    // Each pass starts again from the work fields, so an entry that is turned down is edited again
    // from the stored text, not from what was typed.
    for (;;) {
        std::string text = FieldText(form, field);
        const FieldExit code = st.editor.edit(field.row, field.col, text);
        switch (field.kind) {
            case FieldKind::Date: {
                // The conversion draws the reformatted date itself; the bell only asks for a beep,
                // and the converted text is stored and the field left either way.
                DateConversion date = ConvertTypedDate(text, st.dates, page, field.row, field.col, DataAttr(st));
                if (date.bell) st.console.beep();
                SetFieldText(form, field, date.text);
                return code;
            }
            case FieldKind::Place: {
                // Empty only for a ditto that finds no place above it.
                std::optional<std::string> place = ResolvePlaceShortcut(form, field, text);
                if (!place) {
                    st.console.beep();
                    continue;
                }
                page.put(field.row, field.col, *place, DataAttr(st));
                SetFieldText(form, field, *place);
                // Only a non-blank place replaces the remembered one, so blanking a field still
                // leaves the last place to recall with "=".
                if (!IsBlank(*place)) form.rememberedPlaces[RememberedPlaceSlot(field)] = *place;
                return code;
            }
            case FieldKind::Sex: {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
                // Still blank, the sex may be left to go back, to save, or for the
                // message lines (after which it is asked again).
                const bool leftBlank = c == ' ' && (code == kExitDone || code == kExitPrevious || code == kExitF5);
                // A blank left with any other exit key is turned down like any other character.
                if (c != 'M' && c != 'F' && c != '?' && !leftBlank) {
                    st.console.beep();
                    continue;
                }
                page.put(field.row, field.col, std::string(1, c), DataAttr(st));
                SetFieldText(form, field, std::string(1, c));
                return code;
            }
            case FieldKind::Name:
                // A person always has a name, and "#" would read as a code number.
                if (IsBlank(text) || text[0] == '#') {
                    st.console.beep();
                    // Puts the stored name back over the rejected text before it is edited again.
                    page.put(field.row, field.col, FieldText(form, field), DataAttr(st));
                    continue;
                }
                SetFieldText(form, field, text);
                return code;
            default:
                // Check, Ref and Occupation fields are stored as typed, fitted to their record
                // widths by SetFieldText.
                SetFieldText(form, field, text);
                return code;
        }
    }
}

FileResult StorePerson(KinwardState& st, PersonWork& person) {
    FileResult result = st.files.storePerson(person.number, person.record, person.places, nullptr, st.index);
    // Once his record is on the disk he keeps his number, also for a second attempt.
    if (result.number != 0) person.number = result.number;
    if (result.beep) st.console.beep();
    return result;
}

bool TryAgainAfter(KinwardState& st, std::string_view reason) {
    // Keys typed ahead are dropped here, before the prompt is shown.
    while (st.console.pollKey()) {
    }
    std::string text(" ");
    text.append(reason).append("  F1=try again  F7=give up ");
    // The screen is saved before the message goes up and restored on either answer, so the form
    // comes back as it was.
    const Page under = st.display.saveScreen();
    st.console.beep();
    st.console.message(reason);
    for (;;) {
        PromptLine(st.screen, st.editor, st.colours().reversed()).show(FitField(text, kColumns));
        const Key key = st.console.readKey();
        // F1, Ctrl-F1 and F10 all count as trying again; any key other than these and F7 only
        // shows the prompt again.
        const bool again = key == keys::F1 || key == keys::CtrlF1 || key == keys::F10;
        if (again || key == keys::F7) {
            st.display.restoreScreen(under);
            if (!again) st.console.markUnfinished();  // the family was given up
            return again;
        }
    }
}

FileResult StoreMarriage(KinwardState& st, MarriageWork& marriage) {
    FileResult result = st.files.storeMarriage(marriage.number, marriage.record, marriage.places);
    // As with a person, a marriage that reached the disk keeps its number for a second attempt.
    if (result.number != 0) marriage.number = result.number;
    if (result.beep) st.console.beep();
    return result;
}

void PatchPersonLabels(const Options& options, Page& page, int nameRow, std::uint8_t attribute) {
    // A person area's labels all stand at column 3 (Occupation at 29): Baptized on nameRow+2,
    // Buried on +4, Other on +5 and Ref on +6; for the husband these are rows 4, 6, 7 and 8.
    page.put(nameRow + 2, 3, options.baptizedLabel(), attribute);
    page.put(nameRow + 4, 3, options.buriedLabel(), attribute);
    page.put(nameRow + 5, 3, options.otherLabel(), attribute);
    page.put(nameRow + 6, 3, options.refLabel(), attribute);
    page.put(nameRow + 6, 29, options.occupationLabel(), attribute);
}

void PatchLabels(const Options& options, Page& page, FormLayout layout, std::uint8_t attribute) {
    if (layout == FormLayout::AddFamily) {
        PatchPersonLabels(options, page, kHusbandRow, attribute);
        PatchPersonLabels(options, page, kWifeRow, attribute);
        // The marriage's Other label is on the second marriage line: row 19 on Add family and row
        // 15 on Modify.
        page.put(kAddMarriageRow + 1, 3, options.marriageOtherLabel(), attribute);
    } else {
        PatchPersonLabels(options, page, kModifyPersonRow, attribute);
        page.put(kModifyMarriageRow + 1, 3, options.marriageOtherLabel(), attribute);
    }
}

void DrawFormWithLabels(KinwardState& st, FormLayout layout) {
    const ImageId image = layout == FormLayout::AddFamily ? ImageId::AddFamily : ImageId::Modify;
    const std::uint8_t form = st.colours().formText();
    // The labels are written inside showImage's callback, so they are already on the page when the
    // form is opened.
    st.display.showImage(image, st.options.screenEffects(), Display::Transition::ExplodingBox, 240,
                         [&](Page& page) { PatchLabels(st.options, page, layout, form); });
}

}  // namespace kw
