/*
 * Writes the data files out as GEDCOM text in one Exporter pass. The constructor takes the record
 * counts from the files' next numbers. run() first marks the *UNKNOWN placeholder persons, then
 * writes the header, each unmarked person, each marriage and the trailer, in that order, because
 * marriage() reads those marks to leave out HUSB and WIFE pointers. Every link goes through
 * checked(), which logs any number outside the file's count and drops it. Totals go into the
 * caller's ExportCounts as records are written.
 */
#include "kwgedcom/gedcom_export.h"

#include <algorithm>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "kwgedcom/gedcom_dates.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/gedcom_names.h"
#include "kwgedcom/slot_tags.h"
#include "platform/cp437.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// TYPE of the EVEN written for a marriage whose place check marks it as not married.
constexpr std::string_view kNotMarriedType = "Not married";
// Passed to event() as the implied check, so a fitted check equal to it writes no _CHK line and
// does not stop the event from being bare.
constexpr std::string_view kNotMarriedCheck = "*NOT ";
// Compared with the right-trimmed person name in findPlaceholders; only such persons can be left
// out.
constexpr std::string_view kUnknownName = "*UNKNOWN";

// Text of the data files as UTF-8, without its trailing blanks.
std::string Utf8(std::string_view cp437Text) { return cp437::ToUtf8(RightTrimmed(cp437Text)); }

// The cross-reference name of person n ("I12") or marriage m ("F3").
std::string Xref(char kind, int n) {
    std::string name(1, kind);
    name += std::to_string(n);
    return name;
}

// Lines of text with "\n" between them.
std::string Joined(const std::vector<std::string>& lines) {
    // Each line is converted from code page 437 on its own; empty lines stay as empty lines
    // between the separators.
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += cp437::ToUtf8(lines[i]);
    }
    return text;
}

class Exporter {
public:
    Exporter(const DataFileSet& files, const ExportSettings& settings, const TextFileReader& readTextFile,
             GedcomLog& log, ExportCounts& counts)
        : files_(files), settings_(settings), readTextFile_(readTextFile), log_(log), counts_(counts) {
        // A next number is one past the last record, so these are the record counts; an empty file
        // gives 0 and its loops do nothing.
        const NextNumbers next = files.nextNumbers();
        persons_ = next.person - 1;
        marriages_ = next.marriage - 1;
        messages_ = next.message - 1;
        locations_ = next.location - 1;
    }

    std::string run();

private:
    void header();
    void person(int n);
    void marriage(int m);
    void event(int level, const SlotTag& tag, const RecordEvent& event, const EventPlace& place,
               std::string_view impliedCheck = {});
    void slotEvent(Slot slot, const RecordEvent& stored, const EventPlace& place);
    void attribute(const SlotTag& tag, std::string_view value);
    void messageNotes(int n, const PersonRecord& r);
    // The link if it names a record of a file of `count` records; else 0, logged.
    int checked(const RecordRef& link, int count, std::string_view owner, std::string_view what);
    EventPlace placeOf(const RecordRef& link, std::string_view owner);
    void findPlaceholders();

    const DataFileSet& files_;
    const ExportSettings& settings_;
    const TextFileReader& readTextFile_;
    GedcomLog& log_;
    ExportCounts& counts_;
    GedcomWriter out_;
    int persons_ = 0;
    int marriages_ = 0;
    int messages_ = 0;
    int locations_ = 0;
    // findPlaceholders sizes this to persons_ + 1 (index 0 unused); it must run before marriage()
    // indexes it.
    std::vector<bool> placeholder_;  // by person number: an *UNKNOWN left out
};

int Exporter::checked(const RecordRef& link, int count, std::string_view owner, std::string_view what) {
    const int n = link.value();
    if (n == 0) return 0;
    if (n >= 1 && n <= count) return n;
    log_.add(0, LogKind::Dangling,
             std::string(owner) + ": " + std::string(what) + " " + std::to_string(n) +
                 " is not in the data files; the link is left out");
    return 0;
}

EventPlace Exporter::placeOf(const RecordRef& link, std::string_view owner) {
    const int n = checked(link, locations_, owner, "the place record");
    // A missing or dangling place reads as blank place and check fields of full width, so event()
    // has nothing of a place to write.
    if (n == 0) return {std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')};
    return files_.readEventPlace(link);
}

void Exporter::header() {
    out_.line(0, "HEAD");
    out_.line(1, "SOUR", "KWGEDCOM");
    out_.line(2, "NAME", "Kinward");
    out_.line(1, "GEDC");
    out_.line(2, "VERS", "5.5.1");
    out_.line(2, "FORM", "LINEAGE-LINKED");
    out_.line(1, "CHAR", "UTF-8");
    // HEAD points at submitter U1, and that record is written right after the header, before any
    // person.
    out_.pointer(1, "SUBM", "U1");
    out_.record("U1", "SUBM");
    out_.line(1, "NAME", kExportSubmitter);
}

void Exporter::event(int level, const SlotTag& tag, const RecordEvent& event, const EventPlace& place,
                     std::string_view impliedCheck) {
    const std::string date = DateToGedcom(event.date, settings_.dates);
    const std::string where = Utf8(place.place);
    const std::string check = FitField(place.check, LocationRecord::kCheckWidth);
    // Nothing is written when date, place and check are all blank, unless an implied check says
    // the event happened (an Other-slot kind or not married).
    if (date.empty() && where.empty() && IsBlank(check) && impliedCheck.empty()) return;
    // An event known to have happened, with nothing more to say of it: "DIV Y".
    const bool bare = date.empty() && where.empty() && (IsBlank(check) || check == impliedCheck);
    // With a blank date and place, "1 DIV Y" marks a known event; an event with a TYPE gets no Y,
    // as its TYPE line follows instead.
    out_.line(level, tag.tag, bare && tag.type.empty() ? "Y" : "");
    if (!tag.type.empty()) out_.line(level + 1, "TYPE", cp437::ToUtf8(tag.type));
    if (!date.empty()) out_.line(level + 1, "DATE", cp437::ToUtf8(date));
    if (!where.empty()) out_.line(level + 1, "PLAC", where);
    // The implied check is not repeated, since the tag or TYPE already carries it.
    if (!IsBlank(check) && check != impliedCheck) out_.line(level + 1, "_CHK", Utf8(check));
}

// The event of a slot under the slot's tag, or under the tag an Other
// slot's check field names ("*DIV": the event an import put there).
void Exporter::slotEvent(Slot slot, const RecordEvent& stored, const EventPlace& place) {
    if (slot == Slot::Other || slot == Slot::MarriageOther) {
        // OtherSlotKind reads a tag from the check field; when it gives one, the check itself is
        // the implied check, so a check that is only that mark writes no _CHK.
        const std::string kind = OtherSlotKind(place.check, slot == Slot::Other);
        if (!kind.empty()) {
            event(1, {kind, ""}, stored, place, FitField(place.check, LocationRecord::kCheckWidth));
            return;
        }
    }
    // Otherwise the tag comes from the slot and the user's option labels.
    event(1, TagForSlot(slot, settings_.options), stored, place);
}

void Exporter::attribute(const SlotTag& tag, std::string_view value) {
    // A blank value writes nothing, not even its TYPE line.
    if (IsBlank(value)) return;
    out_.line(1, tag.tag, Utf8(value));
    if (!tag.type.empty()) out_.line(2, "TYPE", cp437::ToUtf8(tag.type));
}

// The message lines as one note, a blank line for an empty slot between
// lines; the text file of each "$$" line as a note of its own.
void Exporter::messageNotes(int n, const PersonRecord& r) {
    const std::string owner = "person " + std::to_string(n);
    std::vector<std::string> lines;
    for (const RecordRef& slot : r.messages) {
        const int m = checked(slot, messages_, owner, "the message line");
        // A dangling or empty link gives an empty line, so later lines keep their place as the
        // blank lines between them.
        lines.push_back(m == 0 ? std::string() : RightTrimmed(files_.readMessage(m).text));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return;
    out_.text(1, "NOTE", Joined(lines));

    // Names are kept in upper case, so a file named by several $$ lines in any letter case is
    // written once.
    std::vector<std::string> done;
    for (const std::string& line : lines) {
        const std::optional<std::string> linked = LinkedTextFile(line);
        if (!linked) continue;
        const std::string& name = *linked;
        if (name.empty() || std::find(done.begin(), done.end(), UpperAscii(name)) != done.end()) continue;
        done.push_back(UpperAscii(name));
        const std::optional<std::string> bytes = readTextFile_(name);
        if (!bytes) {
            // The $$ line itself is still in the first NOTE; only the file's own NOTE is skipped.
            log_.add(0, LogKind::Dangling, owner + ": the text file " + cp437::ToUtf8(name) + " cannot be read; only its $$ line is exported");
            continue;
        }
        out_.text(1, "NOTE", Joined(TextLines(*bytes)));
        // Only the part after the last slash, backslash or colon goes into _FILE: "C:\TEXT\A.TXT"
        // gives "A.TXT".
        const std::size_t cut = name.find_last_of("/\\:");
        out_.line(2, "_FILE", cp437::ToUtf8(cut == std::string::npos ? name : name.substr(cut + 1)));
        ++counts_.textFiles;
    }
}

void Exporter::person(int n) {
    const PersonRecord r = files_.readPerson(n);
    const std::string owner = "person " + std::to_string(n);
    const Options& o = settings_.options;
    out_.record(Xref('I', n), "INDI");
    // The no-surname mark is judged from the name and the reserved215 field; an empty GEDCOM name
    // writes no NAME line.
    if (const std::string name = GedcomName(r.name, HasNoSurnameMark(r.name, r.reserved215)); !name.empty())
        out_.line(1, "NAME", cp437::ToUtf8(name));
    // Any sex other than M or F goes out as U.
    out_.line(1, "SEX", r.sex == 'M' ? "M" : r.sex == 'F' ? "F" : "U");
    for (std::size_t e = 0; e < PersonRecord::kEvents; ++e)
        slotEvent(kPersonEventSlots[e], r.events[e], placeOf(r.events[e].place, owner));
    attribute(TagForSlot(Slot::Ref, o), r.reference);
    attribute(TagForSlot(Slot::Occupation, o), r.occupation);
    messageNotes(n, r);
    // Each parents' marriage gets its own FAMC, with PEDI adopted only when that link's own flag
    // is 'A'.
    if (const int m = checked(r.parents, marriages_, owner, "the parents' marriage")) {
        out_.pointer(1, "FAMC", Xref('F', m));
        if (r.adopted == 'A') out_.line(2, "PEDI", "adopted");
    }
    if (const int m = checked(r.secondParents, marriages_, owner, "the second parents' marriage")) {
        out_.pointer(1, "FAMC", Xref('F', m));
        if (r.secondAdopted == 'A') out_.line(2, "PEDI", "adopted");
    }
    for (const RecordRef& slot : r.spouses)
        if (const int m = checked(slot, marriages_, owner, "the marriage")) out_.pointer(1, "FAMS", Xref('F', m));
}

void Exporter::marriage(int m) {
    const MarriageRecord r = files_.readMarriage(m);
    const std::string owner = "marriage " + std::to_string(m);
    out_.record(Xref('F', m), "FAM");
    // checked() keeps h in range before placeholder_ is indexed; a left-out placeholder gets no
    // HUSB, as it has no record.
    if (const int h = checked(r.husband, persons_, owner, "the husband"); h > 0 && !placeholder_[static_cast<std::size_t>(h)])
        out_.pointer(1, "HUSB", Xref('I', h));
    if (const int w = checked(r.wife, persons_, owner, "the wife"); w > 0 && !placeholder_[static_cast<std::size_t>(w)])
        out_.pointer(1, "WIFE", Xref('I', w));
    const EventPlace married = placeOf(r.events[MarriageRecord::Married].place, owner);
    // The not-married mark is tested in any letter case; such a marriage becomes an EVEN of TYPE
    // "Not married" instead of the slot's own tag.
    if (MarkedNotMarried(married.check, LetterCase::Any))
        event(1, {"EVEN", std::string(kNotMarriedType)}, r.events[MarriageRecord::Married], married, kNotMarriedCheck);
    else
        event(1, TagForSlot(Slot::Married, settings_.options), r.events[MarriageRecord::Married], married);
    slotEvent(Slot::MarriageOther, r.events[MarriageRecord::Other], placeOf(r.events[MarriageRecord::Other].place, owner));
    for (const RecordRef& slot : r.children)
        if (const int c = checked(slot, persons_, owner, "the child")) out_.pointer(1, "CHIL", Xref('I', c));
}

// The *UNKNOWN persons data entry or an import adds for a marriage without
// a husband or a wife stand for nobody, and GEDCOM needs no record for a
// missing spouse: such a person (named *UNKNOWN, nothing else filled in, and
// named by nothing but his one marriage, as its husband or wife) is left
// out, unless his marriage would keep neither a spouse nor a child without
// him, which would leave a family that is not there.
void Exporter::findPlaceholders() {
    placeholder_.assign(static_cast<std::size_t>(persons_) + 1, false);
    // Counts husband, wife and child links from all marriages; links out of range are not counted.
    std::vector<int> named(static_cast<std::size_t>(persons_) + 1, 0);  // links of marriages to each person
    auto countLink = [&](const RecordRef& link) {
        const int n = link.value();
        if (n >= 1 && n <= persons_) ++named[static_cast<std::size_t>(n)];
    };
    for (int m = 1; m <= marriages_; ++m) {
        const MarriageRecord r = files_.readMarriage(m);
        countLink(r.husband);
        countLink(r.wife);
        for (const RecordRef& c : r.children) countLink(c);
    }
    std::vector<int> marriageOf(static_cast<std::size_t>(persons_) + 1, 0);
    for (int n = 1; n <= persons_; ++n) {
        const PersonRecord r = files_.readPerson(n);
        // A candidate must be named *UNKNOWN and named by exactly one link in all marriages.
        if (RightTrimmed(r.name) != kUnknownName || named[static_cast<std::size_t>(n)] != 1) continue;
        const bool blank =
            std::all_of(r.events.begin(), r.events.end(),
                        [](const RecordEvent& e) { return IsBlank(e.date) && e.place.none(); }) &&
            IsBlank(r.reference) && IsBlank(r.occupation) && r.parents.none() && r.secondParents.none() &&
            std::all_of(r.messages.begin(), r.messages.end(), [](const RecordRef& l) { return l.none(); });
        // Exactly one filled spouse slot is required; find_if then finds that same slot, and it
        // must name a marriage in range.
        const auto spouses = std::count_if(r.spouses.begin(), r.spouses.end(), [](const RecordRef& s) { return !s.none(); });
        const auto slot = std::find_if(r.spouses.begin(), r.spouses.end(), [](const RecordRef& s) { return !s.none(); });
        if (!blank || spouses != 1 || slot->value() < 1 || slot->value() > marriages_) continue;
        const MarriageRecord m = files_.readMarriage(slot->value());
        // That marriage must name the person as husband or wife, not as a child.
        if (m.husband.value() == n || m.wife.value() == n) marriageOf[static_cast<std::size_t>(n)] = slot->value();
    }
    // Example: marriage 5 with husband 9 (*UNKNOWN) and a real wife 10 leaves 9 out. If both
    // spouses are candidates and there is no child, neither is left out, so the family keeps both.
    for (int n = 1; n <= persons_; ++n) {
        const int m = marriageOf[static_cast<std::size_t>(n)];
        if (m == 0) continue;
        const MarriageRecord r = files_.readMarriage(m);
        const int other = r.husband.value() == n ? r.wife.value() : r.husband.value();
        const bool otherStays = other >= 1 && other <= persons_ && marriageOf[static_cast<std::size_t>(other)] == 0;
        const bool child = std::any_of(r.children.begin(), r.children.end(), [&](const RecordRef& c) {
            return c.value() >= 1 && c.value() <= persons_;
        });
        placeholder_[static_cast<std::size_t>(n)] = otherStays || child;
    }
}

std::string Exporter::run() {
    // Must come first: marriage() reads placeholder_ for every HUSB and WIFE.
    findPlaceholders();
    header();
    for (int n = 1; n <= persons_; ++n) {
        if (placeholder_[static_cast<std::size_t>(n)]) {
            ++counts_.placeholders;
            continue;
        }
        person(n);
        ++counts_.persons;
    }
    for (int m = 1; m <= marriages_; ++m) marriage(m);
    out_.line(0, "TRLR");
    // Every marriage number is written, so the count is the file's count, dangling links and all.
    counts_.marriages = marriages_;
    return out_.output();
}

}  // namespace

std::string ExportGedcom(const DataFileSet& files, const ExportSettings& settings, const TextFileReader& readTextFile,
                         GedcomLog& log, ExportCounts& counts) {
    // A fresh Exporter starts an empty writer; persons, placeholders and textFiles are added to
    // the caller's values, while marriages is set.
    return Exporter(files, settings, readTextFile, log, counts).run();
}

}  // namespace kw
