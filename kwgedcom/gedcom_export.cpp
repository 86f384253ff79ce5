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

constexpr std::string_view kNotMarriedType = "Not married";
constexpr std::string_view kNotMarriedCheck = "*NOT ";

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
    void attribute(const SlotTag& tag, std::string_view value);
    void messageNotes(int n, const PersonRecord& r);
    // The link if it names a record of a file of `count` records; else 0, logged.
    int checked(const RecordRef& link, int count, std::string_view owner, std::string_view what);
    EventPlace placeOf(const RecordRef& link, std::string_view owner);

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
    out_.pointer(1, "SUBM", "U1");
    out_.record("U1", "SUBM");
    out_.line(1, "NAME", "Kinward user");
}

void Exporter::event(int level, const SlotTag& tag, const RecordEvent& event, const EventPlace& place,
                     std::string_view impliedCheck) {
    const std::string date = DateToGedcom(event.date, settings_.dates);
    const std::string where = Utf8(place.place);
    const std::string check = FitField(place.check, LocationRecord::kCheckWidth);
    if (date.empty() && where.empty() && IsBlank(check) && impliedCheck.empty()) return;
    out_.line(level, tag.tag);
    if (!tag.type.empty()) out_.line(level + 1, "TYPE", cp437::ToUtf8(tag.type));
    if (!date.empty()) out_.line(level + 1, "DATE", cp437::ToUtf8(date));
    if (!where.empty()) out_.line(level + 1, "PLAC", where);
    if (!IsBlank(check) && check != impliedCheck) out_.line(level + 1, "_CHK", Utf8(check));
}

void Exporter::attribute(const SlotTag& tag, std::string_view value) {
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
        lines.push_back(m == 0 ? std::string() : RightTrimmed(files_.readMessage(m).text));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return;
    out_.text(1, "NOTE", Joined(lines));

    std::vector<std::string> done;
    for (const std::string& line : lines) {
        if (!line.starts_with("$$")) continue;
        const std::string name = RightTrimmed(std::string_view(line).substr(2, 35));
        if (name.empty() || std::find(done.begin(), done.end(), UpperAscii(name)) != done.end()) continue;
        done.push_back(UpperAscii(name));
        const std::optional<std::string> bytes = readTextFile_(name);
        if (!bytes) {
            log_.add(0, LogKind::Dangling, owner + ": the text file " + cp437::ToUtf8(name) + " cannot be read; only its $$ line is exported");
            continue;
        }
        out_.text(1, "NOTE", Joined(TextLines(*bytes)));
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
    if (const std::string name = GedcomName(r.name); !name.empty()) out_.line(1, "NAME", cp437::ToUtf8(name));
    out_.line(1, "SEX", r.sex == 'M' ? "M" : r.sex == 'F' ? "F" : "U");
    for (std::size_t e = 0; e < PersonRecord::kEvents; ++e)
        event(1, TagForSlot(kPersonEventSlots[e], o), r.events[e], placeOf(r.events[e].place, owner));
    attribute(TagForSlot(Slot::Ref, o), r.reference);
    attribute(TagForSlot(Slot::Occupation, o), r.occupation);
    messageNotes(n, r);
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
    if (const int h = checked(r.husband, persons_, owner, "the husband")) out_.pointer(1, "HUSB", Xref('I', h));
    if (const int w = checked(r.wife, persons_, owner, "the wife")) out_.pointer(1, "WIFE", Xref('I', w));
    const EventPlace married = placeOf(r.events[MarriageRecord::Married].place, owner);
    if (UpperAscii(married.check).starts_with(kNotMarriedCheck))
        event(1, {"EVEN", std::string(kNotMarriedType)}, r.events[MarriageRecord::Married], married, kNotMarriedCheck);
    else
        event(1, TagForSlot(Slot::Married, settings_.options), r.events[MarriageRecord::Married], married);
    event(1, TagForSlot(Slot::MarriageOther, settings_.options), r.events[MarriageRecord::Other],
          placeOf(r.events[MarriageRecord::Other].place, owner));
    for (const RecordRef& slot : r.children)
        if (const int c = checked(slot, persons_, owner, "the child")) out_.pointer(1, "CHIL", Xref('I', c));
}

std::string Exporter::run() {
    header();
    for (int n = 1; n <= persons_; ++n) person(n);
    for (int m = 1; m <= marriages_; ++m) marriage(m);
    out_.line(0, "TRLR");
    counts_.persons = persons_;
    counts_.marriages = marriages_;
    return out_.output();
}

}  // namespace

std::string ExportGedcom(const DataFileSet& files, const ExportSettings& settings, const TextFileReader& readTextFile,
                         GedcomLog& log, ExportCounts& counts) {
    return Exporter(files, settings, readTextFile, log, counts).run();
}

}  // namespace kw
