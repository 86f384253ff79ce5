/*
 * Turns person and marriage records into the text reports print. Each event's place is read
 * through the data file set and fitted to fixed widths, and its label comes from the user's
 * options. Message slots are walked in order to build message lines. A "$$" text file is first
 * located by FindLinkedTextFile, which resolves the DOS name and checks it against the allowed
 * directories; ReadLinkedTextFile calls it and then reads the whole file, up to a size cap, as
 * lines.
 */
#include "common/reports/person_lines.h"

#include <algorithm>

#include "common/names_dates/fixed_text.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// More than any text file a report prints is ever meant to hold.
constexpr std::size_t kMostLinkedText = 1 << 20;

// The place and check fields are cut or padded with blanks to the record widths, so every event's
// columns line up in a report whatever length the stored place has.
EventText EventWithPlace(const DataFileSet& files, int e, std::string label, const RecordEvent& event) {
    EventPlace where = files.readEventPlace(event.place);
    where.place.resize(LocationRecord::kPlaceWidth, ' ');
    where.check.resize(LocationRecord::kCheckWidth, ' ');
    return {e, std::move(label), event.date, std::move(where.place), std::move(where.check)};
}

// The array index e is both the event number stored in each EventText and what labelOf receives,
// so labels line up with the PersonRecord::Event or MarriageRecord::Event values in record order.
template <std::size_t N>
std::vector<EventText> EventsWithPlaces(const DataFileSet& files, const std::array<RecordEvent, N>& events,
                                        const auto& labelOf) {
    std::vector<EventText> out;
    out.reserve(N);
    for (std::size_t e = 0; e < N; ++e)
        out.push_back(EventWithPlace(files, static_cast<int>(e), labelOf(static_cast<int>(e)), events[e]));
    return out;
}

}  // namespace

// The sign takes the place of the leading blank: 12 gives " 12", -7 gives "-7".
std::string NumberTextOf(long long n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n); }

std::string PrintedNumber(long long n) { return NumberTextOf(n) + " "; }

std::string PrintedName(const PersonRecord& person) { return std::string(PrintedNameView(person)); }

// An empty name gives one blank. Otherwise trailing blanks are cut, but at least one character is
// kept, so a name of blanks alone still yields its first character.
std::string_view PrintedNameView(const PersonRecord& person) {
    if (person.name.empty()) return " ";
    return std::string_view(person.name).substr(0, std::max<std::size_t>(1, TrimmedLength(person.name)));
}

bool IsUnknownPerson(const PersonRecord& person) {
    // FitField pads or cuts to 12 characters before the capital comparison. So "*unknown" in any
    // case, with nothing but blanks after it, matches, while "*Unknown Smith" becomes "*UNKNOWN
    // SMI" and does not.
    return UpperAscii(FitField(person.name, 12)) == "*UNKNOWN    ";
}

std::string EventLabel(const Options& options, PersonRecord::Event event) {
    switch (event) {
        case PersonRecord::Born: return "    Born:";
        case PersonRecord::Baptized: return options.baptizedLabel();
        case PersonRecord::Died: return "    Died:";
        case PersonRecord::Buried: return options.buriedLabel();
        case PersonRecord::Other: return options.otherLabel();
        // kEvents is the count of events, not an event. It, and any other value outside the enum,
        // gives an empty label.
        case PersonRecord::kEvents: break;
    }
    return {};
}

std::string MarriageEventLabel(const Options& options, MarriageRecord::Event event) {
    return event == MarriageRecord::Married ? std::string(" Married:") : options.marriageOtherLabel();
}

std::vector<EventText> PersonEvents(const DataFileSet& files, const Options& options, const PersonRecord& person) {
    return EventsWithPlaces(files, person.events,
                            [&](int e) { return EventLabel(options, static_cast<PersonRecord::Event>(e)); });
}

EventText PersonEvent(const DataFileSet& files, const Options& options, const PersonRecord& person,
                      PersonRecord::Event event) {
    return EventWithPlace(files, event, EventLabel(options, event), person.events[event]);
}

std::vector<EventText> MarriageEvents(const DataFileSet& files, const Options& options,
                                      const MarriageRecord& marriage) {
    return EventsWithPlaces(files, marriage.events,
                            [&](int e) { return MarriageEventLabel(options, static_cast<MarriageRecord::Event>(e)); });
}

// Each filled slot's text is fitted to kTextWidth before any test. Blank lines are dropped except
// under Every. Under Starred, only lines beginning with '*' are kept, with the star removed and
// the text refitted, and no linked file is looked for. Otherwise a leading star is removed the
// same way.
std::vector<MessageText> MessageLinesOf(const DataFileSet& files, const PersonRecord& person, MessageChoice choice) {
    std::vector<MessageText> out;
    for (const RecordRef& slot : person.messages) {
        if (slot.none()) continue;
        const std::string text = FitField(files.readMessage(slot.value()).text, MessageRecord::kTextWidth);
        if (IsBlank(text) && choice != MessageChoice::Every) continue;
        // After FitField the text has kTextWidth characters, so a first character is there to test
        // even for a blank line.
        const bool starred = text[0] == '*';
        if (choice == MessageChoice::Starred) {
            if (starred) out.push_back({FitField(std::string_view(text).substr(1), MessageRecord::kTextWidth), {}});
            continue;
        }
        MessageText line{starred ? FitField(std::string_view(text).substr(1), MessageRecord::kTextWidth) : text, {}};
        // LinkedTextFile is given the text as stored, before any star is removed.
        if (std::optional<std::string> file = LinkedTextFile(text)) line.linkedFile = std::move(*file);
        out.push_back(std::move(line));
    }
    return out;
}

// Where a "$$" file may come from, as both the refusal and the printed line say it.
constexpr std::string_view kLinkedTextFolders = "outside the program directory, the data path and the drives";

// The trimmed name is resolved first; a name that does not resolve fails as "cannot open". The
// allowed roots are the drive directories, the program directory and the data path when it
// resolves. A file outside them is marked refused, so callers can tell it from a file that could
// not be opened.
LinkedTextPlace FindLinkedTextFile(const DosPaths& paths, std::string_view dataPath, std::string_view dosName) {
    const std::string name = Trimmed(dosName);
    const ResolvedPath where = paths.resolve(name);
    if (!where.ok() || !where.found) return {Status::failure("cannot open " + name)};
    std::vector<std::string> allowed = paths.driveDirectories();
    allowed.push_back(paths.programDirectory());
    if (!dataPath.empty()) {
        const ResolvedPath data = paths.resolve(dataPath);
        if (data.ok() && data.found) allowed.push_back(data.hostPath);
    }
    if (!LiesInside(where.hostPath, allowed))
        return {Status::failure("text file " + name + " is " + std::string(kLinkedTextFolders)), {}, true};
    return {{}, where.hostPath};
}

// A refusal is not an error here: the default Status goes back with one line saying why, and the
// report prints that line in place of the text. Other failures pass their status on. The file is
// read up to kMostLinkedText bytes and split by TextLines.
LinkedText ReadLinkedTextFile(const DosPaths& paths, std::string_view dataPath, std::string_view dosName) {
    const LinkedTextPlace place = FindLinkedTextFile(paths, dataPath, dosName);
    if (place.refused)
        return {{},
                {"Text file " + Trimmed(dosName) + " not printed: it is " + std::string(kLinkedTextFolders)},
                true};
    if (!place.status) return {place.status};
    const WholeFile content = ReadWholeFile(place.hostPath, kMostLinkedText);
    if (!content.ok()) return {content.status};
    return {{}, TextLines(content.bytes)};
}

}  // namespace kw
