/*
 * Describes and fills every field a custom report can print. kCatalogue maps each field number to
 * its design-screen text, its heading and its default length, and labelled entries take part of
 * their text from the user's renamed labels in FieldLabels. Check fields 41 to 47 are not in the
 * catalogue and get their heading and length from fixed rules. FieldValue gets the raw text from
 * rawValue, which reads the person's record, the parents' and first marriage's records and their
 * event places, then fills or cuts it to the length and adds one separating blank.
 */
#include "kinward/reports/custom_fields.h"

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

// Which of the user's labels a catalogue line and heading are built on.
enum class Label { None, Baptized, Buried, Other, Ref, Occupation, Marriage };

// One field of the catalogue. Without a label the designer text is `text`
// and the heading is `heading`; with one, the designer text is text + label
// + after and the heading is the label + heading.
struct FieldEntry {
    // Catalogue field number; entryOf finds an entry by this number, not by its place in the
    // array.
    int number;
    Label label;
    std::string_view text;
    std::string_view after;
    std::string_view heading;
    // Default print length copied by DefaultLengths; 0 for field 31, which only ends a line.
    int length;
};

// Numbers 28, 29 and 35 to 49 have no entry here, so entryOf returns null for them. Check fields
// 41 to 47 are handled by isCheckField instead.
constexpr FieldEntry kCatalogue[] = {
    {1, Label::None, "1 - computer number", "", "Num", 4},
    {2, Label::None, "2 - name (first middle last)", "", "Name", 40},
    {3, Label::None, "3 - name (last, first)", "", "Name", 40},
    {4, Label::None, "4 - sex", "", "Sex", 1},
    {5, Label::None, "5 - birth date", "", "Birth date", 15},
    {6, Label::None, "6 - birth place", "", "Birth place", 40},
    {7, Label::Baptized, "7 - ", " date", "", 15},
    {8, Label::Baptized, "8 - ", " place", " Place", 40},
    {9, Label::None, "9 - death date", "", "Died", 15},
    {10, Label::None, "10- death place", "", "Place of death", 40},
    {11, Label::Buried, "11- ", " date", "", 15},
    {12, Label::Buried, "12- ", " place", " Place", 40},
    {13, Label::Other, "13- ", " date", "", 15},
    {14, Label::Other, "14- ", " place", " Place", 40},
    {15, Label::Ref, "15- ", "", "", 15},
    {16, Label::Occupation, "16- ", "", "", 25},
    {17, Label::None, "17- father's name", "", "Father", 40},
    {18, Label::None, "18- mother's name", "", "Mother", 40},
    {19, Label::None, "19- 1st spouse's name", "", "Spouse", 40},
    {20, Label::None, "20- marriage date", "", "Marriage", 15},
    {21, Label::None, "21- marriage place", "", "Place of marriage", 40},
    {22, Label::Marriage, "22- ", " date", "", 15},
    {23, Label::Marriage, "23- ", " place", " Place", 40},
    {24, Label::None, "24- number of marriages", "", "Marriages", 1},
    {25, Label::None, "25- number of children", "", "Children", 2},
    {26, Label::None, "26- Soundex code", "", "Soundex", 8},
    {27, Label::None, "27- last spouse's name", "", "Spouse", 40},
    {30, Label::None, "30- spaces or margin", "", "", 5},
    {31, Label::None, "31- extra CR/LF", "", "", 0},
    {32, Label::None, "32- father's number", "", "Father", 4},
    {33, Label::None, "33- mother's number", "", "Mother", 4},
    {34, Label::None, "34- 1st spouse's number", "", "Spouse", 4},
};

// Check fields from 41 upward index the person's event places while below 41 +
// PersonRecord::kEvents; 46 and 47 read the first marriage's two events.
constexpr int kFirstCheckField = 41;
constexpr int kLastCheckField = 47;
constexpr int kCheckLength = 5;

// Linear search; null for any number without a catalogue entry, the check fields included.
const FieldEntry* entryOf(int field) {
    for (const FieldEntry& e : kCatalogue)
        if (e.number == field) return &e;
    return nullptr;
}

bool isCheckField(int field) { return field >= kFirstCheckField && field <= kLastCheckField; }

// Label values Baptized to Occupation are 1 to 5 in the enum, so subtracting 1 gives index 0 to 4
// in the person array. Callers deal with Label::None before calling, since it has no slot.
const std::string& labelText(const FieldLabels& labels, Label label) {
    if (label == Label::Marriage) return labels.marriage;
    return labels.person[static_cast<std::size_t>(label) - 1];
}

// An all-blank text gives an empty string.
std::string withoutLeadingBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A name as the name fields print it: cut to the length (shortened the
// FitName way under 40), and blank for the stand-in name of an unknown person.
std::string printedName(const std::string& name, int length) {
    if (UpperAscii(name.substr(0, 12)) == "*UNKNOWN    ") return {};
    return length < kNameLength ? FitName(name, length) : name;
}

// The last four characters of a date once its trailing blanks are gone: the year.
std::string yearOf(const std::string& date) {
    // Example: "12 MAR 1850   " trims to 11 characters, so the substring starts at 7 and gives
    // "1850". A date of 4 characters or fewer is returned whole, and an empty one gives an empty
    // text.
    const std::size_t used = TrimmedLength(date);
    return date.substr(used > 4 ? used - 4 : 0, used > 4 ? 4 : used);
}

// The partner in a marriage: the husband for a woman, else the wife.
int partnerIn(const MarriageRecord& marriage, char sex) {
    // The sex decides which side is the partner, so any sex other than 'F' takes the wife.
    return (sex == 'F' ? marriage.husband : marriage.wife).value();
}

// Reads only the first spouse slot, whereas lastMarriage skips empty slots from the end.
int firstMarriage(const PersonRecord& person) { return person.spouses[0].value(); }

int lastMarriage(const PersonRecord& person) {
    // Scans from the last slot backward and returns the first slot that is not empty; 0 when every
    // slot is empty.
    for (auto slot = person.spouses.rbegin(); slot != person.spouses.rend(); ++slot)
        if (!slot->none()) return slot->value();
    return 0;
}

std::string nameOf(const DataFileSet& files, int n, int length) {
    // Number 0 gives an empty text without reading the person file.
    return n == 0 ? std::string() : printedName(files.readPerson(n).name, length);
}

std::string numberOf(int n) { return n == 0 ? std::string() : NumberText(n); }

int marriageCount(const PersonRecord& person) {
    int count = 0;
    for (const RecordRef& slot : person.spouses) count += slot.none() ? 0 : 1;
    return count;
}

// Reads each marriage record in a non-empty spouse slot and counts the filled child slots across
// all of them.
int childCount(const PersonRecord& person, const DataFileSet& files) {
    int count = 0;
    for (const RecordRef& slot : person.spouses) {
        if (slot.none()) continue;
        for (const RecordRef& child : files.readMarriage(slot.value()).children) count += child.none() ? 0 : 1;
    }
    return count;
}

// The value of a field before it is filled to its length.
std::string rawValue(int field, int length, const PersonWork& person, const DataFileSet& files) {
    const PersonRecord& p = person.record;
    auto date = [&](PersonRecord::Event e) { return p.events[e].date; };
    auto place = [&](PersonRecord::Event e) { return person.places[e].place; };
    const int parents = p.parents.value();
    const MarriageRecord parentsMarriage = parents == 0 ? MarriageRecord{} : files.readMarriage(parents);
    const int first = firstMarriage(p);
    const MarriageRecord firstFamily = first == 0 ? MarriageRecord{} : files.readMarriage(first);
    // Empty when there is no first marriage or the event has no place; otherwise the check text of
    // that event's place record.
    auto marriageCheck = [&](MarriageRecord::Event e) {
        if (first == 0 || firstFamily.events[e].place.none()) return std::string();
        return files.readEventPlace(firstFamily.events[e].place).check;
    };
    switch (field) {
        case 1: return p.number;
        case 2: return printedName(p.name, length);
        case 3: {
            const std::string name = LastNameFirst(length < kNameLength ? FitName(p.name, length - 1) : p.name);
            return UpperAscii(name).starts_with("*UNKNOWN    ") ? std::string() : name;
        }
        case 4: return std::string(1, p.sex);
        // A length of exactly 4 prints only the year, for example "1850" from "12 MAR 1850".
        case 5: return length == 4 ? yearOf(date(PersonRecord::Born)) : date(PersonRecord::Born);
        case 6: return place(PersonRecord::Born);
        case 7: return date(PersonRecord::Baptized);
        case 8: return place(PersonRecord::Baptized);
        case 9: return length == 4 ? yearOf(date(PersonRecord::Died)) : date(PersonRecord::Died);
        case 10: return place(PersonRecord::Died);
        case 11: return date(PersonRecord::Buried);
        case 12: return place(PersonRecord::Buried);
        case 13: return date(PersonRecord::Other);
        case 14: return place(PersonRecord::Other);
        case 15: return p.reference;
        case 16: return p.occupation;
        case 17: return nameOf(files, parentsMarriage.husband.value(), length);
        case 18: return nameOf(files, parentsMarriage.wife.value(), length);
        // The first spouse comes from the first marriage, the husband or the wife depending on the
        // person's sex.
        case 19: return first == 0 ? std::string() : nameOf(files, partnerIn(firstFamily, p.sex), length);
        case 20: return first == 0 ? std::string() : firstFamily.events[MarriageRecord::Married].date;
        case 21:
            return first == 0 ? std::string() : files.readEventPlace(firstFamily.events[MarriageRecord::Married].place).place;
        case 22: return first == 0 ? std::string() : firstFamily.events[MarriageRecord::Other].date;
        case 23:
            return first == 0 ? std::string() : files.readEventPlace(firstFamily.events[MarriageRecord::Other].place).place;
        case 24: return std::to_string(marriageCount(p));
        case 25: return std::to_string(childCount(p, files));
        case 26: return SoundexCode(p.name);
        case 27: {
            const int last = lastMarriage(p);
            return last == 0 ? std::string() : nameOf(files, partnerIn(files.readMarriage(last), p.sex), length);
        }
        case 32: return numberOf(parentsMarriage.husband.value());
        case 33: return numberOf(parentsMarriage.wife.value());
        case 34: return first == 0 ? std::string() : numberOf(partnerIn(firstFamily, p.sex));
        case 46: return marriageCheck(MarriageRecord::Married);
        case 47: return marriageCheck(MarriageRecord::Other);
        default: break;
    }
    // Fields 41 upward take the check of the person's matching event place, field 41 being event
    // 0.
    if (field >= kFirstCheckField && field < kFirstCheckField + PersonRecord::kEvents)
        return person.places[static_cast<std::size_t>(field - kFirstCheckField)].check;
    // Any other number gives an empty text.
    return {};
}

}  // namespace

FieldLabels FieldLabels::from(const Options& options) {
    // The order of the person array has to match the Label enum: Baptized, Buried, Other, Ref,
    // Occupation.
    return {{withoutLeadingBlanks(options.baptizedLabel()), withoutLeadingBlanks(options.buriedLabel()),
             withoutLeadingBlanks(options.otherLabel()), withoutLeadingBlanks(options.refLabel()),
             withoutLeadingBlanks(options.occupationLabel())},
            withoutLeadingBlanks(options.marriageOtherLabel())};
}

// Prints when the number is in the catalogue or is a check field 41 to 47.
bool FieldPrints(int field) { return entryOf(field) != nullptr || isCheckField(field); }

FieldLengths DefaultLengths() {
    // Starts from all zeros, so index 0 and every number that prints nothing keep length 0.
    FieldLengths lengths{};
    for (const FieldEntry& e : kCatalogue) lengths[static_cast<std::size_t>(e.number)] = e.length;
    for (int f = kFirstCheckField; f <= kLastCheckField; ++f) lengths[static_cast<std::size_t>(f)] = kCheckLength;
    return lengths;
}

// Labelled entries build their text from the entry's text, the user's label and the entry's after
// text; for example field 8 becomes "8 - " + label + " place".
std::string DesignerText(int field, const FieldLabels& labels) {
    const FieldEntry* e = entryOf(field);
    if (e == nullptr) return {};
    if (e->label == Label::None) return std::string(e->text);
    return std::string(e->text) + labelText(labels, e->label) + std::string(e->after);
}

std::string FieldHeading(int field, const FieldLabels& labels) {
    // Check fields are numbered from 1: field 43 gives "ck 3".
    if (isCheckField(field)) return "ck " + std::to_string(field - kFirstCheckField + 1);
    const FieldEntry* e = entryOf(field);
    if (e == nullptr) return {};
    if (e->label == Label::None) return std::string(e->heading);
    return labelText(labels, e->label) + std::string(e->heading);
}

std::string FieldValue(int field, int length, const PersonWork& person, const DataFileSet& files) {
    // Fields that print nothing and the line end give an empty text, so they take no width on the
    // line.
    if (!FieldPrints(field) || field == kLineEndField) return {};
    // A negative length is treated as 0.
    const auto width = static_cast<std::size_t>(length < 0 ? 0 : length);
    // Field 30 gives its blanks with no separating blank added.
    if (field == kSpacesField) return std::string(width, ' ');
    // Example: field 4 at length 1 for a man gives "M ", two characters.
    return FitField(rawValue(field, length, person, files), width) + " ";
}

}  // namespace kw
