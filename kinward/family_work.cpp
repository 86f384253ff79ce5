/*
 * Builds the field tables of the family forms and connects each field to the work fields.
 * PersonFields and MarriageFields give the order in which fields are visited, and NextField steps
 * through it. FieldText and SetFieldText read and write a field's text by its kind, area and
 * event, fitting it to width with FitField. LoadPerson and LoadMarriage fill a work copy from the
 * DataFileSet together with its event places. ResolvePlaceShortcut turns "=" and ditto entries
 * into a real place, taken from the remembered places or from the fields found above by
 * placesAbove.
 */
#include "kinward/family_work.h"

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// The places above a field, nearest first.
std::vector<const std::string*> placesAbove(const FamilyForm& form, const FormField& field) {
    // Pointers into form, valid only while form is unchanged; ResolvePlaceShortcut walks them at
    // once.
    std::vector<const std::string*> above;
    auto addPerson = [&](const PersonWork& p, int fromEvent) {
        // Walks from fromEvent down to event 0; a fromEvent of -1 (the first event) adds nothing
        // from this person.
        for (int e = fromEvent; e >= 0; --e) above.push_back(&p.places[static_cast<std::size_t>(e)].place);
    };
    constexpr int last = PersonRecord::kEvents - 1;
    switch (field.area) {
        case FormArea::Husband:
            // For example, the husband's event 2 searches his events 1 and then 0.
            addPerson(form.husband, field.event - 1);
            break;
        case FormArea::Wife:
            addPerson(form.wife, field.event - 1);
            // A wife's place searches her earlier events, then all five of the husband's, from the
            // last one down.
            addPerson(form.husband, last);
            break;
        case FormArea::Child:
            addPerson(form.child, field.event - 1);
            addPerson(form.wife, last);
            addPerson(form.husband, last);
            break;
        case FormArea::Marriage:
            // A marriage place searches no marriage field, only the wife's events and then the
            // husband's, each from event 4 down.
            addPerson(form.wife, last);
            addPerson(form.husband, last);
            break;
    }
    return above;
}

}  // namespace

std::size_t RememberedPlaceSlot(const FormField& field) {
    // Persons of every area share slots 0 to 4; the marriage's events follow, so marriage event 1
    // (Other) uses slot 5+1 = 6.
    const int base = field.area == FormArea::Marriage ? PersonRecord::kEvents : 0;
    return static_cast<std::size_t>(base + field.event);
}

std::vector<FormField> PersonFields(FormArea area, int nameRow, bool withSex) {
    std::vector<FormField> fields;
    // Fields not tied to an event carry event -1.
    fields.push_back({FieldKind::Name, area, -1, nameRow, kNameColumn, kNameWidth});
    if (withSex) fields.push_back({FieldKind::Sex, area, -1, nameRow, kSexColumn, 1});
    for (int e = 0; e < PersonRecord::kEvents; ++e) {
        const int row = nameRow + 1 + e;
        fields.push_back({FieldKind::Date, area, e, row, kDateColumn, kDateWidth});
        fields.push_back({FieldKind::Place, area, e, row, kPlaceColumn, kPlaceWidth});
        fields.push_back({FieldKind::Check, area, e, row, kCheckColumn, kCheckWidth});
    }
    // Ref and Occupation share the row below the last event.
    fields.push_back({FieldKind::Ref, area, -1, nameRow + 6, kRefColumn, kRefWidth});
    fields.push_back({FieldKind::Occupation, area, -1, nameRow + 6, kOccupationColumn, kOccupationWidth});
    return fields;
}

std::vector<FormField> MarriageFields(int firstRow) {
    std::vector<FormField> fields;
    for (int e = 0; e < MarriageRecord::kEvents; ++e) {
        const int row = firstRow + e;
        fields.push_back({FieldKind::Date, FormArea::Marriage, e, row, kDateColumn, kDateWidth});
        fields.push_back({FieldKind::Place, FormArea::Marriage, e, row, kPlaceColumn, kPlaceWidth});
        fields.push_back({FieldKind::Check, FormArea::Marriage, e, row, kCheckColumn, kCheckWidth});
    }
    return fields;
}

int NextField(const std::vector<FormField>& fields, int index, FieldExit exitCode, bool checkFields) {
    // Every exit code other than kExitPrevious moves forward, done and F5 included.
    const int step = exitCode == kExitPrevious ? -1 : 1;
    const int size = static_cast<int>(fields.size());
    int i = index + step;
    while (i >= 0 && i < size && !checkFields && fields[static_cast<std::size_t>(i)].kind == FieldKind::Check) i += step;
    return i;
}

bool PersonWork::hasMessages() const {
    for (const RecordRef& slot : record.messages)
        if (!slot.none()) return true;
    return false;
}

std::array<EventPlace, PersonRecord::kEvents> PersonWork::blankPlaces() {
    std::array<EventPlace, PersonRecord::kEvents> places;
    // Places start as full-width blanks, so IsBlank and the ditto test in ResolvePlaceShortcut see
    // blank fields.
    for (EventPlace& p : places) p = {std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')};
    return places;
}

PersonWork& FamilyForm::person(FormArea area) {
    // Any area other than Wife or Child, Marriage included, gives the husband; FieldText and
    // SetFieldText handle Marriage before they call this.
    return area == FormArea::Wife ? wife : area == FormArea::Child ? child : husband;
}

const PersonWork& FamilyForm::person(FormArea area) const {
    return area == FormArea::Wife ? wife : area == FormArea::Child ? child : husband;
}

void FamilyForm::clearFamily() {
    // rememberedPlaces is left untouched so that "=" still works in the next family.
    husband = {};
    wife = {};
    child = {};
    marriage = {};
}

namespace {
// The place name and check field of each event of a person or a marriage.
template <std::size_t N>
void ReadPlaces(const DataFileSet& files, const std::array<RecordEvent, N>& events, std::array<EventPlace, N>& places) {
    // Each event's place reference in the record picks the place and check field shown for it.
    for (std::size_t e = 0; e < N; ++e) places[e] = files.readEventPlace(events[e].place);
}
}  // namespace

PersonWork LoadPerson(const DataFileSet& files, int n) {
    PersonWork work;
    work.number = n;
    work.record = files.readPerson(n);
    ReadPlaces(files, work.record.events, work.places);
    return work;
}

MarriageWork LoadMarriage(const DataFileSet& files, int n) {
    MarriageWork work;
    work.number = n;
    work.record = files.readMarriage(n);
    ReadPlaces(files, work.record.events, work.places);
    return work;
}

std::string FieldText(const FamilyForm& form, const FormField& field) {
    // Only date, place and check fields use e, and PersonFields and MarriageFields give those an
    // event of 0 or more.
    const auto e = static_cast<std::size_t>(field.event);
    const auto width = static_cast<std::size_t>(field.width);
    if (field.area == FormArea::Marriage) {
        const MarriageWork& m = form.marriage;
        switch (field.kind) {
            // A marriage has no name, sex, Ref or Occupation, so these kinds give blanks at the
            // field's width.
            case FieldKind::Date: return FitField(m.record.events[e].date, width);
            case FieldKind::Place: return FitField(m.places[e].place, width);
            case FieldKind::Check: return FitField(m.places[e].check, width);
            default: return std::string(width, ' ');
        }
    }
    const PersonWork& p = form.person(field.area);
    switch (field.kind) {
        case FieldKind::Name: return FitField(p.record.name, width);
        // The sex field is always one character, whatever width it was given.
        case FieldKind::Sex: return std::string(1, p.record.sex);
        case FieldKind::Date: return FitField(p.record.events[e].date, width);
        case FieldKind::Place: return FitField(p.places[e].place, width);
        case FieldKind::Check: return FitField(p.places[e].check, width);
        case FieldKind::Ref: return FitField(p.record.reference, width);
        case FieldKind::Occupation: return FitField(p.record.occupation, width);
    }
    return std::string(width, ' ');
}

void SetFieldText(FamilyForm& form, const FormField& field, const std::string& text) {
    const auto e = static_cast<std::size_t>(field.event);
    if (field.area == FormArea::Marriage) {
        MarriageWork& m = form.marriage;
        switch (field.kind) {
            // Text is stored at the record's fixed width, whatever length was typed.
            case FieldKind::Date: m.record.events[e].date = FitField(text, kDateWidth); break;
            case FieldKind::Place: m.places[e].place = FitField(text, LocationRecord::kPlaceWidth); break;
            case FieldKind::Check: m.places[e].check = FitField(text, LocationRecord::kCheckWidth); break;
            default: break;
        }
        return;
    }
    PersonWork& p = form.person(field.area);
    switch (field.kind) {
        case FieldKind::Name: p.record.name = FitField(text, kNameWidth); break;
        // Empty text leaves the sex blank.
        case FieldKind::Sex: p.record.sex = text.empty() ? ' ' : text[0]; break;
        case FieldKind::Date: p.record.events[e].date = FitField(text, kDateWidth); break;
        case FieldKind::Place: p.places[e].place = FitField(text, LocationRecord::kPlaceWidth); break;
        case FieldKind::Check: p.places[e].check = FitField(text, LocationRecord::kCheckWidth); break;
        case FieldKind::Ref: p.record.reference = FitField(text, kRefWidth); break;
        case FieldKind::Occupation: p.record.occupation = FitField(text, kOccupationWidth); break;
    }
}

std::optional<std::string> ResolvePlaceShortcut(const FamilyForm& form, const FormField& field,
                                                const std::string& typed) {
    // Fitting to the place width first means text[0] and substr(1) always exist, even when nothing
    // was typed; for example, "=" alone becomes "=" followed by blanks and recalls the remembered
    // place.
    const std::string text = FitField(typed, LocationRecord::kPlaceWidth);
    if (text[0] == '=' && IsBlank(text.substr(1))) return FitField(form.rememberedPlaces[RememberedPlaceSlot(field)], text.size());
    // A quote or apostrophe must be followed by two blanks: a lone quote, padded, is a ditto,
    // while a place that starts with a quote and then a letter stays as it was typed.
    const bool ditto = (text[0] == '"' || text[0] == '\'') && text.compare(1, 2, "  ") == 0;
    if (!ditto) return text;
    // The first non-blank place in placesAbove's order wins, and it is fitted to the place width.
    for (const std::string* place : placesAbove(form, field))
        if (!IsBlank(*place)) return FitField(*place, text.size());
    // Every place above is blank, so the ditto has nothing to copy.
    return std::nullopt;
}

}  // namespace kw
