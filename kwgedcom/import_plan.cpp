#include "kwgedcom/import_plan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "kwgedcom/character_sets.h"
#include "kwgedcom/gedcom_dates.h"
#include "kwgedcom/gedcom_export.h"
#include "kwgedcom/gedcom_names.h"
#include "kwgedcom/link_repairs.h"
#include "kwgedcom/slot_tags.h"
#include "platform/cp437.h"

namespace kw {

namespace {

constexpr std::size_t kLineWidth = MessageRecord::kTextWidth;
constexpr std::size_t kMessageLines = PersonRecord::kMessageSlots;
constexpr std::size_t kFileNameWidth = 35;  // characters 3 to 37 of a "$$" line
constexpr std::string_view kUnknown = "*UNKNOWN";
constexpr std::string_view kNotMarriedType = "Not married";
constexpr std::string_view kNotMarriedCheck = "*NOT ";
constexpr std::string_view kCheckTag = "_CHK";
constexpr std::string_view kFileTag = "_FILE";

// Person slots in the order the first pass offers a structure to them.
constexpr std::array<Slot, 7> kPersonSlots{Slot::Born,  Slot::Died, Slot::Baptized,  Slot::Buried,
                                           Slot::Other, Slot::Ref,  Slot::Occupation};
// Attributes a label may ask for; anything else is dropped.
constexpr std::array<std::string_view, 13> kAttributeTags{"REFN", "OCCU", "FACT", "RELI", "EDUC", "NATI", "DSCR",
                                                          "CAST", "IDNO", "SSN",  "PROP", "NCHI", "NMR"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

int SlotIndex(Slot s) { return static_cast<int>(s); }

RecordRef Link(int n) { return n >= 1 && n <= RecordRef::kMax ? RecordRef::to(n) : RecordRef(); }

template <std::size_t N>
std::array<EventPlace, N> BlankPlaces() {
    std::array<EventPlace, N> places;
    places.fill({std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')});
    return places;
}

PlannedPerson::Lines BlankLines() {
    PlannedPerson::Lines lines;
    lines.fill(std::string(kLineWidth, ' '));
    return lines;
}

std::string Utf8(std::string_view cp437Text) { return cp437::ToUtf8(cp437Text); }

std::string Quoted(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }

// The name a file has without its directories or drive.
std::string_view BaseName(std::string_view name) {
    const std::size_t cut = name.find_last_of("/\\:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// A DOS file name made of the file name a GEDCOM file gives: its capitals,
// digits, "_" and "-" only, at most 8 of them, and always ".TXT". Empty
// when nothing usable is left. No directory part survives, so the file can
// only be made in the data directory, and no name of the programs' own files
// (data files, options, settings, the log) can come out of it.
std::string SafeFileName(std::string_view wanted) {
    const std::string_view base = BaseName(wanted);
    std::string stem;
    for (char c : base.substr(0, base.rfind('.'))) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') stem += c;
        if (stem.size() == 8) break;
    }
    return stem.empty() ? std::string() : stem + ".TXT";
}

// Lines of at most width characters, broken after the last blank that
// lets the line fit, or within a word longer than the line.
std::vector<std::string> Wrapped(std::string line, std::size_t width) {
    std::vector<std::string> out;
    while (line.size() > width) {
        std::size_t cut = line.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) cut = width;
        std::string head = line.substr(0, cut);
        head.resize(TrimmedLength(head));
        out.push_back(head);
        line = line.substr(cut);
        line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
    }
    out.push_back(line);
    return out;
}

// What the planner knows of a person beside his links (Planner::links_,
// at the same index).
struct PersonDraft {
    int record = -1;  // in GedcomFile::records()
    int named = 0;    // n of a cross-reference @In@; 0 for any other
    int number = 0;   // the number the person is stored under
};

// What the planner knows of a family beside its links (Planner::links_,
// at the same index).
struct FamilyDraft {
    int record = -1;
    int number = 0;  // 0 while not kept
    int husbandNumber = 0;
    int wifeNumber = 0;
};

// An *UNKNOWN person added for the missing spouse of a family.
struct AddedSpouse {
    int number = 0;
    int marriage = 0;
    char sex = 'M';
};

// Records found by their cross-reference: their numbers sorted by it, in
// file order among records of the same name. The names stay where the file
// keeps them; a record takes four bytes here.
class XrefTable {
public:
    XrefTable() = default;
    XrefTable(const GedcomFile& file, std::vector<int> records) : file_(&file), records_(std::move(records)) {
        std::stable_sort(records_.begin(), records_.end(), [this](int a, int b) { return xref(a) < xref(b); });
    }
    // The records of that name, in file order.
    std::span<const int> find(std::string_view name) const {
        const auto first = std::lower_bound(records_.begin(), records_.end(), name,
                                            [this](int r, std::string_view n) { return xref(r) < n; });
        auto last = first;
        while (last != records_.end() && xref(*last) == name) ++last;
        return {first, last};
    }

private:
    std::string_view xref(int record) const { return file_->head(static_cast<std::size_t>(record)).xref; }

    const GedcomFile* file_ = nullptr;
    std::vector<int> records_;
};

// A note of a person: its text and, for a note that holds a text file, the
// name the file had.
struct NoteText {
    int line = 0;
    std::string utf8;
    std::string fileName;  // from _FILE; empty for a note of message lines
};

class Planner {
public:
    Planner(const GedcomFile& file, const ImportSettings& settings, GedcomLog& log)
        : file_(file), settings_(settings), log_(log) {}
    Status run(ImportSink& sink);

private:
    // The first reading: the links.
    void collectRecords();
    void readPersonLinks(PersonDraft& d);
    void readFamilyLinks(FamilyDraft& f);

    // Numbering.
    int missingSpouses() const;
    void numberPersons();
    void numberFamilies(GedcomLog& log);
    PlanCounts counts() const;

    // The second reading: the records, handed over one at a time.
    Status handPersons(ImportSink& sink);
    Status handMarriages(ImportSink& sink);
    PlannedPerson readPerson(const PersonDraft& d);
    PlannedMarriage readFamily(const FamilyDraft& f);
    void readName(PlannedPerson& p, int node);
    void fillPersonSlots(PlannedPerson& p, const std::vector<int>& facts, std::vector<int>& titles);
    void fillEvent(int node, RecordEvent& event, EventPlace& place, std::string_view type);
    void keepKind(int node, const SlotTag& slotTag, EventPlace& place);
    std::string attributeText(int node, std::size_t width, std::string_view what, std::string_view type);
    void dropBelow(int node, std::string_view type, std::initializer_list<std::string_view> taken = {});
    std::vector<NoteText> notesOf(const std::vector<int>& nodes);
    void planMessageLines(const PersonDraft& d, PlannedPerson& p, const std::vector<int>& titles,
                          const std::vector<int>& notes);
    void dropUnusedNotes();

    // Helpers.
    void readRecord(std::size_t record) { tree_ = file_.tree(record); }
    std::string text(int line, std::string_view utf8);
    std::string lineText(int node);
    std::string field(int line, std::string_view cp437Text, std::size_t width, std::string_view what);
    void drop(int node, std::string_view why = {});
    int resolve(int node, bool wantPerson);
    std::string fileNameFor(std::string wanted, int personNumber);
    std::string reference(const std::string& fileName, int line);
    std::string typeOf(int node);
    bool isOwnSubmitter() const;
    PersonLinks& linksOf(const PersonDraft& d) {
        return links_.persons[static_cast<std::size_t>(&d - persons_.data())];
    }
    FamilyLinks& linksOf(const FamilyDraft& f) {
        return links_.families[static_cast<std::size_t>(&f - families_.data())];
    }

    const GedcomFile& file_;
    const ImportSettings& settings_;
    GedcomLog& log_;
    GedcomTree tree_;  // the record being read; node 0 is its own line
    std::vector<PersonDraft> persons_;
    std::vector<FamilyDraft> families_;
    DraftLinks links_;
    XrefTable linked_;  // the INDI and FAM records
    XrefTable notes_;   // the NOTE records
    std::vector<int> draftOf_;  // of each record: its index in persons_ or families_; -1 for none
    std::set<int> usedNotes_;
    std::set<std::string> plannedFiles_;
    std::vector<PlannedFile> files_;  // made for the person being read
    std::vector<AddedSpouse> addedSpouses_;  // each takes the first free number: they rise
};

// ---- helpers ----

// The words of a text that code page 437 could not take as they are, each
// with what became of it: "Łódź" as "Lódz".
std::string TransliteratedWords(std::string_view utf8) {
    std::string out;
    int shown = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        i = std::min(utf8.find(' ', start), utf8.size());
        const std::string_view word = utf8.substr(start, i - start);
        ++i;
        const CodePage437Text converted = ToCodePage437(word);
        if (!converted.transliterated) continue;
        if (++shown > 5) return out + ", ...";
        out += (out.empty() ? "" : ", ") + Quoted(word) + " as " + Quoted(Utf8(converted.text));
    }
    return out;
}

std::string Planner::text(int line, std::string_view utf8) {
    CodePage437Text converted = ToCodePage437(utf8);
    if (converted.transliterated) log_.add(line, LogKind::Transliterated, "written " + TransliteratedWords(utf8));
    return std::move(converted.text);
}

// A structure's text on one line, in code page 437.
std::string Planner::lineText(int node) {
    std::string value = tree_.text(node);
    std::replace(value.begin(), value.end(), '\n', ' ');
    return text(tree_.node(node).line, value);
}

std::string Planner::field(int line, std::string_view cp437Text, std::size_t width, std::string_view what) {
    if (cp437Text.size() > width)
        log_.add(line, LogKind::Cut,
                 std::string(what) + " " + Quoted(Utf8(cp437Text)) + " cut to " + std::to_string(width) +
                     " characters: " + Quoted(Utf8(cp437Text.substr(0, width))));
    return FitField(cp437Text, width);
}

void Planner::drop(int node, std::string_view why) {
    int below = 0;
    std::vector<int> stack{tree_.node(node).firstChild};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (n < 0) continue;
        ++below;
        stack.push_back(tree_.node(n).nextSibling);
        stack.push_back(tree_.node(n).firstChild);
    }
    const GedcomNode& n = tree_.node(node);
    std::string text = std::string(n.tag);
    if (!n.value.empty()) text += " " + std::string(n.value.substr(0, 60)) + (n.value.size() > 60 ? "..." : "");
    if (below > 0) text += " (with " + std::to_string(below) + (below == 1 ? " line" : " lines") + " below it)";
    text += " dropped";
    if (!why.empty()) text += ": " + std::string(why);
    log_.add(n.line, LogKind::Dropped, std::move(text));
}

int Planner::resolve(int node, bool wantPerson) {
    const GedcomNode& n = tree_.node(node);
    const std::string_view name = PointerName(n.value);
    if (name.empty()) {
        log_.add(n.line, LogKind::Dangling, std::string(n.tag) + " " + Quoted(n.value) + " is not a pointer");
        return -1;
    }
    std::string what = "no record of the file";
    // The first record of a name is the one kept.
    if (const std::span<const int> found = linked_.find(name); !found.empty()) {
        const int record = found.front();
        if ((file_.head(static_cast<std::size_t>(record)).tag == "INDI") == wantPerson)
            return draftOf_[static_cast<std::size_t>(record)];
        what = wantPerson ? "a family, not a person" : "a person, not a family";
    }
    log_.add(n.line, LogKind::Dangling, std::string(n.tag) + " @" + std::string(name) + "@ points to " + what);
    return -1;
}

// The TYPE of an EVEN or FACT, in code page 437 (its characters are logged
// where the TYPE itself is kept or dropped).
std::string Planner::typeOf(int node) {
    const int type = tree_.child(node, "TYPE");
    return type < 0 ? std::string() : ToCodePage437(tree_.text(type)).text;
}

// The lines below a structure that were not taken (the tags in `taken`,
// its text's CONT and CONC, and a TYPE that names the field it fills) have
// no place: dropped.
void Planner::dropBelow(int node, std::string_view type, std::initializer_list<std::string_view> taken) {
    for (int c : tree_.children(node)) {
        const std::string_view tag = tree_.node(c).tag;
        if (tag == "CONT" || tag == "CONC" || std::find(taken.begin(), taken.end(), tag) != taken.end()) continue;
        if (tag == "TYPE" && !type.empty() && EqualsIgnoringCase(typeOf(node), type)) continue;
        drop(c);
    }
}

// A name not yet in the data directory nor planned: the name wanted, or one
// made from the person's number, with digits in its last places until free.
std::string Planner::fileNameFor(std::string wanted, int personNumber) {
    if (wanted.empty()) {
        std::string digits = std::to_string(personNumber);
        wanted = "KW" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits + ".TXT";
    }
    auto taken = [&](const std::string& name) {
        return plannedFiles_.contains(name) || (settings_.fileExists && settings_.fileExists(name));
    };
    std::string name = wanted;
    const std::size_t dot = wanted.find('.');
    const std::string stem = wanted.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : wanted.substr(dot);
    for (int n = 1; taken(name) && n < 100000; ++n) {
        const std::string digits = std::to_string(n);
        name = stem.substr(0, 8 - std::min<std::size_t>(8, digits.size())) + digits + ext;
    }
    plannedFiles_.insert(name);
    return name;
}

// The "$$" line for a file made in the data directory.
std::string Planner::reference(const std::string& fileName, int line) {
    std::string named = settings_.textFilePrefix + fileName;
    if (named.size() > kFileNameWidth) {
        log_.add(line, LogKind::Adjusted,
                 "the data path is too long for a $$ line: " + fileName + " is named without it");
        named = fileName;
    }
    return "$$" + named;
}

// ---- reading the records ----

// n of a cross-reference "In" as an export names person n; 0 for another.
int XrefNumber(std::string_view xref) {
    if (xref.size() < 2 || xref.size() > 7 || xref[0] != 'I' || xref[1] == '0') return 0;
    int n = 0;
    for (char c : xref.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The submitter an export of this program writes holds nothing of the user's.
bool Planner::isOwnSubmitter() const {
    const std::vector<int> below = tree_.children(0);
    return below.size() == 1 && tree_.node(below[0]).tag == "NAME" && tree_.node(below[0]).value == kExportSubmitter &&
           tree_.node(below[0]).firstChild < 0;
}

void Planner::collectRecords() {
    const std::vector<GedcomFile::Record>& records = file_.records();
    std::size_t persons = 0, families = 0;
    std::vector<int> linked, notes;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const GedcomNode n = file_.head(r);
        persons += n.tag == "INDI" ? 1 : 0;
        families += n.tag == "FAM" ? 1 : 0;
        if (n.xref.empty()) continue;
        if (n.tag == "INDI" || n.tag == "FAM") linked.push_back(static_cast<int>(r));
        else if (n.tag == "NOTE") notes.push_back(static_cast<int>(r));
    }
    linked_ = XrefTable(file_, std::move(linked));
    notes_ = XrefTable(file_, std::move(notes));
    draftOf_.assign(records.size(), -1);
    persons_.reserve(persons);
    families_.reserve(families);
    links_.persons.reserve(persons);
    links_.families.reserve(families);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const GedcomNode n = file_.head(r);
        const int record = static_cast<int>(r);
        if (n.tag == "TRLR") continue;
        if (n.tag == "INDI" || n.tag == "FAM") {
            if (!n.xref.empty() && linked_.find(n.xref).front() != record) {
                log_.add(n.line, LogKind::Skipped,
                         std::string(n.tag) + " @" + std::string(n.xref) + "@ skipped: a record of that name comes earlier");
                continue;
            }
            const std::string label = n.xref.empty() ? "the " + std::string(n.tag) + " of line " + std::to_string(n.line)
                                                     : "@" + std::string(n.xref) + "@";
            if (n.tag == "INDI") {
                draftOf_[r] = static_cast<int>(persons_.size());
                persons_.push_back({.record = record, .named = XrefNumber(n.xref)});
                PersonLinks& links = links_.persons.emplace_back();
                links.label = label;
                links.line = n.line;
            } else {
                draftOf_[r] = static_cast<int>(families_.size());
                families_.push_back({.record = record});
                FamilyLinks& links = links_.families.emplace_back();
                links.label = label;
                links.line = n.line;
            }
            continue;
        }
        readRecord(r);
        // The header describes the transmission, not the family; what it
        // says of its own (a notice, a copyright) has no place.
        if (n.tag == "HEAD") {
            for (int c : tree_.children(0))
                if (tree_.node(c).tag == "NOTE" || tree_.node(c).tag == "COPR") drop(c, "the file's own notice is not kept");
        } else if (n.tag == "SUBM" || n.tag == "SUBN") {
            if (!isOwnSubmitter()) drop(0, "who sent the file, and what he wrote with it, is not kept");
        } else if (n.tag == "NOTE" && !n.xref.empty()) {
            dropBelow(0, {}, {kFileTag});
        } else {
            drop(0, "records of this kind are not kept");
        }
    }
}

// What a person's links are: his sex, the families he is a spouse in and
// the one he is a child of. Whether he is named is told here too, before
// the repairs speak of him.
void Planner::readPersonLinks(PersonDraft& d) {
    PersonLinks& links = linksOf(d);
    readRecord(static_cast<std::size_t>(d.record));
    bool named = false;
    for (int c : tree_.children(0)) {
        const GedcomNode n = tree_.node(c);
        const std::string_view tag = n.tag;
        if (tag == "NAME") {
            named = true;
        } else if (tag == "SEX") {
            const std::string value = UpperAscii(n.value.substr(0, 1));
            links.sex = value == "M" || value == "F" ? value[0] : '?';
            for (int below : tree_.children(c)) drop(below);
        } else if (tag == "FAMS") {
            if (const int f = resolve(c, false); f >= 0) links.fams.emplace_back(f, n.line);
            for (int below : tree_.children(c)) drop(below);
        } else if (tag == "FAMC") {
            ChildLink link{resolve(c, false), n.line, false};
            for (int below : tree_.children(c)) {
                const GedcomNode b = tree_.node(below);
                const std::string pedigree = UpperAscii(tree_.text(below));
                if (b.tag == "PEDI" && pedigree == "ADOPTED") link.adopted = true;
                else if (!(b.tag == "PEDI" && pedigree == "BIRTH")) drop(below);
            }
            if (link.target >= 0) links.famc.push_back(link);
        }
    }
    if (!named) log_.add(links.line, LogKind::Adjusted, links.label + " has no NAME: stored as *UNKNOWN");
}

// What a family's links are: its husband, its wife and its children.
void Planner::readFamilyLinks(FamilyDraft& f) {
    FamilyLinks& links = linksOf(f);
    readRecord(static_cast<std::size_t>(f.record));
    for (int c : tree_.children(0)) {
        const GedcomNode n = tree_.node(c);
        if (n.tag == "HUSB" || n.tag == "WIFE") {
            int& spouse = n.tag == "HUSB" ? links.husband : links.wife;
            for (int below : tree_.children(c)) drop(below);
            if (spouse >= 0) {
                drop(c, "a family has one husband and one wife");
                continue;
            }
            spouse = resolve(c, true);
        } else if (n.tag == "CHIL") {
            ChildLink child{resolve(c, true), n.line, false};
            for (int below : tree_.children(c)) {
                const GedcomNode b = tree_.node(below);
                const std::string relation = UpperAscii(tree_.text(below));
                if ((b.tag == "_FREL" || b.tag == "_MREL") && relation == "ADOPTED") child.adopted = true;
                else if (!((b.tag == "_FREL" || b.tag == "_MREL") && (relation == "NATURAL" || relation == "BIRTH"))) drop(below);
            }
            if (child.target >= 0) links.chil.push_back(child);
        }
    }
}

void Planner::readName(PlannedPerson& p, int node) {
    const int line = tree_.node(node).line;
    std::string gedcom = tree_.text(node);
    if (TrimmedLength(gedcom) == 0) {
        // A name given in its pieces only.
        auto piece = [&](std::string_view tag) {
            const int c = tree_.child(node, tag);
            return c < 0 ? std::string() : tree_.text(c);
        };
        gedcom = piece("GIVN") + " /" + piece("SURN") + "/ " + piece("NSFX");
    }
    dropBelow(node, {}, {"GIVN", "SURN", "NSFX", "NPFX", "SPFX"});
    TypedName typed = SplitGedcomName(text(line, gedcom));
    // A name beginning with "#" would read as a code number when picked.
    auto stripHash = [](std::string& s) { s.erase(0, std::min(s.find_first_not_of('#'), s.size())); };
    const std::string before = typed.text();
    stripHash(typed.given.empty() ? typed.surname : typed.given);
    if (typed.text() != before)
        log_.add(line, LogKind::Adjusted, "the leading # of " + Quoted(Utf8(before)) + " is left out");
    if (TrimmedLength(typed.text()) == 0) {
        log_.add(line, LogKind::Adjusted, "an empty name is stored as *UNKNOWN");
        typed = {std::string(), std::string(kUnknown)};
    }
    const FittedName fitted = FitTypedName(typed);
    if (fitted.shortened)
        log_.add(line, LogKind::Cut,
                 "the name " + Quoted(Utf8(typed.text())) + " is longer than 40 characters: stored as " +
                     Quoted(Utf8(fitted.name.substr(0, TrimmedLength(fitted.name)))));
    p.record.name = fitted.name;
    if (typed.surname.empty()) p.record.reserved215 = NoSurnameMark(fitted.name);
}

void Planner::fillEvent(int node, RecordEvent& event, EventPlace& place, std::string_view type) {
    for (int c : tree_.children(node)) {
        const GedcomNode& n = tree_.node(c);
        if (n.tag == "DATE") {
            const ImportedDate date = DateFromGedcom(lineText(c), settings_.dates);
            if (!date.note.empty()) log_.add(n.line, date.cut ? LogKind::Cut : LogKind::Adjusted, date.note);
            event.date = date.text;
        } else if (n.tag == "PLAC") {
            place.place = field(n.line, lineText(c), LocationRecord::kPlaceWidth, "the place");
        } else if (n.tag == kCheckTag) {
            place.check = field(n.line, lineText(c), LocationRecord::kCheckWidth, "the check field");
        } else {
            continue;
        }
        dropBelow(c, {});
    }
    dropBelow(node, type, {"DATE", "PLAC", kCheckTag});
    const GedcomNode& n = tree_.node(node);
    const std::string value = tree_.text(node);
    if (!value.empty() && value != "Y" && value != "y")
        log_.add(n.line, LogKind::Dropped, "the text " + Quoted(value) + " of " + std::string(n.tag) + " dropped");
}

// An event in an Other slot whose tag the slot's label does not name (a
// divorce under "Other:") keeps its tag in the check field, "*DIV ", as
// "*NOT " marks a couple who were not married: the slot then says which
// event it holds, and an export writes that tag again. An event that says
// it did not happen ("DIV N") is not marked.
void Planner::keepKind(int node, const SlotTag& slotTag, EventPlace& place) {
    const GedcomNode& n = tree_.node(node);
    if (n.tag == slotTag.tag || n.tag == "EVEN" || n.tag.size() + 1 > LocationRecord::kCheckWidth) return;
    const std::string value = UpperAscii(Trimmed(tree_.text(node)));
    if (!value.empty() && value != "Y") return;
    if (!IsBlank(place.check)) {
        log_.add(n.line, LogKind::Adjusted,
                 std::string(n.tag) + " is kept in the Other slot without its tag: the check field holds " +
                     Quoted(Utf8(RightTrimmed(place.check))));
        return;
    }
    place.check = FitField(OtherSlotMark(n.tag), LocationRecord::kCheckWidth);
}

std::string Planner::attributeText(int node, std::size_t width, std::string_view what, std::string_view type) {
    const GedcomNode& n = tree_.node(node);
    dropBelow(node, type);
    return field(n.line, lineText(node), width, what);
}

void Planner::fillPersonSlots(PlannedPerson& p, const std::vector<int>& facts, std::vector<int>& titles) {
    std::array<int, 7> slotNode;
    slotNode.fill(-1);
    std::vector<bool> used(facts.size(), false);
    auto take = [&](std::size_t i, Slot s) {
        slotNode[static_cast<std::size_t>(SlotIndex(s))] = facts[i];
        used[i] = true;
    };
    auto free = [&](Slot s) { return slotNode[static_cast<std::size_t>(SlotIndex(s))] < 0; };
    // First the tags the fields are exported with, so a file comes back
    // through the fields it went out of.
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const std::string_view tag = tree_.node(facts[i]).tag;
        for (Slot s : kPersonSlots) {
            const SlotTag wanted = TagForSlot(s, settings_.options);
            if (free(s) && tag == wanted.tag && (wanted.type.empty() || EqualsIgnoringCase(typeOf(facts[i]), wanted.type))) {
                take(i, s);
                break;
            }
        }
    }
    // Then the usual tags of each field.
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (used[i]) continue;
        const std::string_view tag = tree_.node(facts[i]).tag;
        if ((tag == "CHR" || tag == "BAPM") && free(Slot::Baptized)) take(i, Slot::Baptized);
        else if ((tag == "BURI" || tag == "CREM") && free(Slot::Buried)) take(i, Slot::Buried);
        else if (tag == "REFN" && free(Slot::Ref)) take(i, Slot::Ref);
        else if (tag == "OCCU" && free(Slot::Occupation)) take(i, Slot::Occupation);
    }
    // Then one further event for Other.
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (used[i]) continue;
        const std::string_view tag = tree_.node(facts[i]).tag;
        if ((IsPersonEventTag(tag) || tag == "RESI") && free(Slot::Other)) take(i, Slot::Other);
    }
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (used[i]) continue;
        if (tree_.node(facts[i]).tag == "TITL") titles.push_back(facts[i]);
        else drop(facts[i], "no field of the record is free for it");
    }

    PersonRecord& r = p.record;
    for (std::size_t e = 0; e < PersonRecord::kEvents; ++e) {
        const Slot s = kPersonEventSlots[e];
        const int node = slotNode[static_cast<std::size_t>(SlotIndex(s))];
        if (node < 0) continue;
        const SlotTag tag = TagForSlot(s, settings_.options);
        fillEvent(node, r.events[e], p.places[e], tag.type);
        if (s == Slot::Other) keepKind(node, tag, p.places[e]);
    }
    if (const int node = slotNode[static_cast<std::size_t>(SlotIndex(Slot::Ref))]; node >= 0)
        r.reference = attributeText(node, r.reference.size(), "the Ref", TagForSlot(Slot::Ref, settings_.options).type);
    if (const int node = slotNode[static_cast<std::size_t>(SlotIndex(Slot::Occupation))]; node >= 0)
        r.occupation = attributeText(node, r.occupation.size(), "the occupation",
                                     TagForSlot(Slot::Occupation, settings_.options).type);
}

std::vector<NoteText> Planner::notesOf(const std::vector<int>& nodes) {
    std::vector<NoteText> notes;
    for (int node : nodes) {
        const GedcomNode n = tree_.node(node);
        // The structure whose text and _FILE make the note: this one, or
        // the NOTE record it points to.
        GedcomTree record;
        const GedcomTree* holder = &tree_;
        int at = node;
        if (const std::string_view name = PointerName(n.value); !name.empty()) {
            // The last NOTE of a name is the one read.
            const std::span<const int> found = notes_.find(name);
            if (found.empty()) {
                log_.add(n.line, LogKind::Dangling, "NOTE @" + std::string(name) + "@ points to no note of the file");
                continue;
            }
            usedNotes_.insert(found.back());
            record = file_.tree(static_cast<std::size_t>(found.back()));
            holder = &record;
            at = 0;
            for (int c : tree_.children(node)) drop(c);
        } else {
            dropBelow(node, {}, {kFileTag});
        }
        NoteText note{n.line, holder->text(at), {}};
        if (const int file = holder->child(at, kFileTag); file >= 0) note.fileName = holder->text(file);
        notes.push_back(std::move(note));
    }
    return notes;
}

// The notes become message lines; what does not fit seven lines of 78
// characters goes to a text file named in a "$$" line. A note that was a
// text file (it carries the file's name in _FILE) becomes that file again.
void Planner::planMessageLines(const PersonDraft& d, PlannedPerson& p, const std::vector<int>& titles,
                               const std::vector<int>& noteNodes) {
    const int number = d.number;
    const int indiLine = linksOf(d).line;
    struct Block {
        int line = 0;
        std::vector<std::string> lines;
    };
    std::vector<Block> blocks;
    for (int t : titles) {
        const int line = tree_.node(t).line;
        dropBelow(t, {});
        blocks.push_back({line, Wrapped("Title: " + lineText(t), kLineWidth)});
    }

    const std::vector<NoteText> notes = notesOf(noteNodes);
    // Files first, so that the "$$" lines of the message lines can name them.
    std::vector<std::pair<std::string, std::string>> madeFiles;  // name asked for, name made
    for (const NoteText& note : notes) {
        if (note.fileName.empty()) continue;
        std::string bytes;
        std::string_view rest = note.utf8;
        for (;;) {
            const std::size_t newline = rest.find('\n');
            bytes += text(note.line, rest.substr(0, newline)) + "\r\n";
            if (newline == std::string_view::npos) break;
            rest.remove_prefix(newline + 1);
        }
        const std::string safe = SafeFileName(note.fileName);
        const std::string name = fileNameFor(safe, number);
        if (name != UpperAscii(note.fileName))
            log_.add(note.line, LogKind::Adjusted,
                     "the text file " + Quoted(note.fileName) + " is written as " + name +
                         (name != safe && !safe.empty() ? ": a file of that name exists already" : ""));
        files_.push_back({name, bytes});
        madeFiles.emplace_back(note.fileName, name);
    }
    std::vector<bool> named(madeFiles.size(), false);
    for (const NoteText& note : notes) {
        if (!note.fileName.empty()) continue;
        Block block{note.line, {}};
        std::string_view rest = note.utf8;
        for (;;) {
            const std::size_t newline = rest.find('\n');
            std::string lineText = text(note.line, rest.substr(0, newline));
            lineText.resize(TrimmedLength(lineText));
            if (const std::optional<std::string> linked = LinkedTextFile(lineText)) {
                const std::string_view wanted = BaseName(*linked);
                auto made = std::find_if(madeFiles.begin(), madeFiles.end(), [&](const auto& f) {
                    return EqualsIgnoringCase(BaseName(f.first), wanted);
                });
                if (made != madeFiles.end()) {
                    named[static_cast<std::size_t>(made - madeFiles.begin())] = true;
                    lineText = reference(made->second, note.line);
                } else {
                    // Only files this import makes may be named: a "$$" line
                    // from elsewhere could name any file of the machine.
                    log_.add(note.line, LogKind::Adjusted,
                             "the note line " + Quoted(Utf8(lineText)) +
                                 " names no text file of the person: a blank is put before its $$");
                    lineText = " " + lineText;
                }
            }
            for (std::string& piece : Wrapped(lineText, kLineWidth)) block.lines.push_back(std::move(piece));
            if (newline == std::string_view::npos) break;
            rest.remove_prefix(newline + 1);
        }
        while (!block.lines.empty() && block.lines.back().empty()) block.lines.pop_back();
        if (!block.lines.empty()) blocks.push_back(std::move(block));
    }
    for (std::size_t i = 0; i < madeFiles.size(); ++i)
        if (!named[i]) blocks.push_back({indiLine, {reference(madeFiles[i].second, indiLine)}});

    std::size_t total = 0;
    for (const Block& b : blocks) total += b.lines.size();
    std::vector<std::string> lines;
    if (total <= kMessageLines) {
        for (const Block& b : blocks) lines.insert(lines.end(), b.lines.begin(), b.lines.end());
    } else {
        // Whole notes while they leave room for the "$$" line, the rest to a file.
        std::size_t b = 0;
        while (b < blocks.size() && lines.size() + blocks[b].lines.size() < kMessageLines) {
            lines.insert(lines.end(), blocks[b].lines.begin(), blocks[b].lines.end());
            ++b;
        }
        std::string bytes;
        std::size_t moved = 0;
        for (std::size_t k = b; k < blocks.size(); ++k)
            for (const std::string& l : blocks[k].lines) {
                bytes += l + "\r\n";
                ++moved;
            }
        const std::string name = fileNameFor({}, number);
        files_.push_back({name, bytes});
        lines.push_back(reference(name, blocks[b].line));
        log_.add(blocks[b].line, LogKind::Adjusted,
                 std::to_string(moved) + " lines of notes do not fit the 7 message lines: they are written to " + name);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) p.lines[i] = FitField(lines[i], kLineWidth);
}

PlannedPerson Planner::readPerson(const PersonDraft& d) {
    readRecord(static_cast<std::size_t>(d.record));
    PlannedPerson p{.line = linksOf(d).line, .record = {}, .places = BlankPlaces<PersonRecord::kEvents>(), .lines = BlankLines()};
    std::vector<int> facts, titles, notes;
    bool named = false;
    for (int c : tree_.children(0)) {
        const GedcomNode n = tree_.node(c);
        const std::string_view tag = n.tag;
        if (tag == "NAME") {
            if (named) drop(c, "only the first NAME is kept");
            else readName(p, c);
            named = true;
        } else if (tag == "SEX" || tag == "FAMS" || tag == "FAMC") {
            continue;  // read with the links
        } else if (tag == "NOTE") {
            notes.push_back(c);
        } else if (IsPersonEventTag(tag) || tag == "RESI" || tag == "TITL" ||
                   std::find(kAttributeTags.begin(), kAttributeTags.end(), tag) != kAttributeTags.end()) {
            facts.push_back(c);
        } else {
            drop(c);
        }
    }
    if (!named) p.record.name = FitField(kUnknown, kNameLength);
    fillPersonSlots(p, facts, titles);
    planMessageLines(d, p, titles, notes);

    const PersonLinks& links = linksOf(d);
    PersonRecord& r = p.record;
    r.sex = links.sex;
    if (links.parents >= 0) {
        r.parents = Link(families_[static_cast<std::size_t>(links.parents)].number);
        if (links.adopted) r.adopted = 'A';
    }
    for (std::size_t k = 0; k < links.marriages.size(); ++k)
        r.spouses[k] = Link(families_[static_cast<std::size_t>(links.marriages[k])].number);
    return p;
}

PlannedMarriage Planner::readFamily(const FamilyDraft& f) {
    readRecord(static_cast<std::size_t>(f.record));
    std::vector<int> facts;
    for (int c : tree_.children(0)) {
        const std::string_view tag = tree_.node(c).tag;
        if (tag == "HUSB" || tag == "WIFE" || tag == "CHIL") continue;  // read with the links
        if (IsFamilyEventTag(tag)) facts.push_back(c);
        else drop(c);
    }
    // Married takes MARR, or the event that says the couple were not married;
    // Other takes the tag of its label, else the first other family event.
    std::array<int, 2> slot{-1, -1};
    bool notMarried = false;
    const SlotTag otherTag = TagForSlot(Slot::MarriageOther, settings_.options);
    std::vector<bool> used(facts.size(), false);
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const std::string_view tag = tree_.node(facts[i]).tag;
        const bool notMarriedEvent = tag == "EVEN" && EqualsIgnoringCase(typeOf(facts[i]), kNotMarriedType);
        if (slot[0] < 0 && (tag == "MARR" || notMarriedEvent)) {
            slot[0] = facts[i];
            notMarried = notMarriedEvent;
            used[i] = true;
        } else if (slot[1] < 0 && tag == otherTag.tag &&
                   (otherTag.type.empty() || EqualsIgnoringCase(typeOf(facts[i]), otherTag.type))) {
            slot[1] = facts[i];
            used[i] = true;
        }
    }
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (used[i]) continue;
        if (slot[1] < 0 && tree_.node(facts[i]).tag != "MARR") slot[1] = facts[i];
        else drop(facts[i], "no field of the marriage is free for it");
    }
    PlannedMarriage m{.line = linksOf(f).line, .record = {}, .places = BlankPlaces<MarriageRecord::kEvents>()};
    MarriageRecord& r = m.record;
    PlannedMarriage::Places& places = m.places;
    for (std::size_t e = 0; e < MarriageRecord::kEvents; ++e)
        if (slot[e] >= 0)
            fillEvent(slot[e], r.events[e], places[e], e == 0 ? (notMarried ? kNotMarriedType : "") : otherTag.type);
    if (notMarried && tree_.child(slot[0], kCheckTag) < 0) places[0].check = std::string(kNotMarriedCheck);
    if (slot[1] >= 0) keepKind(slot[1], otherTag, places[1]);

    const FamilyLinks& links = linksOf(f);
    r.number = NumberText(f.number);
    r.husband = Link(f.husbandNumber);
    r.wife = Link(f.wifeNumber);
    for (std::size_t k = 0; k < links.children.size(); ++k)
        r.children[k] = Link(persons_[static_cast<std::size_t>(links.children[k])].number);
    return m;
}

// The *UNKNOWN persons that families without a husband or a wife need.
int Planner::missingSpouses() const {
    int needed = 0;
    for (const FamilyLinks& f : links_.families)
        if (f.husband >= 0 || f.wife >= 0 || !f.children.empty()) needed += (f.husband < 0 ? 1 : 0) + (f.wife < 0 ? 1 : 0);
    return needed;
}

// Persons are numbered in file order from the first free number, and the
// *UNKNOWN persons that families without a husband or a wife need after
// them. An export of this program names person n @In@ and leaves those
// *UNKNOWN persons out, so its names have gaps where they stood: numbered
// by name, every person takes the number his name gives (when all are
// named so, in rising order) and the *UNKNOWN persons fill the gaps first,
// so that the file comes back with the numbers it went out with.
void Planner::numberPersons() {
    bool byName = true;
    int last = 0;
    for (const PersonDraft& d : persons_) {
        if (d.named <= last) {
            byName = false;
            break;
        }
        last = d.named;
    }
    // Named persons with gaps that no *UNKNOWN person fills: numbered in file order.
    if (last > static_cast<int>(persons_.size()) + missingSpouses()) byName = false;
    for (std::size_t p = 0; p < persons_.size(); ++p)
        persons_[p].number = settings_.firstPerson + (byName ? persons_[p].named - 1 : static_cast<int>(p));
}

// Families with a spouse or a child are kept and numbered; a missing
// husband or wife becomes an *UNKNOWN person, as data entry enters one,
// under the first number no person took.
void Planner::numberFamilies(GedcomLog& log) {
    // Which numbers the persons took, from the first person's on.
    std::vector<bool> taken(persons_.size() + static_cast<std::size_t>(missingSpouses()), false);
    for (const PersonDraft& d : persons_) taken[static_cast<std::size_t>(d.number - settings_.firstPerson)] = true;
    std::size_t free = 0;
    int next = settings_.firstMarriage;
    for (FamilyDraft& f : families_) {
        const FamilyLinks& links = linksOf(f);
        if (links.husband < 0 && links.wife < 0 && links.children.empty()) {
            log.add(links.line, LogKind::Skipped, links.label + " skipped: it has no spouse and no child");
            continue;
        }
        f.number = next++;
        for (const bool husband : {true, false}) {
            const int spouse = husband ? links.husband : links.wife;
            int& number = husband ? f.husbandNumber : f.wifeNumber;
            if (spouse >= 0) {
                number = persons_[static_cast<std::size_t>(spouse)].number;
                continue;
            }
            while (taken[free]) ++free;
            taken[free] = true;
            number = settings_.firstPerson + static_cast<int>(free);
            addedSpouses_.push_back({.number = number, .marriage = f.number, .sex = husband ? 'M' : 'F'});
            log.add(links.line, LogKind::Added,
                     links.label + " has no " + (husband ? "husband" : "wife") + ": *UNKNOWN (person " +
                         std::to_string(number) + ") added");
        }
    }
}

PlanCounts Planner::counts() const {
    PlanCounts counts;
    counts.firstPerson = settings_.firstPerson;
    counts.filePersons = static_cast<int>(persons_.size());
    counts.addedSpouses = static_cast<int>(addedSpouses_.size());
    for (std::size_t f = 0; f < families_.size(); ++f) {
        if (families_[f].number == 0) continue;
        ++counts.marriages;
        counts.childLinks += static_cast<int>(links_.families[f].children.size());
    }
    return counts;
}

// The persons of the file come in file order and the *UNKNOWN persons in
// the order of their numbers; both are rising, so the two go together in
// one pass.
Status Planner::handPersons(ImportSink& sink) {
    std::size_t added = 0;
    for (std::size_t i = 0; i <= persons_.size(); ++i) {
        const bool end = i == persons_.size();
        for (; added < addedSpouses_.size() && (end || addedSpouses_[added].number < persons_[i].number); ++added) {
            PlannedPerson unknown{.line = 0, .record = {}, .places = BlankPlaces<PersonRecord::kEvents>(), .lines = BlankLines()};
            unknown.record.name = FitField(kUnknown, kNameLength);
            unknown.record.sex = addedSpouses_[added].sex;
            unknown.record.spouses[0] = Link(addedSpouses_[added].marriage);
            if (Status handed = sink.person(unknown); !handed) return handed;
        }
        if (end) break;
        const PlannedPerson person = readPerson(persons_[i]);
        for (const PlannedFile& file : files_)
            if (Status handed = sink.file(file); !handed) return handed;
        files_.clear();
        if (Status handed = sink.person(person); !handed) return handed;
    }
    return {};
}

// Every family is read, for what its lines log, and the kept ones handed over.
Status Planner::handMarriages(ImportSink& sink) {
    for (const FamilyDraft& f : families_) {
        const PlannedMarriage marriage = readFamily(f);
        if (f.number == 0) continue;
        if (Status handed = sink.marriage(marriage); !handed) return handed;
    }
    return {};
}

void Planner::dropUnusedNotes() {
    for (std::size_t r = 0; r < file_.records().size(); ++r) {
        const GedcomNode n = file_.head(r);
        if (n.tag != "NOTE" || n.xref.empty() || usedNotes_.contains(static_cast<int>(r))) continue;
        readRecord(r);
        drop(0, "no person refers to it");
    }
}

Status Planner::run(ImportSink& sink) {
    collectRecords();
    for (PersonDraft& d : persons_) readPersonLinks(d);
    for (FamilyDraft& f : families_) readFamilyLinks(f);
    // What settling the links logs follows what reading the records logs:
    // a line's own entries come before what the repairs say of it.
    GedcomLog settled;
    RepairLinks(links_, settled);
    numberPersons();
    numberFamilies(settled);
    if (Status begun = sink.begin(counts()); !begun) return begun;
    if (Status handed = handPersons(sink); !handed) return handed;
    if (Status handed = handMarriages(sink); !handed) return handed;
    dropUnusedNotes();
    log_.append(std::move(settled));
    return {};
}

}  // namespace

bool PlannedPerson::hasLines() const {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !IsBlank(l); });
}

Status PlanImport(const GedcomFile& file, const ImportSettings& settings, GedcomLog& log, ImportSink& sink) {
    return Planner(file, settings, log).run(sink);
}

}  // namespace kw
