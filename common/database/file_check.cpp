#include "common/database/file_check.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "common/database/family_links.h"
#include "common/names_dates/names.h"
#include "common/names_dates/wrap_words.h"

namespace kw {

namespace {

constexpr std::string_view kTerminator = "*\r\n";
constexpr std::array<std::string_view, PersonRecord::kEvents> kPersonEvents{"Born", "Baptized", "Died", "Buried",
                                                                            "Other"};
constexpr std::array<std::string_view, MarriageRecord::kEvents> kMarriageEvents{"Married", "Other"};

std::size_t Index(DataFile file) { return static_cast<std::size_t>(file); }

std::string_view Noun(DataFile file) {
    switch (file) {
        case DataFile::Persons: return "person";
        case DataFile::Marriages: return "marriage";
        case DataFile::Messages: return "message line";
        case DataFile::Locations: return "place record";
        case DataFile::Alpha: return "name key";
    }
    return {};
}

std::string Counted(int n, DataFile file) {
    return std::to_string(n) + " " + std::string(Noun(file)) + (n == 1 ? "" : "s");
}

std::string Numbered(DataFile file, int n) { return std::string(Noun(file)) + " " + std::to_string(n); }

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

DataFile LinkTarget(const LinkSite& site) {
    switch (site.kind) {
        case LinkKind::Place: return DataFile::Locations;
        case LinkKind::Parents:
        case LinkKind::SecondParents:
        case LinkKind::Spouse: return DataFile::Marriages;
        case LinkKind::Message: return DataFile::Messages;
        case LinkKind::Husband:
        case LinkKind::Wife:
        case LinkKind::Child: return DataFile::Persons;
    }
    return DataFile::Persons;
}

namespace {

// Spouse and child slots are lists kept in order: a bad entry is taken out
// of its list; any other link is emptied.
Remedy RemedyForBadLink(const LinkSite& site) {
    return site.kind == LinkKind::Spouse || site.kind == LinkKind::Child ? Remedy::DropSlot : Remedy::BlankLink;
}

template <class Record>
std::vector<Record> ParseAll(const std::string& bytes, int count) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        records.push_back(Record::parse(std::string_view(bytes).substr((n - 1) * Record::kLength, Record::kLength)));
    return records;
}

// Every link field of a person and of a marriage, as sites. Fixed arrays:
// start-up looks at every site of the largest family twice.
constexpr std::size_t kPersonSites = PersonRecord::kEvents + 2 + PersonRecord::kSpouseSlots + PersonRecord::kMessageSlots;
constexpr std::size_t kMarriageSites = 2 + MarriageRecord::kEvents + MarriageRecord::kChildSlots;

std::array<LinkSite, kPersonSites> PersonSites(int n) {
    std::array<LinkSite, kPersonSites> sites;
    std::size_t at = 0;
    for (int e = 0; e < PersonRecord::kEvents; ++e) sites[at++] = {DataFile::Persons, n, LinkKind::Place, e};
    sites[at++] = {DataFile::Persons, n, LinkKind::Parents, 0};
    sites[at++] = {DataFile::Persons, n, LinkKind::SecondParents, 0};
    for (int i = 0; i < static_cast<int>(PersonRecord::kSpouseSlots); ++i)
        sites[at++] = {DataFile::Persons, n, LinkKind::Spouse, i};
    for (int i = 0; i < static_cast<int>(PersonRecord::kMessageSlots); ++i)
        sites[at++] = {DataFile::Persons, n, LinkKind::Message, i};
    return sites;
}

std::array<LinkSite, kMarriageSites> MarriageSites(int n) {
    std::array<LinkSite, kMarriageSites> sites;
    std::size_t at = 0;
    sites[at++] = {DataFile::Marriages, n, LinkKind::Husband, 0};
    sites[at++] = {DataFile::Marriages, n, LinkKind::Wife, 0};
    for (int e = 0; e < MarriageRecord::kEvents; ++e) sites[at++] = {DataFile::Marriages, n, LinkKind::Place, e};
    for (int i = 0; i < static_cast<int>(MarriageRecord::kChildSlots); ++i)
        sites[at++] = {DataFile::Marriages, n, LinkKind::Child, i};
    return sites;
}

class Checker {
public:
    explicit Checker(const DataFileSet& files) {
        for (std::size_t f = 0; f < kDataFiles; ++f) {
            const auto file = static_cast<DataFile>(f);
            const RecordFile& source = files.file(file);
            const std::size_t length = DataFileRecordLength(file);
            FileShape& shape = report_.shapes[f];
            shape.bytes = source.size();
            shape.wholeRecords = static_cast<int>(std::min<std::uint64_t>(shape.bytes / length, RecordRef::kMax));
            shape.partialBytes = static_cast<std::size_t>(shape.bytes % length);
            bytes_[f] = source.read(0, static_cast<std::size_t>(shape.wholeRecords) * length);
        }
        persons_ = ParseAll<PersonRecord>(bytes_[Index(DataFile::Persons)], whole(DataFile::Persons));
        marriages_ = ParseAll<MarriageRecord>(bytes_[Index(DataFile::Marriages)], whole(DataFile::Marriages));
        messages_ = ParseAll<MessageRecord>(bytes_[Index(DataFile::Messages)], whole(DataFile::Messages));
        locations_ = ParseAll<LocationRecord>(bytes_[Index(DataFile::Locations)], whole(DataFile::Locations));
    }

    CheckReport run() {
        lengths();
        for (DataFile f : {DataFile::Persons, DataFile::Marriages, DataFile::Messages, DataFile::Locations})
            wholeRecords(f);
        links();
        spouses();
        children();
        owners(DataFile::Locations);
        owners(DataFile::Messages);
        nameIndex();
        return std::move(report_);
    }

private:
    int whole(DataFile file) const { return report_.shape(file).wholeRecords; }

    void add(Severity severity, DataFile file, int record, std::string text, Remedy remedy = Remedy::None,
             LinkSite site = {}) {
        report_.findings.push_back({severity, file, record, std::move(text), remedy, site});
    }

    RecordRef linkOf(const LinkSite& site) {
        if (site.holder == DataFile::Persons)
            return LinkAt(persons_[static_cast<std::size_t>(site.record - 1)], site);
        return LinkAt(marriages_[static_cast<std::size_t>(site.record - 1)], site);
    }

    // A file that is not a whole number of records ends with an unfinished one.
    void lengths() {
        for (DataFile f : {DataFile::Persons, DataFile::Marriages, DataFile::Messages, DataFile::Locations}) {
            const FileShape& shape = report_.shape(f);
            if (shape.partialBytes == 0) continue;
            add(Severity::Damage, f, 0,
                std::string(DataFileName(f)) + " ends with " + std::to_string(shape.partialBytes) +
                    " bytes of an unfinished record after " + Counted(shape.wholeRecords, f) + ".",
                Remedy::CutPartialRecord);
        }
    }

    // Each record begins with its own number and ends with "*", CR, LF.
    void wholeRecords(DataFile file) {
        const std::size_t length = DataFileRecordLength(file);
        const std::string& bytes = bytes_[Index(file)];
        for (int n = 1; n <= whole(file); ++n) {
            const std::string_view record = std::string_view(bytes).substr((n - 1) * length, length);
            if (!record.ends_with(kTerminator))
                add(Severity::Damage, file, n,
                    Capitalised(Numbered(file, n)) + " in " + std::string(DataFileName(file)) +
                        " is not a whole record: it does not end with *, CR, LF.");
            else if (LenientNumber(record.substr(0, 5)) != n)
                add(Severity::Damage, file, n,
                    Capitalised(Numbered(file, n)) + " in " + std::string(DataFileName(file)) + " calls itself " +
                        std::to_string(LenientNumber(record.substr(0, 5))) + ".");
        }
    }

    // Every link names a whole record of its file.
    void links() {
        const auto check = [&](const LinkSite& site) {
            const int value = linkOf(site).value();
            if (value == 0) return;
            const DataFile to = LinkTarget(site);
            if (value >= 1 && value <= RecordRef::kMax) {
                int& highest = report_.highestLinked[Index(to)];
                highest = std::max(highest, value);
            }
            if (value >= 1 && value <= whole(to)) return;
            add(Severity::Damage, site.holder, site.record,
                Capitalised(DescribeSite(site)) + ", names " + Numbered(to, value) + ", but " +
                    std::string(DataFileName(to)) + " holds " + Counted(whole(to), to) + ".",
                RemedyForBadLink(site), site);
        };
        for (int n = 1; n <= whole(DataFile::Persons); ++n)
            for (const LinkSite& site : PersonSites(n)) check(site);
        for (int n = 1; n <= whole(DataFile::Marriages); ++n)
            for (const LinkSite& site : MarriageSites(n)) check(site);
    }

    bool inRange(int value, DataFile file) const { return value >= 1 && value <= whole(file); }

    // A spouse slot names a marriage that names the person back; a marriage
    // its spouses do not list is a loose end (a marriage taken from a person
    // leaves one).
    void spouses() {
        for (int n = 1; n <= whole(DataFile::Persons); ++n) {
            const PersonRecord& person = persons_[static_cast<std::size_t>(n - 1)];
            for (int i = 0; i < static_cast<int>(PersonRecord::kSpouseSlots); ++i) {
                const LinkSite site{DataFile::Persons, n, LinkKind::Spouse, i};
                const int m = person.spouses[static_cast<std::size_t>(i)].value();
                if (!inRange(m, DataFile::Marriages)) continue;
                if (repeatedSlot(person.spouses, site)) continue;
                const MarriageRecord& marriage = marriages_[static_cast<std::size_t>(m - 1)];
                const Spouse role = RoleOf(person);
                if (MarriageNamesSpouse(marriage, role, n)) continue;
                const Spouse other = role == Spouse::Husband ? Spouse::Wife : Spouse::Husband;
                if (MarriageNamesSpouse(marriage, other, n)) {
                    add(Severity::Damage, DataFile::Persons, n,
                        "Person " + std::to_string(n) + " is the " + (other == Spouse::Husband ? "husband" : "wife") +
                            " of marriage " + std::to_string(m) + " but is marked \"" + std::string(1, person.sex) +
                            "\": the programs stop at this marriage. The sex or the marriage is wrong.");
                    continue;
                }
                add(Severity::Damage, DataFile::Persons, n,
                    Capitalised(DescribeSite(site)) + ", names marriage " + std::to_string(m) + ", which names " +
                        spouseWords(marriage) + ", not this person: the programs stop at this link.",
                    Remedy::DropSlot, site);
            }
        }
        for (int m = 1; m <= whole(DataFile::Marriages); ++m) {
            const MarriageRecord& marriage = marriages_[static_cast<std::size_t>(m - 1)];
            for (const Spouse role : {Spouse::Husband, Spouse::Wife}) {
                const int p = (role == Spouse::Husband ? marriage.husband : marriage.wife).value();
                if (!inRange(p, DataFile::Persons)) continue;
                const auto& slots = persons_[static_cast<std::size_t>(p - 1)].spouses;
                if (std::find(slots.begin(), slots.end(), RecordRef::to(m)) != slots.end()) continue;
                add(Severity::Note, DataFile::Marriages, m,
                    "Marriage " + std::to_string(m) + " names " + (role == Spouse::Husband ? "husband " : "wife ") +
                        std::to_string(p) + ", who does not list it (a marriage taken away, or a save cut short).");
            }
        }
    }

    static std::string spouseWords(const MarriageRecord& marriage) {
        const auto who = [](const RecordRef& r) { return r.none() ? std::string("nobody") : std::to_string(r.value()); };
        return "husband " + who(marriage.husband) + " and wife " + who(marriage.wife);
    }

    // A list slot holding the same link as an earlier slot of the list: the
    // later one is taken out.
    template <std::size_t N>
    bool repeatedSlot(const std::array<RecordRef, N>& slots, const LinkSite& site) {
        const int value = slots[static_cast<std::size_t>(site.slot)].value();
        for (int earlier = 0; earlier < site.slot; ++earlier) {
            if (slots[static_cast<std::size_t>(earlier)].value() != value) continue;
            add(Severity::Damage, site.holder, site.record,
                Capitalised(Numbered(site.holder, site.record)) + " names " + Numbered(LinkTarget(site), value) +
                    " in " + (site.kind == LinkKind::Spouse ? "spouse" : "child") + " slots " +
                    std::to_string(earlier + 1) + " and " + std::to_string(site.slot + 1) + ".",
                Remedy::DropSlot, site);
            return true;
        }
        return false;
    }

    // A marriage one of its spouses lists. One taken from both (Modify's
    // delete) stays in the file with its old lists, named by nobody.
    bool listed(const MarriageRecord& marriage, int m) const {
        for (const RecordRef& spouse : {marriage.husband, marriage.wife}) {
            if (!inRange(spouse.value(), DataFile::Persons)) continue;
            const auto& slots = persons_[static_cast<std::size_t>(spouse.value() - 1)].spouses;
            if (std::find(slots.begin(), slots.end(), RecordRef::to(m)) != slots.end()) return true;
        }
        return false;
    }

    // A child slot of a marriage in use names a person whose parents link
    // names the marriage back.
    void children() {
        for (int m = 1; m <= whole(DataFile::Marriages); ++m) {
            const MarriageRecord& marriage = marriages_[static_cast<std::size_t>(m - 1)];
            if (!listed(marriage, m)) continue;
            for (int i = 0; i < static_cast<int>(MarriageRecord::kChildSlots); ++i) {
                const LinkSite site{DataFile::Marriages, m, LinkKind::Child, i};
                const int c = marriage.children[static_cast<std::size_t>(i)].value();
                if (!inRange(c, DataFile::Persons)) continue;
                if (repeatedSlot(marriage.children, site)) continue;
                const PersonRecord& child = persons_[static_cast<std::size_t>(c - 1)];
                if (child.parents.value() == m || child.secondParents.value() == m) continue;
                add(Severity::Damage, DataFile::Marriages, m,
                    Capitalised(DescribeSite(site)) + ", names person " + std::to_string(c) + ", whose parents link " +
                        (child.parents.none() ? std::string("is empty") : "names marriage " + std::to_string(child.parents.value())) +
                        ". Modify can take the child out of the family that is wrong.");
            }
        }
        for (int c = 1; c <= whole(DataFile::Persons); ++c) {
            const int m = persons_[static_cast<std::size_t>(c - 1)].parents.value();
            if (!inRange(m, DataFile::Marriages)) continue;
            const auto& slots = marriages_[static_cast<std::size_t>(m - 1)].children;
            if (std::find(slots.begin(), slots.end(), RecordRef::to(c)) != slots.end()) continue;
            add(Severity::Note, DataFile::Persons, c,
                "Person " + std::to_string(c) + " names marriage " + std::to_string(m) +
                    " as parents, which does not list him or her (a child taken out, or a save cut short).");
        }
    }

    // The site that owns a place or message record, by what the record says.
    LinkSite ownerSite(DataFile file, int n) const {
        if (file == DataFile::Messages) {
            const MessageRecord& line = messages_[static_cast<std::size_t>(n - 1)];
            return {DataFile::Persons, LenientNumber(line.owner), LinkKind::Message, -1};
        }
        const LocationRecord& place = locations_[static_cast<std::size_t>(n - 1)];
        const int owner = LenientNumber(place.owner);
        const int digit = place.eventSlot - '0';
        if (digit >= 1 && digit <= PersonRecord::kEvents) return {DataFile::Persons, owner, LinkKind::Place, digit - 1};
        if (digit > PersonRecord::kEvents && digit <= int{PersonRecord::kEvents} + int{MarriageRecord::kEvents})
            return {DataFile::Marriages, owner, LinkKind::Place, digit - 1 - PersonRecord::kEvents};
        return {DataFile::Persons, 0, LinkKind::Place, -2};
    }

    static bool owns(const LinkSite& owner, const LinkSite& linker) {
        return owner.holder == linker.holder && owner.record == linker.record && owner.kind == linker.kind &&
               (owner.slot == -1 || owner.slot == linker.slot);
    }

    std::string ownerWords(const LinkSite& owner) const {
        if (owner.slot == -2 || owner.record < 1) return "no one it can name";
        if (owner.slot == -1) return Numbered(DataFile::Persons, owner.record);
        return DescribeSite(owner);
    }

    // Every place and message line is linked from its owner, and from no one
    // else: a record two links share changes for both when either is saved.
    void owners(DataFile file) {
        // The sites linking to each record, in the order of the files: all in
        // one array, those of record n from first[n - 1] to first[n].
        std::vector<std::pair<int, LinkSite>> links;
        const auto collect = [&](const LinkSite& site) {
            if (LinkTarget(site) != file) return;
            const int value = linkOf(site).value();
            if (value >= 1 && value <= whole(file)) links.push_back({value, site});
        };
        for (int n = 1; n <= whole(DataFile::Persons); ++n)
            for (const LinkSite& site : PersonSites(n)) collect(site);
        for (int n = 1; n <= whole(DataFile::Marriages); ++n)
            for (const LinkSite& site : MarriageSites(n)) collect(site);
        std::vector<std::size_t> first(static_cast<std::size_t>(whole(file)) + 1, 0);
        for (const auto& link : links) ++first[static_cast<std::size_t>(link.first)];
        for (std::size_t n = 1; n < first.size(); ++n) first[n] += first[n - 1];
        std::vector<LinkSite> linkers(links.size());
        std::vector<std::size_t> next(first.begin(), first.end() - 1);
        for (const auto& [value, site] : links) linkers[next[static_cast<std::size_t>(value - 1)]++] = site;

        for (int n = 1; n <= whole(file); ++n) {
            const std::span<const LinkSite> sites(linkers.data() + first[static_cast<std::size_t>(n - 1)],
                                                  linkers.data() + first[static_cast<std::size_t>(n)]);
            const LinkSite owner = ownerSite(file, n);
            // Words only for a finding: most records have none.
            const auto what = [&] { return Capitalised(Numbered(file, n)) + " (owner: " + ownerWords(owner) + ")"; };
            if (sites.empty()) {
                add(Severity::Note, file, n, what() + " is linked from nowhere.");
                continue;
            }
            // The owner keeps the record; without the owner among them, the first linker does.
            auto keeper = std::find_if(sites.begin(), sites.end(), [&](const LinkSite& s) { return owns(owner, s); });
            if (keeper == sites.end()) keeper = sites.begin();
            for (auto it = sites.begin(); it != sites.end(); ++it) {
                if (it == keeper) continue;
                add(Severity::Damage, it->holder, it->record,
                    what() + " is linked from " + DescribeSite(*keeper) + " and from " + DescribeSite(*it) +
                        ": a change to either would change both.",
                    Remedy::OwnCopy, *it);
            }
            if (sites.size() == 1 && !owns(owner, *keeper))
                add(Severity::Note, file, n, what() + " is linked from " + DescribeSite(*keeper) + ".");
        }
    }

    // One key per person, each the key of the person's name.
    void nameIndex() {
        const FileShape& shape = report_.shape(DataFile::Alpha);
        const int persons = whole(DataFile::Persons);
        if (shape.partialBytes != 0)
            add(Severity::Index, DataFile::Alpha, 0,
                std::string(kAlphaFileName) + " ends with " + std::to_string(shape.partialBytes) +
                    " bytes of an unfinished name key.",
                Remedy::RebuildIndex);
        if (shape.wholeRecords != persons)
            add(Severity::Index, DataFile::Alpha, 0,
                std::string(kAlphaFileName) + " holds " + Counted(shape.wholeRecords, DataFile::Alpha) + " for " +
                    Counted(persons, DataFile::Persons) + ".",
                Remedy::RebuildIndex);
        const std::string& keys = bytes_[Index(DataFile::Alpha)];
        for (int n = 1; n <= std::min(persons, shape.wholeRecords); ++n) {
            const std::string_view stored = std::string_view(keys).substr((n - 1) * kAlphaRecordLength, kAlphaRecordLength);
            const std::string made = NameKey(persons_[static_cast<std::size_t>(n - 1)].name);
            if (stored == made) continue;
            add(Severity::Index, DataFile::Alpha, n,
                "The name key of person " + std::to_string(n) + " is \"" + std::string(stored) + "\" but the name gives \"" +
                    made + "\".",
                Remedy::RebuildIndex);
        }
    }

    CheckReport report_;
    std::array<std::string, kDataFiles> bytes_;
    std::vector<PersonRecord> persons_;
    std::vector<MarriageRecord> marriages_;
    std::vector<MessageRecord> messages_;
    std::vector<LocationRecord> locations_;
};

}  // namespace

RecordRef& LinkAt(PersonRecord& person, const LinkSite& site) {
    const auto i = static_cast<std::size_t>(site.slot);
    switch (site.kind) {
        case LinkKind::Place: return person.events[i].place;
        case LinkKind::Parents: return person.parents;
        case LinkKind::SecondParents: return person.secondParents;
        case LinkKind::Spouse: return person.spouses[i];
        case LinkKind::Message: return person.messages[i];
        default: return person.parents;  // not a person's link: callers never ask
    }
}

RecordRef& LinkAt(MarriageRecord& marriage, const LinkSite& site) {
    const auto i = static_cast<std::size_t>(site.slot);
    switch (site.kind) {
        case LinkKind::Place: return marriage.events[i].place;
        case LinkKind::Husband: return marriage.husband;
        case LinkKind::Wife: return marriage.wife;
        case LinkKind::Child: return marriage.children[i];
        default: return marriage.husband;  // not a marriage's link: callers never ask
    }
}

std::string DescribeSite(const LinkSite& site) {
    const std::string holder = Numbered(site.holder, site.record) + ", ";
    const std::string slot = std::to_string(site.slot + 1);
    switch (site.kind) {
        case LinkKind::Place:
            return holder +
                   std::string(site.holder == DataFile::Persons ? kPersonEvents[static_cast<std::size_t>(site.slot)]
                                                                : kMarriageEvents[static_cast<std::size_t>(site.slot)]) +
                   " place";
        case LinkKind::Parents: return holder + "parents link";
        case LinkKind::SecondParents: return holder + "second parents link";
        case LinkKind::Spouse: return holder + "spouse slot " + slot;
        case LinkKind::Message: return holder + "message line " + slot;
        case LinkKind::Husband: return holder + "husband";
        case LinkKind::Wife: return holder + "wife";
        case LinkKind::Child: return holder + "child slot " + slot;
    }
    return holder;
}

int CheckReport::count(Severity severity) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

std::vector<std::string> FindingLines(const Finding& finding, std::size_t width) {
    // The kind stands in a column of its own; the words wrap beside it.
    constexpr std::size_t kKindWidth = 8;
    std::string words = finding.text;
    if (finding.remedy != Remedy::None) words += " (can be repaired)";
    const std::vector<std::string> chunks = WrapWords(words, width > kKindWidth ? width - kKindWidth : 1);
    const std::string kind = finding.severity == Severity::Damage ? "Damage:"
                             : finding.severity == Severity::Index ? "Index:"
                                                                   : "Note:";
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        lines.push_back(FitField(i == 0 ? kind : "", kKindWidth) + chunks[i]);
    return lines;
}

CheckReport CheckDataFiles(const DataFileSet& files) { return Checker(files).run(); }

NextNumbers SafeNextNumbers(const CheckReport& report) {
    const auto next = [&](DataFile file) {
        return std::max(report.shape(file).wholeRecords, report.highestLinked[static_cast<std::size_t>(file)]) + 1;
    };
    return {next(DataFile::Persons), next(DataFile::Marriages), next(DataFile::Messages), next(DataFile::Locations)};
}

CheckReport TakeCounters(DataFileSet& files) {
    CheckReport report = CheckDataFiles(files);
    files.setNext(SafeNextNumbers(report));
    return report;
}

}  // namespace kw
