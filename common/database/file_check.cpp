#include "common/database/file_check.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

#include "common/names_dates/names.h"
#include "common/names_dates/wrap_words.h"

namespace kw {

namespace {

// Every record begins with its own number.
constexpr std::size_t kOwnNumberOffset = PersonRecord::kNumberOffset;
static_assert(FieldOffset(MarriageRecord::kFields, &MarriageRecord::number) == kOwnNumberOffset &&
              FieldOffset(MessageRecord::kFields, &MessageRecord::number) == kOwnNumberOffset &&
              FieldOffset(LocationRecord::kFields, &LocationRecord::number) == kOwnNumberOffset);
// Message and location records name their owner at the same place, which the
// owner lookup reads once for both.
static_assert(LocationRecord::kOwnerOffset == MessageRecord::kOwnerOffset);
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

// Every link field of a person and of a marriage, in the order of their
// records: the sites' kinds and slots, and where each stands in the bytes.
struct SiteField {
    LinkKind kind;
    int slot;
    std::size_t offset;
};

constexpr std::size_t kPersonSites = PersonRecord::kEvents + 2 + PersonRecord::kSpouseSlots + PersonRecord::kMessageSlots;
constexpr std::size_t kMarriageSites = 2 + MarriageRecord::kEvents + MarriageRecord::kChildSlots;

constexpr std::size_t EventPlaceOffset(std::size_t eventsOffset, int event) {
    return eventsOffset + static_cast<std::size_t>(event) * RecordEvent::kLength + RecordEvent::kPlaceOffset;
}

constexpr std::array<SiteField, kPersonSites> MakePersonFields() {
    std::array<SiteField, kPersonSites> fields{};
    std::size_t at = 0;
    for (int e = 0; e < PersonRecord::kEvents; ++e)
        fields[at++] = {LinkKind::Place, e, EventPlaceOffset(PersonRecord::kEventsOffset, e)};
    fields[at++] = {LinkKind::Parents, 0, PersonRecord::kParentsOffset};
    fields[at++] = {LinkKind::SecondParents, 0, PersonRecord::kSecondParentsOffset};
    for (int i = 0; i < static_cast<int>(PersonRecord::kSpouseSlots); ++i)
        fields[at++] = {LinkKind::Spouse, i, PersonRecord::kSpousesOffset + RecordRef::kWidth * static_cast<std::size_t>(i)};
    for (int i = 0; i < static_cast<int>(PersonRecord::kMessageSlots); ++i)
        fields[at++] = {LinkKind::Message, i, PersonRecord::kMessagesOffset + RecordRef::kWidth * static_cast<std::size_t>(i)};
    return fields;
}

constexpr std::array<SiteField, kMarriageSites> MakeMarriageFields() {
    std::array<SiteField, kMarriageSites> fields{};
    std::size_t at = 0;
    fields[at++] = {LinkKind::Husband, 0, MarriageRecord::kHusbandOffset};
    fields[at++] = {LinkKind::Wife, 0, MarriageRecord::kWifeOffset};
    for (int e = 0; e < MarriageRecord::kEvents; ++e)
        fields[at++] = {LinkKind::Place, e, EventPlaceOffset(MarriageRecord::kEventsOffset, e)};
    for (int i = 0; i < static_cast<int>(MarriageRecord::kChildSlots); ++i)
        fields[at++] = {LinkKind::Child, i, MarriageRecord::kChildrenOffset + RecordRef::kWidth * static_cast<std::size_t>(i)};
    return fields;
}

constexpr std::array<SiteField, kPersonSites> kPersonFields = MakePersonFields();
constexpr std::array<SiteField, kMarriageSites> kMarriageFields = MakeMarriageFields();

// Where the first field of each kind stands among a record's fields.
constexpr std::size_t kPersonParents = PersonRecord::kEvents;
constexpr std::size_t kPersonSecondParents = kPersonParents + 1;
constexpr std::size_t kPersonSpouses = kPersonSecondParents + 1;
constexpr std::size_t kPersonMessages = kPersonSpouses + PersonRecord::kSpouseSlots;
constexpr std::size_t kMarriageHusband = 0;
constexpr std::size_t kMarriagePlaces = 2;
constexpr std::size_t kMarriageChildren = kMarriagePlaces + MarriageRecord::kEvents;

// Records taken from a file a block at a time, so that the check holds a
// few hundred records however large the file is.
constexpr int kBlockRecords = 512;

template <class Visit>
void ForEachRecord(const RecordFile& file, std::size_t length, int count, Visit visit) {
    for (int first = 1; first <= count; first += kBlockRecords) {
        const int in = std::min(kBlockRecords, count - first + 1);
        const std::string block = file.read(static_cast<std::uint64_t>(first - 1) * length, static_cast<std::size_t>(in) * length);
        for (int i = 0; i < in; ++i)
            visit(first + i, std::string_view(block).substr(static_cast<std::size_t>(i) * length, length));
    }
}

RecordRef LinkField(std::string_view record, std::size_t offset) {
    return RecordRef::fromField(record.substr(offset, RecordRef::kWidth));
}

// The link fields of every record of a kind, as stored, kept while the
// check runs: record n's fields from (n - 1) x Sites.
template <std::size_t Sites>
class LinkTable {
public:
    void reserve(int records) { links_.reserve(static_cast<std::size_t>(records) * Sites); }
    void add(std::string_view record, const std::array<SiteField, Sites>& fields) {
        for (const SiteField& field : fields) links_.push_back(LinkField(record, field.offset));
    }
    std::span<const RecordRef, Sites> of(int n) const {
        return std::span<const RecordRef, Sites>(links_.data() + static_cast<std::size_t>(n - 1) * Sites, Sites);
    }

private:
    std::vector<RecordRef> links_;
};

// The index among a record's fields of the site's field.
std::size_t FieldIndex(const LinkSite& site) {
    const auto slot = static_cast<std::size_t>(site.slot);
    if (site.holder == DataFile::Persons) {
        switch (site.kind) {
            case LinkKind::Place: return slot;
            case LinkKind::Parents: return kPersonParents;
            case LinkKind::SecondParents: return kPersonSecondParents;
            case LinkKind::Spouse: return kPersonSpouses + slot;
            default: return kPersonMessages + slot;
        }
    }
    switch (site.kind) {
        case LinkKind::Husband: return kMarriageHusband;
        case LinkKind::Wife: return kMarriageHusband + 1;
        case LinkKind::Place: return kMarriagePlaces + slot;
        default: return kMarriageChildren + slot;
    }
}

// The sites that link to one place or message record, as far as the check
// needs them: how many, and the first in the order of the files.
struct Linkers {
    int count = 0;
    LinkSite first;
};

// The check itself. Each file is read once, a block at a time, and looked
// at in its raw bytes; what the later steps compare across records (the
// links, the sexes, who links each place and message line) is kept in
// tables of fixed size, so that no record or link costs an allocation.
// Findings are gathered by step and put in the order of the steps at the
// end, whatever order the files were read in.
class Checker {
public:
    explicit Checker(const DataFileSet& files) : files_(files) {
        for (std::size_t f = 0; f < kDataFiles; ++f) {
            const std::size_t length = DataFileRecordLength(static_cast<DataFile>(f));
            FileShape& shape = report_.shapes[f];
            shape.bytes = files.file(static_cast<DataFile>(f)).size();
            shape.wholeRecords = static_cast<int>(std::min<std::uint64_t>(shape.bytes / length, RecordRef::kMax));
            shape.partialBytes = static_cast<std::size_t>(shape.bytes % length);
        }
    }

    CheckReport run() {
        lengths();
        nameIndexShape();
        persons();
        marriages();
        spouses();
        children();
        owned(DataFile::Messages);
        owned(DataFile::Locations);
        for (std::vector<Finding>& step : steps_)
            for (Finding& finding : step) report_.findings.push_back(std::move(finding));
        return std::move(report_);
    }

private:
    // The steps, in the order their findings are told.
    enum Step {
        Lengths,
        WholePersons,
        WholeMarriages,
        WholeMessages,
        WholeLocations,
        Links,
        Spouses,
        Children,
        OwnersLocations,
        OwnersMessages,
        NameIndex,
        kSteps
    };

    int whole(DataFile file) const { return report_.shape(file).wholeRecords; }
    bool inRange(int value, DataFile file) const { return value >= 1 && value <= whole(file); }

    void add(Step step, Severity severity, DataFile file, int record, std::string text, Remedy remedy = Remedy::None,
             LinkSite site = {}) {
        steps_[step].push_back({severity, file, record, std::move(text), remedy, site});
    }

    RecordRef linkOf(const LinkSite& site) const {
        const std::size_t field = FieldIndex(site);
        return site.holder == DataFile::Persons ? personLinks_.of(site.record)[field]
                                                : marriageLinks_.of(site.record)[field];
    }

    // A file that is not a whole number of records ends with an unfinished one.
    void lengths() {
        for (DataFile f : {DataFile::Persons, DataFile::Marriages, DataFile::Messages, DataFile::Locations}) {
            const FileShape& shape = report_.shape(f);
            if (shape.partialBytes == 0) continue;
            add(Lengths, Severity::Damage, f, 0,
                std::string(DataFileName(f)) + " ends with " + std::to_string(shape.partialBytes) +
                    " bytes of an unfinished record after " + Counted(shape.wholeRecords, f) + ".",
                Remedy::CutPartialRecord);
        }
    }

    // Each record begins with its own number and ends with "*", CR, LF.
    void wholeRecord(Step step, DataFile file, int n, std::string_view record) {
        if (!record.ends_with(kRecordTerminator))
            add(step, Severity::Damage, file, n,
                Capitalised(Numbered(file, n)) + " in " + std::string(DataFileName(file)) +
                    " is not a whole record: it does not end with *, CR, LF.");
        else if (const int said = LenientNumber(record.substr(kOwnNumberOffset, kNumberTextWidth)); said != n)
            add(step, Severity::Damage, file, n,
                Capitalised(Numbered(file, n)) + " in " + std::string(DataFileName(file)) + " calls itself " +
                    std::to_string(said) + ".");
    }

    // A link names a whole record of its file; a place or message link is
    // counted for the record it names.
    void link(const LinkSite& site, RecordRef ref) {
        const int value = ref.value();
        if (value == 0) return;
        const DataFile to = LinkTarget(site);
        if (value >= 1 && value <= RecordRef::kMax) {
            int& highest = report_.highestLinked[Index(to)];
            highest = std::max(highest, value);
        }
        if (inRange(value, to)) {
            if (to == DataFile::Locations || to == DataFile::Messages) {
                Linkers& linkers = linkersOf(to)[static_cast<std::size_t>(value - 1)];
                if (linkers.count++ == 0) linkers.first = site;
            }
            return;
        }
        add(Links, Severity::Damage, site.holder, site.record,
            Capitalised(DescribeSite(site)) + ", names " + Numbered(to, value) + ", but " +
                std::string(DataFileName(to)) + " holds " + Counted(whole(to), to) + ".",
            RemedyForBadLink(site), site);
    }

    std::vector<Linkers>& linkersOf(DataFile file) {
        return file == DataFile::Locations ? placeLinkers_ : messageLinkers_;
    }

    // The persons and their name keys, read side by side.
    void persons() {
        const int count = whole(DataFile::Persons);
        const int keys = std::min(count, whole(DataFile::Alpha));
        const RecordFile& alpha = files_.file(DataFile::Alpha);
        personLinks_.reserve(count);
        sexes_.reserve(static_cast<std::size_t>(count));
        placeLinkers_.assign(static_cast<std::size_t>(whole(DataFile::Locations)), {});
        messageLinkers_.assign(static_cast<std::size_t>(whole(DataFile::Messages)), {});
        std::string keyBlock;
        ForEachRecord(files_.file(DataFile::Persons), PersonRecord::kLength, count, [&](int n, std::string_view record) {
            wholeRecord(WholePersons, DataFile::Persons, n, record);
            personLinks_.add(record, kPersonFields);
            sexes_.push_back(record[PersonRecord::kSexOffset]);
            for (std::size_t i = 0; i < kPersonSites; ++i) {
                const SiteField& field = kPersonFields[i];
                link({DataFile::Persons, n, field.kind, field.slot}, personLinks_.of(n)[i]);
            }
            if (n > keys) return;
            // The keys of this block of persons, read with its first person.
            if ((n - 1) % kBlockRecords == 0)
                keyBlock = alpha.read(static_cast<std::uint64_t>(n - 1) * kAlphaRecordLength,
                                      static_cast<std::size_t>(std::min(kBlockRecords, keys - n + 1)) * kAlphaRecordLength);
            nameKey(n, std::string_view(keyBlock).substr(static_cast<std::size_t>((n - 1) % kBlockRecords) * kAlphaRecordLength,
                                                          kAlphaRecordLength),
                    record.substr(PersonRecord::kNameOffset, PersonRecord::kNameWidth));
        });
    }

    void marriages() {
        const int count = whole(DataFile::Marriages);
        marriageLinks_.reserve(count);
        ForEachRecord(files_.file(DataFile::Marriages), MarriageRecord::kLength, count, [&](int n, std::string_view record) {
            wholeRecord(WholeMarriages, DataFile::Marriages, n, record);
            marriageLinks_.add(record, kMarriageFields);
            for (std::size_t i = 0; i < kMarriageSites; ++i) {
                const SiteField& field = kMarriageFields[i];
                link({DataFile::Marriages, n, field.kind, field.slot}, marriageLinks_.of(n)[i]);
            }
        });
    }

    std::span<const RecordRef, PersonRecord::kSpouseSlots> spouseSlots(int person) const {
        return personLinks_.of(person).subspan<kPersonSpouses, PersonRecord::kSpouseSlots>();
    }
    std::span<const RecordRef, MarriageRecord::kChildSlots> childSlots(int marriage) const {
        return marriageLinks_.of(marriage).subspan<kMarriageChildren, MarriageRecord::kChildSlots>();
    }
    RecordRef husbandOf(int marriage) const { return marriageLinks_.of(marriage)[kMarriageHusband]; }
    RecordRef wifeOf(int marriage) const { return marriageLinks_.of(marriage)[kMarriageHusband + 1]; }

    template <std::size_t N>
    static bool holds(std::span<const RecordRef, N> slots, int n) {
        return std::find(slots.begin(), slots.end(), RecordRef::to(n)) != slots.end();
    }

    // A spouse slot names a marriage that names the person back; a marriage
    // its spouses do not list is a loose end (a marriage taken from a person
    // leaves one).
    void spouses() {
        for (int n = 1; n <= whole(DataFile::Persons); ++n) {
            const auto slots = spouseSlots(n);
            const char sex = sexes_[static_cast<std::size_t>(n - 1)];
            for (int i = 0; i < static_cast<int>(PersonRecord::kSpouseSlots); ++i) {
                const LinkSite site{DataFile::Persons, n, LinkKind::Spouse, i};
                const int m = slots[static_cast<std::size_t>(i)].value();
                if (!inRange(m, DataFile::Marriages)) continue;
                if (repeatedSlot(Spouses, slots, site)) continue;
                // A man is the husband of his marriages, anyone else the wife.
                const bool man = sex == 'M';
                if ((man ? husbandOf(m) : wifeOf(m)).value() == n) continue;
                if ((man ? wifeOf(m) : husbandOf(m)).value() == n) {
                    add(Spouses, Severity::Damage, DataFile::Persons, n,
                        "Person " + std::to_string(n) + " is the " + (man ? "wife" : "husband") + " of marriage " +
                            std::to_string(m) + " but is marked \"" + std::string(1, sex) +
                            "\": the programs stop at this marriage. The sex or the marriage is wrong.");
                    continue;
                }
                add(Spouses, Severity::Damage, DataFile::Persons, n,
                    Capitalised(DescribeSite(site)) + ", names marriage " + std::to_string(m) + ", which names " +
                        spouseWords(m) + ", not this person: the programs stop at this link.",
                    Remedy::DropSlot, site);
            }
        }
        for (int m = 1; m <= whole(DataFile::Marriages); ++m) {
            for (const bool husband : {true, false}) {
                const int p = (husband ? husbandOf(m) : wifeOf(m)).value();
                if (!inRange(p, DataFile::Persons)) continue;
                if (holds(spouseSlots(p), m)) continue;
                add(Spouses, Severity::Note, DataFile::Marriages, m,
                    "Marriage " + std::to_string(m) + " names " + (husband ? "husband " : "wife ") +
                        std::to_string(p) + ", who does not list it (a marriage taken away, or a save cut short).");
            }
        }
    }

    std::string spouseWords(int m) const {
        const auto who = [](const RecordRef& r) { return r.none() ? std::string("nobody") : std::to_string(r.value()); };
        return "husband " + who(husbandOf(m)) + " and wife " + who(wifeOf(m));
    }

    // A list slot holding the same link as an earlier slot of the list: the
    // later one is taken out.
    template <std::size_t N>
    bool repeatedSlot(Step step, std::span<const RecordRef, N> slots, const LinkSite& site) {
        const int value = slots[static_cast<std::size_t>(site.slot)].value();
        for (int earlier = 0; earlier < site.slot; ++earlier) {
            if (slots[static_cast<std::size_t>(earlier)].value() != value) continue;
            add(step, Severity::Damage, site.holder, site.record,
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
    bool listed(int m) const {
        for (const RecordRef& spouse : {husbandOf(m), wifeOf(m)})
            if (inRange(spouse.value(), DataFile::Persons) && holds(spouseSlots(spouse.value()), m)) return true;
        return false;
    }

    // A child slot of a marriage in use names a person whose parents link
    // names the marriage back.
    void children() {
        for (int m = 1; m <= whole(DataFile::Marriages); ++m) {
            if (!listed(m)) continue;
            const auto slots = childSlots(m);
            for (int i = 0; i < static_cast<int>(MarriageRecord::kChildSlots); ++i) {
                const LinkSite site{DataFile::Marriages, m, LinkKind::Child, i};
                const int c = slots[static_cast<std::size_t>(i)].value();
                if (!inRange(c, DataFile::Persons)) continue;
                if (repeatedSlot(Children, slots, site)) continue;
                const RecordRef parents = personLinks_.of(c)[kPersonParents];
                if (parents.value() == m || personLinks_.of(c)[kPersonSecondParents].value() == m) continue;
                add(Children, Severity::Damage, DataFile::Marriages, m,
                    Capitalised(DescribeSite(site)) + ", names person " + std::to_string(c) + ", whose parents link " +
                        (parents.none() ? std::string("is empty") : "names marriage " + std::to_string(parents.value())) +
                        ". Modify can take the child out of the family that is wrong.");
            }
        }
        for (int c = 1; c <= whole(DataFile::Persons); ++c) {
            const int m = personLinks_.of(c)[kPersonParents].value();
            if (!inRange(m, DataFile::Marriages)) continue;
            if (holds(childSlots(m), c)) continue;
            add(Children, Severity::Note, DataFile::Persons, c,
                "Person " + std::to_string(c) + " names marriage " + std::to_string(m) +
                    " as parents, which does not list him or her (a child taken out, or a save cut short).");
        }
    }

    // The site that owns a place or message record, by what the record says.
    static LinkSite ownerSite(DataFile file, std::string_view record) {
        const int owner = LenientNumber(record.substr(MessageRecord::kOwnerOffset, kNumberTextWidth));
        if (file == DataFile::Messages) return {DataFile::Persons, owner, LinkKind::Message, -1};
        const int digit = record[LocationRecord::kEventSlotOffset] - '0';
        if (digit >= 1 && digit <= PersonRecord::kEvents) return {DataFile::Persons, owner, LinkKind::Place, digit - 1};
        if (digit > PersonRecord::kEvents && digit <= int{PersonRecord::kEvents} + int{MarriageRecord::kEvents})
            return {DataFile::Marriages, owner, LinkKind::Place, digit - 1 - PersonRecord::kEvents};
        return {DataFile::Persons, 0, LinkKind::Place, -2};
    }

    static std::string ownerWords(const LinkSite& owner) {
        if (owner.slot == -2 || owner.record < 1) return "no one it can name";
        if (owner.slot == -1) return Numbered(DataFile::Persons, owner.record);
        return DescribeSite(owner);
    }

    // The first of the owner's sites that links to record n of file, if the
    // owner names a record that is there and links to n at all.
    std::optional<LinkSite> ownerLinking(const LinkSite& owner, int n) const {
        if (owner.slot == -2 || !inRange(owner.record, owner.holder)) return std::nullopt;
        if (owner.slot >= 0) return linkOf(owner).value() == n ? std::optional(owner) : std::nullopt;
        // A message line's owner is the person: any of his slots.
        const auto slots = personLinks_.of(owner.record).subspan<kPersonMessages, PersonRecord::kMessageSlots>();
        for (int i = 0; i < static_cast<int>(PersonRecord::kMessageSlots); ++i)
            if (slots[static_cast<std::size_t>(i)].value() == n)
                return LinkSite{DataFile::Persons, owner.record, LinkKind::Message, i};
        return std::nullopt;
    }

    // Every site linking to a record of file that more than one site links
    // to, in the order of the files: the few records that are shared.
    std::vector<std::pair<int, LinkSite>> sharedLinks(DataFile file) const {
        const std::vector<Linkers>& linkers = file == DataFile::Locations ? placeLinkers_ : messageLinkers_;
        std::vector<std::pair<int, LinkSite>> links;
        const auto collect = [&](const LinkSite& site, RecordRef ref) {
            if (LinkTarget(site) != file) return;
            const int value = ref.value();
            if (inRange(value, file) && linkers[static_cast<std::size_t>(value - 1)].count > 1) links.push_back({value, site});
        };
        if (std::none_of(linkers.begin(), linkers.end(), [](const Linkers& l) { return l.count > 1; })) return links;
        for (int n = 1; n <= whole(DataFile::Persons); ++n)
            for (std::size_t i = 0; i < kPersonSites; ++i)
                collect({DataFile::Persons, n, kPersonFields[i].kind, kPersonFields[i].slot}, personLinks_.of(n)[i]);
        for (int n = 1; n <= whole(DataFile::Marriages); ++n)
            for (std::size_t i = 0; i < kMarriageSites; ++i)
                collect({DataFile::Marriages, n, kMarriageFields[i].kind, kMarriageFields[i].slot}, marriageLinks_.of(n)[i]);
        std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return links;
    }

    // Every place and message line is linked from its owner, and from no one
    // else: a record two links share changes for both when either is saved.
    void owned(DataFile file) {
        const Step step = file == DataFile::Locations ? OwnersLocations : OwnersMessages;
        const Step wholeStep = file == DataFile::Locations ? WholeLocations : WholeMessages;
        const std::vector<Linkers>& linkers = linkersOf(file);
        const std::vector<std::pair<int, LinkSite>> shared = sharedLinks(file);
        ForEachRecord(files_.file(file), DataFileRecordLength(file), whole(file), [&](int n, std::string_view record) {
            wholeRecord(wholeStep, file, n, record);
            const Linkers& linking = linkers[static_cast<std::size_t>(n - 1)];
            const LinkSite owner = ownerSite(file, record);
            // Words only for a finding: most records have none.
            const auto what = [&] { return Capitalised(Numbered(file, n)) + " (owner: " + ownerWords(owner) + ")"; };
            if (linking.count == 0) {
                add(step, Severity::Note, file, n, what() + " is linked from nowhere.");
                return;
            }
            // The owner keeps the record; without the owner among them, the first linker does.
            const std::optional<LinkSite> ownerLink = ownerLinking(owner, n);
            const LinkSite keeper = ownerLink ? *ownerLink : linking.first;
            if (linking.count == 1) {
                if (!ownerLink) add(step, Severity::Note, file, n, what() + " is linked from " + DescribeSite(keeper) + ".");
                return;
            }
            const auto from = std::lower_bound(shared.begin(), shared.end(), n,
                                               [](const auto& link, int value) { return link.first < value; });
            for (auto it = from; it != shared.end() && it->first == n; ++it) {
                if (it->second == keeper) continue;
                add(step, Severity::Damage, it->second.holder, it->second.record,
                    what() + " is linked from " + DescribeSite(keeper) + " and from " + DescribeSite(it->second) +
                        ": a change to either would change both.",
                    Remedy::OwnCopy, it->second);
            }
        });
    }

    // The partial key and the count of keys, told before the keys themselves.
    void nameIndexShape() {
        const FileShape& shape = report_.shape(DataFile::Alpha);
        const int persons = whole(DataFile::Persons);
        if (shape.partialBytes != 0)
            add(NameIndex, Severity::Index, DataFile::Alpha, 0,
                std::string(kAlphaFileName) + " ends with " + std::to_string(shape.partialBytes) +
                    " bytes of an unfinished name key.",
                Remedy::RebuildIndex);
        if (shape.wholeRecords != persons)
            add(NameIndex, Severity::Index, DataFile::Alpha, 0,
                std::string(kAlphaFileName) + " holds " + Counted(shape.wholeRecords, DataFile::Alpha) + " for " +
                    Counted(persons, DataFile::Persons) + ".",
                Remedy::RebuildIndex);
    }

    // One key per person, each the key of the person's name.
    void nameKey(int n, std::string_view stored, std::string_view name) {
        const NameKeyText made = NameKeyOf(name);
        if (stored == std::string_view(made.data(), made.size())) return;
        add(NameIndex, Severity::Index, DataFile::Alpha, n,
            "The name key of person " + std::to_string(n) + " is \"" + std::string(stored) + "\" but the name gives \"" +
                std::string(made.data(), made.size()) + "\".",
            Remedy::RebuildIndex);
    }

    const DataFileSet& files_;
    CheckReport report_;
    std::array<std::vector<Finding>, kSteps> steps_;
    LinkTable<kPersonSites> personLinks_;
    LinkTable<kMarriageSites> marriageLinks_;
    std::vector<char> sexes_;
    std::vector<Linkers> placeLinkers_;
    std::vector<Linkers> messageLinkers_;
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

}  // namespace kw
