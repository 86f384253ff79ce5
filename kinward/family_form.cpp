#include "kinward/family_form.h"

#include <cctype>

#include "common/console/display.h"
#include "kinward/kinward_state.h"

namespace kw {

namespace {

constexpr int kDateWidth = 15;
constexpr int kPlaceWidth = static_cast<int>(LocationRecord::kPlaceWidth);
constexpr int kCheckWidth = static_cast<int>(LocationRecord::kCheckWidth);
constexpr int kNameWidth = 40;
constexpr int kRefWidth = 15;
constexpr int kOccupationWidth = 25;

// The remembered-place slot of a place field.
std::size_t placeKind(const FormField& field) {
    const int base = field.area == FormArea::Marriage ? PersonRecord::kEvents : 0;
    return static_cast<std::size_t>(base + field.event);
}

// The places above a field, nearest first.
std::vector<const std::string*> placesAbove(const FamilyForm& form, const FormField& field) {
    std::vector<const std::string*> above;
    auto addPerson = [&](const PersonWork& p, int fromEvent) {
        for (int e = fromEvent; e >= 0; --e) above.push_back(&p.places[static_cast<std::size_t>(e)].place);
    };
    constexpr int last = PersonRecord::kEvents - 1;
    switch (field.area) {
        case FormArea::Husband:
            addPerson(form.husband, field.event - 1);
            break;
        case FormArea::Wife:
            addPerson(form.wife, field.event - 1);
            addPerson(form.husband, last);
            break;
        case FormArea::Child:
            addPerson(form.child, field.event - 1);
            addPerson(form.wife, last);
            addPerson(form.husband, last);
            break;
        case FormArea::Marriage:
            addPerson(form.wife, last);
            addPerson(form.husband, last);
            break;
    }
    return above;
}

std::uint8_t dataAttr(KinwardState& st) { return st.colours().dataText(); }

}  // namespace

std::vector<FormField> PersonFields(FormArea area, int nameRow, bool withSex) {
    std::vector<FormField> fields;
    fields.push_back({FieldKind::Name, area, -1, nameRow, kNameColumn, kNameWidth});
    if (withSex) fields.push_back({FieldKind::Sex, area, -1, nameRow, kSexColumn, 1});
    for (int e = 0; e < PersonRecord::kEvents; ++e) {
        const int row = nameRow + 1 + e;
        fields.push_back({FieldKind::Date, area, e, row, kDateColumn, kDateWidth});
        fields.push_back({FieldKind::Place, area, e, row, kPlaceColumn, kPlaceWidth});
        fields.push_back({FieldKind::Check, area, e, row, kCheckColumn, kCheckWidth});
    }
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

int NextField(const std::vector<FormField>& fields, int index, int exitCode, bool checkFields) {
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
    for (EventPlace& p : places) p = {std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')};
    return places;
}

PersonWork& FamilyForm::person(FormArea area) {
    return area == FormArea::Wife ? wife : area == FormArea::Child ? child : husband;
}

const PersonWork& FamilyForm::person(FormArea area) const {
    return area == FormArea::Wife ? wife : area == FormArea::Child ? child : husband;
}

void FamilyForm::clearFamily() {
    husband = {};
    wife = {};
    child = {};
    marriage = {};
}

namespace {
// The place name and check field of each event of a person or a marriage.
template <std::size_t N>
void readPlaces(const DataFileSet& files, const std::array<RecordEvent, N>& events, std::array<EventPlace, N>& places) {
    for (std::size_t e = 0; e < N; ++e) places[e] = files.readEventPlace(events[e].place);
}
}  // namespace

PersonWork LoadPerson(const DataFileSet& files, int n) {
    PersonWork work;
    work.number = n;
    work.record = files.readPerson(n);
    readPlaces(files, work.record.events, work.places);
    return work;
}

MarriageWork LoadMarriage(const DataFileSet& files, int n) {
    MarriageWork work;
    work.number = n;
    work.record = files.readMarriage(n);
    readPlaces(files, work.record.events, work.places);
    return work;
}

void ShowPerson(KinwardState& st, const PersonWork& person, int nameRow) {
    Page& page = st.console.page();
    const std::uint8_t data = dataAttr(st);
    page.put(nameRow, 2, person.hasMessages() ? "*" : " ", data);
    page.put(nameRow, kNameColumn, FitField(person.record.name, kNameWidth), data);
    page.put(nameRow, kSexColumn, std::string(1, person.record.sex), data);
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
    st.console.page().put(nameRow, kNumberColumn, number == 0 ? std::string(5, ' ') : NumberText(number), dataAttr(st));
}

void ShowMarriage(KinwardState& st, const MarriageWork& marriage, int firstRow) {
    Page& page = st.console.page();
    const std::uint8_t data = dataAttr(st);
    for (int e = 0; e < MarriageRecord::kEvents; ++e) {
        const auto i = static_cast<std::size_t>(e);
        page.put(firstRow + e, kDateColumn, FitField(marriage.record.events[i].date, kDateWidth), data);
        page.put(firstRow + e, kPlaceColumn, FitField(marriage.places[i].place, LocationRecord::kPlaceWidth), data);
        page.put(firstRow + e, kCheckColumn, FitField(marriage.places[i].check, LocationRecord::kCheckWidth), data);
    }
}

void ClearMarriageArea(KinwardState& st, int firstRow) { ShowMarriage(st, MarriageWork{}, firstRow); }

std::string FieldText(const FamilyForm& form, const FormField& field) {
    const auto e = static_cast<std::size_t>(field.event);
    const auto width = static_cast<std::size_t>(field.width);
    if (field.area == FormArea::Marriage) {
        const MarriageWork& m = form.marriage;
        switch (field.kind) {
            case FieldKind::Date: return FitField(m.record.events[e].date, width);
            case FieldKind::Place: return FitField(m.places[e].place, width);
            case FieldKind::Check: return FitField(m.places[e].check, width);
            default: return std::string(width, ' ');
        }
    }
    const PersonWork& p = form.person(field.area);
    switch (field.kind) {
        case FieldKind::Name: return FitField(p.record.name, width);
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
    const std::string text = FitField(typed, LocationRecord::kPlaceWidth);
    if (text[0] == '=' && IsBlank(text.substr(1))) return FitField(form.rememberedPlaces[placeKind(field)], text.size());
    const bool ditto = (text[0] == '"' || text[0] == '\'') && text.compare(1, 2, "  ") == 0;
    if (!ditto) return text;
    for (const std::string* place : placesAbove(form, field))
        if (!IsBlank(*place)) return FitField(*place, text.size());
    return std::nullopt;
}

int EditFormField(KinwardState& st, const FormField& field) {
    FamilyForm& form = st.family;
    Page& page = st.console.page();
    for (;;) {
        std::string text = FieldText(form, field);
        const int code = st.editor.edit(field.row, field.col, text);
        switch (field.kind) {
            case FieldKind::Date: {
                DateConversion date = ConvertTypedDate(text, st.dates, page, field.row, field.col, dataAttr(st));
                if (date.bell) st.console.beep();
                SetFieldText(form, field, date.text);
                return code;
            }
            case FieldKind::Place: {
                std::optional<std::string> place = ResolvePlaceShortcut(form, field, text);
                if (!place) {
                    st.console.beep();
                    continue;
                }
                page.put(field.row, field.col, *place, dataAttr(st));
                SetFieldText(form, field, *place);
                if (!IsBlank(*place)) form.rememberedPlaces[placeKind(field)] = *place;
                return code;
            }
            case FieldKind::Sex: {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
                // Still blank, the sex may be left to go back, to save, or for the
                // message lines (after which it is asked again).
                const bool leftBlank = c == ' ' && (code == kExitDone || code == kExitPrevious || code == kExitF5);
                if (c != 'M' && c != 'F' && c != '?' && !leftBlank) {
                    st.console.beep();
                    continue;
                }
                page.put(field.row, field.col, std::string(1, c), dataAttr(st));
                SetFieldText(form, field, std::string(1, c));
                return code;
            }
            case FieldKind::Name:
                // A person always has a name, and "#" would read as a code number.
                if (IsBlank(text) || text[0] == '#') {
                    st.console.beep();
                    page.put(field.row, field.col, FieldText(form, field), dataAttr(st));
                    continue;
                }
                SetFieldText(form, field, text);
                return code;
            default:
                SetFieldText(form, field, text);
                return code;
        }
    }
}

FileResult StorePerson(KinwardState& st, PersonWork& person) {
    FileResult result = st.files.savePerson(person.number, person.record, person.places, st.next);
    if (!result.ok()) return result;
    person.number = result.number;
    if (result.beep) st.console.beep();
    if (Status keyed = st.storeNameKey(person.number, person.record.name); !keyed) return {keyed};
    if (Status flushed = st.files.flush(); !flushed) return {flushed};
    return result;
}

FileResult StoreMarriage(KinwardState& st, MarriageWork& marriage) {
    FileResult result = st.files.saveMarriage(marriage.number, marriage.record, marriage.places, st.next);
    if (!result.ok()) return result;
    if (result.beep) st.console.beep();
    if (Status flushed = st.files.flush(); !flushed) return {flushed};
    return result;
}

void PatchPersonLabels(const Options& options, Page& page, int nameRow, std::uint8_t attribute) {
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
        page.put(kAddMarriageRow + 1, 3, options.marriageOtherLabel(), attribute);
    } else {
        PatchPersonLabels(options, page, kModifyPersonRow, attribute);
        page.put(kModifyMarriageRow + 1, 3, options.marriageOtherLabel(), attribute);
    }
}

void DrawFormWithLabels(KinwardState& st, FormLayout layout) {
    const ImageId image = layout == FormLayout::AddFamily ? ImageId::AddFamily : ImageId::Modify;
    const std::uint8_t form = st.colours().formText();
    st.display.showImage(image, st.options.screenEffects() == 1, Display::Transition::ExplodingBox, 240,
                         [&](Page& page) { PatchLabels(st.options, page, layout, form); });
}

}  // namespace kw
