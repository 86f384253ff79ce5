#include "kwgedcom/import_plan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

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

// Fixed-width records are mostly blanks: kept with each run of blanks as
// its length. The squeezed text is steps of a count of characters, those
// characters, and the count of blanks after them (each count one byte).
std::string SqueezeBlanks(std::string_view text) {
    constexpr std::size_t kLongestRun = 255;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && i - start < kLongestRun) ++i;
        out += static_cast<char>(i - start);
        out.append(text.substr(start, i - start));
        const std::size_t blanks = i;
        while (i < text.size() && text[i] == ' ' && i - blanks < kLongestRun) ++i;
        out += static_cast<char>(i - blanks);
    }
    return out;
}

std::string ExpandBlanks(std::string_view squeezed) {
    std::string out;
    while (squeezed.size() >= 2) {
        const std::size_t characters = static_cast<unsigned char>(squeezed[0]);
        out.append(squeezed.substr(1, characters));
        squeezed.remove_prefix(1 + characters);
        out.append(static_cast<unsigned char>(squeezed[0]), ' ');
        squeezed.remove_prefix(1);
    }
    return out;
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

// What the planner knows of a person beside his links (Planner::links_)
// and his planned record, which is kept apart (Planner::planned_) so that
// the records are built where the plan hands them over, and not copied
// there. The three stand at the same index.
struct PersonDraft {
    int node = -1;
    int named = 0;   // n of a cross-reference @In@; 0 for any other
    int number = 0;  // the number the person is stored under
};

// The person being read: his record, places and message lines whole, until
// they are packed into his PlannedPerson.
struct PersonReading {
    PersonRecord record;
    PlannedPerson::Places places = BlankPlaces<PersonRecord::kEvents>();
    PlannedPerson::Lines lines = BlankLines();
};

// What the planner knows of a family beside its links (Planner::links_,
// at the same index).
struct FamilyDraft {
    int node = -1;
    PlannedMarriage out;  // its links and number set when the families are numbered
    int number = 0;  // 0 while not kept
    int husbandNumber = 0;
    int wifeNumber = 0;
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
    Planner(const GedcomTree& tree, const ImportSettings& settings, GedcomLog& log, bool numberByName)
        : tree_(tree), settings_(settings), log_(log), numberByName_(numberByName) {}
    // The plan; empty optional when the persons were numbered by their
    // names and the names leave more gaps than *UNKNOWN persons fill.
    std::optional<ImportPlan> run();

private:
    // Reading the records.
    void collectRecords();
    void readPerson(PersonDraft& d);
    void readName(PersonReading& p, int node);
    void readFamily(FamilyDraft& f);
    void fillPersonSlots(PersonReading& p, const std::vector<int>& facts, std::vector<int>& titles);
    void fillEvent(int node, RecordEvent& event, EventPlace& place, std::string_view type);
    void keepKind(int node, const SlotTag& slotTag, EventPlace& place);
    std::string attributeText(int node, std::size_t width, std::string_view what, std::string_view type);
    void dropBelow(int node, std::string_view type, std::initializer_list<std::string_view> taken = {});
    std::vector<NoteText> notesOf(const std::vector<int>& nodes);
    void planMessageLines(const PersonDraft& d, PersonReading& p, const std::vector<int>& titles,
                          const std::vector<int>& notes);

    // Numbering and building the records.
    void numberPersons();
    bool numberFamilies();
    void buildRecords(ImportPlan& plan);

    // Helpers.
    std::string text(int line, std::string_view utf8);
    std::string lineText(int node);
    std::string field(int line, std::string_view cp437Text, std::size_t width, std::string_view what);
    void drop(int node, std::string_view why = {});
    int resolve(int node, bool wantPerson);
    std::string fileNameFor(std::string wanted, int personNumber);
    std::string reference(const std::string& fileName, int line);
    std::string typeOf(int node);
    bool isOwnSubmitter(int record) const;
    std::size_t indexOf(const PersonDraft& d) const { return static_cast<std::size_t>(&d - persons_.data()); }
    PlannedPerson& outOf(const PersonDraft& d) { return planned_[indexOf(d)]; }
    PersonLinks& linksOf(const PersonDraft& d) { return links_.persons[indexOf(d)]; }
    FamilyLinks& linksOf(const FamilyDraft& f) {
        return links_.families[static_cast<std::size_t>(&f - families_.data())];
    }

    const GedcomTree& tree_;
    const ImportSettings& settings_;
    GedcomLog& log_;
    std::vector<PersonDraft> persons_;
    std::vector<FamilyDraft> families_;
    DraftLinks links_;
    std::unordered_map<std::string_view, int> personByXref_;
    std::unordered_map<std::string_view, int> familyByXref_;
    std::unordered_map<std::string_view, int> noteByXref_;
    std::set<int> usedNotes_;
    std::set<std::string> plannedFiles_;
    std::vector<PlannedFile> files_;
    // The planned persons: those of the file in file order, then the
    // *UNKNOWN persons added; put in the order of their numbers at the end.
    std::vector<PlannedPerson> planned_;
    std::vector<int> unknownNumbers_;
    bool numberByName_ = false;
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
    const auto& wanted = wantPerson ? personByXref_ : familyByXref_;
    const auto& other = wantPerson ? familyByXref_ : personByXref_;
    if (const auto it = wanted.find(name); it != wanted.end()) return it->second;
    const std::string what = other.contains(name) ? (wantPerson ? "a family, not a person" : "a person, not a family")
                                                  : "no record of the file";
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
bool Planner::isOwnSubmitter(int record) const {
    const std::vector<int> below = tree_.children(record);
    return below.size() == 1 && tree_.node(below[0]).tag == "NAME" && tree_.node(below[0]).value == kExportSubmitter &&
           tree_.node(below[0]).firstChild < 0;
}

void Planner::collectRecords() {
    const RecordCounts counts = CountRecords(tree_);
    persons_.reserve(static_cast<std::size_t>(counts.persons));
    families_.reserve(static_cast<std::size_t>(counts.families));
    links_.persons.reserve(static_cast<std::size_t>(counts.persons));
    links_.families.reserve(static_cast<std::size_t>(counts.families));
    // Room for the *UNKNOWN persons as well, as far as the families' lines tell.
    std::size_t unknowns = 0;
    for (int r : tree_.records()) {
        if (tree_.node(r).tag != "FAM") continue;
        const bool husband = tree_.child(r, "HUSB") >= 0, wife = tree_.child(r, "WIFE") >= 0;
        if (husband || wife || tree_.child(r, "CHIL") >= 0) unknowns += (husband ? 0 : 1) + (wife ? 0 : 1);
    }
    planned_.reserve(static_cast<std::size_t>(counts.persons) + unknowns);
    for (int r : tree_.records()) {
        const GedcomNode& n = tree_.node(r);
        // The header describes the transmission, not the family; what it
        // says of its own (a notice, a copyright) has no place.
        if (n.tag == "HEAD") {
            for (int c : tree_.children(r))
                if (tree_.node(c).tag == "NOTE" || tree_.node(c).tag == "COPR") drop(c, "the file's own notice is not kept");
            continue;
        }
        if (n.tag == "TRLR") continue;
        if (n.tag == "SUBM" || n.tag == "SUBN") {
            if (!isOwnSubmitter(r)) drop(r, "who sent the file, and what he wrote with it, is not kept");
            continue;
        }
        if (n.tag == "INDI" || n.tag == "FAM") {
            auto& byXref = n.tag == "INDI" ? personByXref_ : familyByXref_;
            if (!n.xref.empty() && (personByXref_.contains(n.xref) || familyByXref_.contains(n.xref))) {
                log_.add(n.line, LogKind::Skipped,
                         std::string(n.tag) + " @" + std::string(n.xref) + "@ skipped: a record of that name comes earlier");
                continue;
            }
            const std::string label = n.xref.empty() ? "the " + std::string(n.tag) + " of line " + std::to_string(n.line)
                                                     : "@" + std::string(n.xref) + "@";
            if (n.tag == "INDI") {
                if (!n.xref.empty()) byXref[n.xref] = static_cast<int>(persons_.size());
                persons_.push_back({.node = r, .named = XrefNumber(n.xref)});
                PersonLinks& links = links_.persons.emplace_back();
                links.label = label;
                links.line = n.line;
                planned_.emplace_back().line = n.line;
            } else {
                if (!n.xref.empty()) byXref[n.xref] = static_cast<int>(families_.size());
                families_.emplace_back().node = r;
                FamilyLinks& links = links_.families.emplace_back();
                links.label = label;
                links.line = n.line;
            }
        } else if (n.tag == "NOTE" && !n.xref.empty()) {
            noteByXref_[n.xref] = r;
            dropBelow(r, {}, {kFileTag});
        } else {
            drop(r, "records of this kind are not kept");
        }
    }
}

void Planner::readName(PersonReading& p, int node) {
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

void Planner::fillPersonSlots(PersonReading& p, const std::vector<int>& facts, std::vector<int>& titles) {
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
        const GedcomNode& n = tree_.node(node);
        int holder = node;  // the node whose text and _FILE make the note
        if (const std::string_view name = PointerName(n.value); !name.empty()) {
            const auto it = noteByXref_.find(name);
            if (it == noteByXref_.end()) {
                log_.add(n.line, LogKind::Dangling, "NOTE @" + std::string(name) + "@ points to no note of the file");
                continue;
            }
            holder = it->second;
            usedNotes_.insert(holder);
            for (int c : tree_.children(node)) drop(c);
        } else {
            dropBelow(node, {}, {kFileTag});
        }
        NoteText note{n.line, tree_.text(holder), {}};
        if (const int file = tree_.child(holder, kFileTag); file >= 0) note.fileName = tree_.text(file);
        notes.push_back(std::move(note));
    }
    return notes;
}

// The notes become message lines; what does not fit seven lines of 78
// characters goes to a text file named in a "$$" line. A note that was a
// text file (it carries the file's name in _FILE) becomes that file again.
void Planner::planMessageLines(const PersonDraft& d, PersonReading& p, const std::vector<int>& titles,
                               const std::vector<int>& noteNodes) {
    const int number = d.number;
    const int indiLine = outOf(d).line;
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

void Planner::readPerson(PersonDraft& d) {
    PersonLinks& links = linksOf(d);
    PersonReading reading;
    std::vector<int> facts, titles, notes;
    bool named = false;
    for (int c : tree_.children(d.node)) {
        const GedcomNode& n = tree_.node(c);
        const std::string_view tag = n.tag;
        if (tag == "NAME") {
            if (named) drop(c, "only the first NAME is kept");
            else readName(reading, c);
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
                const GedcomNode& b = tree_.node(below);
                const std::string pedigree = UpperAscii(tree_.text(below));
                if (b.tag == "PEDI" && pedigree == "ADOPTED") link.adopted = true;
                else if (!(b.tag == "PEDI" && pedigree == "BIRTH")) drop(below);
            }
            if (link.target >= 0) links.famc.push_back(link);
        } else if (tag == "NOTE") {
            notes.push_back(c);
        } else if (IsPersonEventTag(tag) || tag == "RESI" || tag == "TITL" ||
                   std::find(kAttributeTags.begin(), kAttributeTags.end(), tag) != kAttributeTags.end()) {
            facts.push_back(c);
        } else {
            drop(c);
        }
    }
    if (!named) {
        log_.add(outOf(d).line, LogKind::Adjusted, links.label + " has no NAME: stored as *UNKNOWN");
        reading.record.name = FitField(kUnknown, kNameLength);
    }
    fillPersonSlots(reading, facts, titles);
    planMessageLines(d, reading, titles, notes);
    outOf(d) = PlannedPerson(outOf(d).line, reading.record, reading.places, reading.lines);
}

void Planner::readFamily(FamilyDraft& f) {
    FamilyLinks& links = linksOf(f);
    std::vector<int> facts;
    for (int c : tree_.children(f.node)) {
        const GedcomNode& n = tree_.node(c);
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
                const GedcomNode& b = tree_.node(below);
                const std::string relation = UpperAscii(tree_.text(below));
                if ((b.tag == "_FREL" || b.tag == "_MREL") && relation == "ADOPTED") child.adopted = true;
                else if (!((b.tag == "_FREL" || b.tag == "_MREL") && (relation == "NATURAL" || relation == "BIRTH"))) drop(below);
            }
            if (child.target >= 0) links.chil.push_back(child);
        } else if (IsFamilyEventTag(n.tag)) {
            facts.push_back(c);
        } else {
            drop(c);
        }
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
    MarriageRecord r;
    PlannedMarriage::Places places = BlankPlaces<MarriageRecord::kEvents>();
    for (std::size_t e = 0; e < MarriageRecord::kEvents; ++e)
        if (slot[e] >= 0)
            fillEvent(slot[e], r.events[e], places[e], e == 0 ? (notMarried ? kNotMarriedType : "") : otherTag.type);
    if (notMarried && tree_.child(slot[0], kCheckTag) < 0) places[0].check = std::string(kNotMarriedCheck);
    if (slot[1] >= 0) keepKind(slot[1], otherTag, places[1]);
    f.out = PlannedMarriage(links.line, r, places);
}

// Persons are numbered in file order from the first free number, and the
// *UNKNOWN persons that families without a husband or a wife need after
// them. An export of this program names person n @In@ and leaves those
// *UNKNOWN persons out, so its names have gaps where they stood: numbered
// by name, every person takes the number his name gives (when all are
// named so, in rising order) and the *UNKNOWN persons fill the gaps first,
// so that the file comes back with the numbers it went out with.
void Planner::numberPersons() {
    int last = 0;
    for (const PersonDraft& d : persons_) {
        if (d.named <= last) {
            numberByName_ = false;
            break;
        }
        last = d.named;
    }
    for (std::size_t p = 0; p < persons_.size(); ++p)
        persons_[p].number = settings_.firstPerson + (numberByName_ ? persons_[p].named - 1 : static_cast<int>(p));
}

// Families with a spouse or a child are kept and numbered; a missing
// husband or wife becomes an *UNKNOWN person, as data entry enters one.
// False when the persons are numbered by name and their gaps outnumber the
// *UNKNOWN persons.
bool Planner::numberFamilies() {
    std::size_t needed = 0;
    for (const FamilyLinks& f : links_.families)
        if (f.husband >= 0 || f.wife >= 0 || !f.children.empty())
            needed += (f.husband < 0 ? 1 : 0) + (f.wife < 0 ? 1 : 0);
    // Which numbers the persons took, from the first person's on.
    std::vector<bool> taken(persons_.size() + needed, false);
    for (const PersonDraft& d : persons_) {
        const std::size_t at = static_cast<std::size_t>(d.number - settings_.firstPerson);
        if (at >= taken.size()) return false;
        taken[at] = true;
    }
    std::size_t free = 0;
    int next = settings_.firstMarriage;
    for (FamilyDraft& f : families_) {
        const FamilyLinks& links = linksOf(f);
        if (links.husband < 0 && links.wife < 0 && links.children.empty()) {
            log_.add(links.line, LogKind::Skipped, links.label + " skipped: it has no spouse and no child");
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
            PersonRecord unknown;
            unknown.name = FitField(kUnknown, kNameLength);
            unknown.sex = husband ? 'M' : 'F';
            unknown.spouses[0] = Link(f.number);
            while (taken[free]) ++free;
            taken[free] = true;
            number = settings_.firstPerson + static_cast<int>(free);
            planned_.emplace_back(0, unknown, BlankPlaces<PersonRecord::kEvents>(), BlankLines());
            unknownNumbers_.push_back(number);
            log_.add(links.line, LogKind::Added,
                     links.label + " has no " + (husband ? "husband" : "wife") + ": *UNKNOWN (person " +
                         std::to_string(number) + ") added");
        }
    }
    return true;
}

void Planner::buildRecords(ImportPlan& plan) {
    std::vector<std::size_t> target;  // where each planned person goes: his number's place
    target.reserve(planned_.size());
    for (PersonDraft& d : persons_) {
        const PersonLinks& links = linksOf(d);
        PersonRecord r = outOf(d).record();
        r.sex = links.sex;
        if (links.parents >= 0) {
            r.parents = Link(families_[static_cast<std::size_t>(links.parents)].number);
            if (links.adopted) r.adopted = 'A';
        }
        for (std::size_t k = 0; k < links.marriages.size(); ++k)
            r.spouses[k] = Link(families_[static_cast<std::size_t>(links.marriages[k])].number);
        outOf(d).setRecord(r);
        target.push_back(static_cast<std::size_t>(d.number - settings_.firstPerson));
    }
    for (int number : unknownNumbers_) target.push_back(static_cast<std::size_t>(number - settings_.firstPerson));
    // Each in his place, by swaps along the cycles of the permutation.
    for (std::size_t i = 0; i < planned_.size(); ++i) {
        while (target[i] != i) {
            const std::size_t t = target[i];
            std::swap(planned_[i], planned_[t]);
            std::swap(target[i], target[t]);
        }
    }
    plan.persons = std::move(planned_);
    plan.filePersons = static_cast<int>(persons_.size());
    plan.addedSpouses = static_cast<int>(unknownNumbers_.size());
    plan.marriages.reserve(families_.size());
    for (FamilyDraft& f : families_) {
        if (f.number == 0) continue;
        const FamilyLinks& links = linksOf(f);
        MarriageRecord r = f.out.record();
        r.number = NumberText(f.number);
        r.husband = Link(f.husbandNumber);
        r.wife = Link(f.wifeNumber);
        for (std::size_t k = 0; k < links.children.size(); ++k)
            r.children[k] = Link(persons_[static_cast<std::size_t>(links.children[k])].number);
        plan.childLinks += static_cast<int>(links.children.size());
        f.out.setRecord(r);
        plan.marriages.push_back(std::move(f.out));
    }
    plan.files = std::move(files_);
}

std::optional<ImportPlan> Planner::run() {
    collectRecords();
    numberPersons();
    for (PersonDraft& d : persons_) readPerson(d);
    for (FamilyDraft& f : families_) readFamily(f);
    for (int r : tree_.records())
        if (tree_.node(r).tag == "NOTE" && !tree_.node(r).xref.empty() && !usedNotes_.contains(r))
            drop(r, "no person refers to it");
    RepairLinks(links_, log_);
    if (!numberFamilies()) return std::nullopt;
    ImportPlan plan;
    plan.firstPerson = settings_.firstPerson;
    buildRecords(plan);
    return plan;
}

}  // namespace

// Squeezing adds at most one byte to every two, so a planned person's
// parts, each squeezed, are counted in 16 bits.
static_assert((PersonRecord::kLength + PersonRecord::kEvents * (LocationRecord::kPlaceWidth + LocationRecord::kCheckWidth) +
               kMessageLines * kLineWidth) * 3 / 2 + 4 < 0xFFFF);

template <class Record>
PlannedRecord<Record>::PlannedRecord(int line, const Record& record, const Places& places) : line(line) {
    std::string fields;
    for (const EventPlace& p : places)
        fields += FitField(p.place, LocationRecord::kPlaceWidth) + FitField(p.check, LocationRecord::kCheckWidth);
    packed_ = SqueezeBlanks(record.toBytes());
    recordLength_ = static_cast<std::uint16_t>(packed_.size());
    if (!IsBlank(fields)) packed_ += SqueezeBlanks(fields);
    placesLength_ = static_cast<std::uint16_t>(packed_.size() - recordLength_);
    packed_.shrink_to_fit();
}

template <class Record>
Record PlannedRecord<Record>::record() const {
    return Record::parse(ExpandBlanks(std::string_view(packed_).substr(0, recordLength_)));
}

template <class Record>
void PlannedRecord<Record>::setRecord(const Record& record) {
    std::string packed = SqueezeBlanks(record.toBytes());
    const std::size_t length = packed.size();
    packed.append(packed_, recordLength_);
    packed_ = std::move(packed);
    recordLength_ = static_cast<std::uint16_t>(length);
    packed_.shrink_to_fit();
}

template <class Record>
typename PlannedRecord<Record>::Places PlannedRecord<Record>::places() const {
    if (placesLength_ == 0) return BlankPlaces<Record::kEvents>();
    const std::string fields = ExpandBlanks(std::string_view(packed_).substr(recordLength_, placesLength_));
    Places places;
    std::string_view rest = fields;
    for (EventPlace& p : places) {
        p.place = rest.substr(0, LocationRecord::kPlaceWidth);
        p.check = rest.substr(LocationRecord::kPlaceWidth, LocationRecord::kCheckWidth);
        rest.remove_prefix(LocationRecord::kPlaceWidth + LocationRecord::kCheckWidth);
    }
    return places;
}

template <class Record>
void PlannedRecord<Record>::setRest(std::string_view squeezed) {
    packed_.resize(recordLength_ + placesLength_);
    packed_ += squeezed;
    packed_.shrink_to_fit();
}

template class PlannedRecord<PersonRecord>;
template class PlannedRecord<MarriageRecord>;

PlannedPerson::PlannedPerson(int line, const PersonRecord& record, const Places& places, const Lines& lines)
    : PlannedRecord(line, record, places) {
    std::string fields;
    for (const std::string& l : lines) fields += FitField(l, kLineWidth);
    if (!IsBlank(fields)) setRest(SqueezeBlanks(fields));
}

PlannedPerson::Lines PlannedPerson::lines() const {
    if (!hasLines()) return BlankLines();
    const std::string fields = ExpandBlanks(rest());
    Lines lines;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = fields.substr(i * kLineWidth, kLineWidth);
    return lines;
}

ImportPlan PlanImport(const GedcomTree& tree, const ImportSettings& settings, GedcomLog& log) {
    {
        GedcomLog byName;
        if (std::optional<ImportPlan> plan = Planner(tree, settings, byName, true).run()) {
            log.append(std::move(byName));
            return std::move(*plan);
        }
    }
    // Named persons with gaps that no *UNKNOWN person fills: numbered in file order.
    return *Planner(tree, settings, log, false).run();
}

RecordCounts CountRecords(const GedcomTree& tree) {
    RecordCounts counts;
    for (int r : tree.records()) {
        if (tree.node(r).tag == "INDI") ++counts.persons;
        else if (tree.node(r).tag == "FAM") ++counts.families;
    }
    return counts;
}

}  // namespace kw
