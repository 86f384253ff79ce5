/*
 * Carries out the repairs a CheckReport's findings name, in four stages run in a fixed order by
 * one Repairer: truncating unfinished records, blanking or dropping bad links, giving each sharing
 * linker its own copy of a location or message record, and rebuilding the alpha index. Each stage
 * picks its findings by remedy and reads the records it changes fresh from the DataFileSet, so it
 * sees what earlier stages wrote. A failure ends the run with the count of findings repaired so
 * far; FilesToRepair names the files the same report would touch.
 */
#include "common/database/file_repair.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/database/alpha_index.h"

namespace kw {

namespace {

// The files one finding's repair writes.
std::vector<DataFile> FilesOf(const Finding& finding) {
    switch (finding.remedy) {
        case Remedy::None: return {};
        case Remedy::CutPartialRecord: return {finding.file};
        case Remedy::BlankLink:
        case Remedy::DropSlot: return {finding.site.holder};
        // OwnCopy writes two files: the holder, whose link moves, and the link's target file,
        // which gains the copy.
        case Remedy::OwnCopy: return {finding.site.holder, LinkTarget(finding.site)};
        case Remedy::RebuildIndex: return {DataFile::Alpha};
    }
    return {};
}

// Takes slot i out of a list, the later slots moving up, the last left empty.
template <std::size_t N>
void DropSlot(std::array<RecordRef, N>& slots, std::size_t i) {
    // Example: slots A B C D with i = 1 become A C D and one empty slot.
    std::move(slots.begin() + static_cast<std::ptrdiff_t>(i) + 1, slots.end(), slots.begin() + static_cast<std::ptrdiff_t>(i));
    slots.back() = RecordRef();
}

template <class Record>
void MendLink(Record& record, const Finding& finding) {
    if (finding.remedy == Remedy::BlankLink) {
        LinkAt(record, finding.site) = RecordRef();
        return;
    }
    // Any remedy other than BlankLink drops a slot, from a person's spouse list or a marriage's
    // child list.
    const auto i = static_cast<std::size_t>(finding.site.slot);
    if constexpr (std::is_same_v<Record, PersonRecord>)
        DropSlot(record.spouses, i);
    else
        DropSlot(record.children, i);
}

// Each stage runs while everything before it went through; the first
// failure is kept.
class Repairer {
public:
    Repairer(DataFileSet& files, const CheckReport& report) : files_(files), report_(report) {}

    RepairOutcome run() {
        for (void (Repairer::*stage)() : {&Repairer::cutUnfinishedRecords, &Repairer::mendLinks,
                                          &Repairer::copySharedRecords, &Repairer::rebuildIndex}) {
            // Checked before each stage, so a failed flush of the previous stage also stops the
            // run.
            if (!outcome_.status.ok()) break;
            (this->*stage)();
            outcome_.status.update(files_.flush());
        }
        return outcome_;
    }

private:
    // Pointers into the report's findings, in report order; they stay valid only while the report
    // does.
    std::vector<const Finding*> with(Remedy remedy) const {
        std::vector<const Finding*> found;
        for (const Finding& f : report_.findings)
            if (f.remedy == remedy) found.push_back(&f);
        return found;
    }

    void cutUnfinishedRecords() {
        for (const Finding* f : with(Remedy::CutPartialRecord)) {
            // Example: a file of 10 whole records of length 60 is cut to 600 bytes, losing only
            // the partial tail.
            const auto length =
                static_cast<std::uint64_t>(report_.shape(f->file).wholeRecords) * DataFileRecordLength(f->file);
            if (!outcome_.status.update(files_.file(f->file).truncate(length)).ok()) return;
            ++outcome_.made;
        }
    }

    // Every record's links mended in one write; dropped slots from the last
    // one back, so each slot number still means what the check saw.
    void mendLinks() {
        std::map<std::pair<DataFile, int>, std::vector<const Finding*>> byRecord;
        for (Remedy remedy : {Remedy::BlankLink, Remedy::DropSlot})
            for (const Finding* f : with(remedy)) byRecord[{f->site.holder, f->site.record}].push_back(f);
        // The map orders records by file, then record number; one failed write ends the stage with
        // only the earlier records counted.
        for (auto& [where, findings] : byRecord) {
            // Example: drops at slots 2 and 5 of one list; dropping 5 first leaves slot 2 in
            // place, while dropping 2 first would move 5 to 4.
            std::sort(findings.begin(), findings.end(),
                      [](const Finding* a, const Finding* b) { return a->site.slot > b->site.slot; });
            const auto [holder, n] = where;
            if (holder == DataFile::Persons) {
                PersonRecord person = files_.readPerson(n);
                for (const Finding* f : findings) MendLink(person, *f);
                outcome_.status.update(files_.writePerson(n, person));
            } else {
                MarriageRecord marriage = files_.readMarriage(n);
                for (const Finding* f : findings) MendLink(marriage, *f);
                outcome_.status.update(files_.writeMarriage(n, marriage));
            }
            if (!outcome_.status.ok()) return;
            outcome_.made += static_cast<int>(findings.size());
        }
    }

    // The copy is written and on the disk before the link is moved to it.
    void copySharedRecords() {
        for (const Finding* f : with(Remedy::OwnCopy)) {
            const LinkSite& site = f->site;
            const DataFile file = LinkTarget(site);
            // Records are numbered from 1, so n whole records give the copy number n + 1; the size
            // is read again for each finding.
            const int copy = static_cast<int>(files_.file(file).size() / DataFileRecordLength(file)) + 1;
            if (copy > RecordRef::kMax) {
                outcome_.status = Status::failure(std::string(DataFileName(file)) + " is full");
                return;
            }
            const std::string owner = NumberText(site.record);
            if (file == DataFile::Locations) {
                LocationRecord place = files_.readLocation(linkAt(site));
                place.number = NumberText(copy);
                place.owner = owner;
                // Example: a marriage's Other event, slot 1, gives '0' + 6 + 1 = '7'; a person's
                // Died, slot 2, gives '3'.
                const int firstSlot = site.holder == DataFile::Marriages ? PersonRecord::kEvents + 1 : 1;
                place.eventSlot = static_cast<char>('0' + firstSlot + site.slot);
                outcome_.status.update(files_.writeLocation(copy, place));
            } else {
                MessageRecord line = files_.readMessage(linkAt(site));
                line.number = NumberText(copy);
                line.owner = owner;
                outcome_.status.update(files_.writeMessage(copy, line));
            }
            outcome_.status.update(files_.flush());
            // If the copy or its flush failed, the holder keeps its old link and the shared record
            // stays in use.
            if (outcome_.status.ok()) relink(site, copy);
            if (!outcome_.status.ok()) return;
            ++outcome_.made;
        }
    }

    // Reads the holder from the files rather than the check's view, so a link changed by the link
    // stage is what gets copied.
    int linkAt(const LinkSite& site) const {
        if (site.holder == DataFile::Persons) {
            PersonRecord person = files_.readPerson(site.record);
            return LinkAt(person, site).value();
        }
        MarriageRecord marriage = files_.readMarriage(site.record);
        return LinkAt(marriage, site).value();
    }

    void relink(const LinkSite& site, int copy) {
        if (site.holder == DataFile::Persons) {
            PersonRecord person = files_.readPerson(site.record);
            LinkAt(person, site) = RecordRef::to(copy);
            outcome_.status.update(files_.writePerson(site.record, person));
            return;
        }
        MarriageRecord marriage = files_.readMarriage(site.record);
        LinkAt(marriage, site) = RecordRef::to(copy);
        outcome_.status.update(files_.writeMarriage(site.record, marriage));
    }

    void rebuildIndex() {
        const auto findings = with(Remedy::RebuildIndex);
        if (findings.empty()) return;
        AlphaIndex index;
        // Integer division leaves out any partial record at the end of the file.
        const int persons = static_cast<int>(files_.personFile().size() / PersonRecord::kLength);
        if (!outcome_.status.update(index.rebuild(files_.personFile(), files_.alphaFile(), persons, {})).ok()) return;
        outcome_.made += static_cast<int>(findings.size());
    }

    DataFileSet& files_;
    const CheckReport& report_;
    RepairOutcome outcome_;
};

}  // namespace

std::vector<DataFile> FilesToRepair(const CheckReport& report) {
    // The set merges files named by several findings and orders them by DataFile value.
    std::set<DataFile> files;
    for (const Finding& f : report.findings)
        for (DataFile file : FilesOf(f)) files.insert(file);
    return {files.begin(), files.end()};
}

RepairOutcome RepairDataFiles(DataFileSet& files, const CheckReport& report) { return Repairer(files, report).run(); }

}  // namespace kw
