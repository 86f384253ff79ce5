/*
 * Keeps the name key of every person in one string in memory, mirrored record by record in the
 * alpha file, and searches the keys with a linear scan. load takes the file as it stands, put
 * updates one person, and rebuild regenerates every key from the person file. FindByName reads
 * keys only through key(), which hides any person whose key was never stored.
 */
#include "common/database/alpha_index.h"

#include <algorithm>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

constexpr std::string_view kAnyHalf = "?    ";

bool KeyMatches(std::string_view wanted, std::string_view entry) {
    if (entry.size() != kKeyLength) return false;  // no key stored for this person
    // Each five-character half is compared on its own, so a wildcard half matches anything while
    // the other half must still match exactly.
    const bool anySurname = wanted.substr(0, 5) == kAnyHalf;
    const bool anyGiven = wanted.substr(5, 5) == kAnyHalf;
    return (anySurname || wanted.substr(0, 5) == entry.substr(0, 5)) &&
           (anyGiven || wanted.substr(5, 5) == entry.substr(5, 5));
}

}  // namespace

void AlphaIndex::load(const RecordFile& alphFile, int personCount) {
    // A negative count gives an empty index, and a count over kCapacity is capped.
    const int persons = std::clamp(personCount, 0, kCapacity);
    const int records = std::min(RecordCount(alphFile.size(), kRecordLength), persons);
    // The file's keys as they stand, one read, room left for the missing ones.
    keys_ = alphFile.read(0, static_cast<std::size_t>(records) * kRecordLength);
    keys_.resize(static_cast<std::size_t>(persons) * kRecordLength, ' ');
    stored_.assign(static_cast<std::size_t>(persons), false);
    // Only the keys actually read are marked as stored. The padding stays hidden from key() until
    // put or rebuild fills it.
    std::fill_n(stored_.begin(), records, true);
    needsReconstruction_ = records < persons;
}

Status AlphaIndex::put(int n, std::string_view key, RecordFile& alphFile) {
    if (n < 1 || n > kCapacity) return Status::failure("person " + std::to_string(n) + " has no place in " + std::string(kAlphaFileName));
    // A put past the current count grows the index, and the persons in between are left unstored.
    if (n > count()) {
        keys_.resize(static_cast<std::size_t>(n) * kRecordLength, ' ');
        stored_.resize(static_cast<std::size_t>(n), false);
    }
    const std::string slot = FitField(key, kRecordLength);
    keys_.replace(static_cast<std::size_t>(n - 1) * kRecordLength, kRecordLength, slot);
    // Memory is updated before the file write, so a key the file refuses still takes part in
    // searches.
    stored_[static_cast<std::size_t>(n - 1)] = true;
    if (!alphFile.writeRecord(n, slot)) return Status::failure("cannot write " + std::string(kAlphaFileName));
    return {};
}

Status AlphaIndex::rebuild(const RecordFile& personFile, RecordFile& alphFile, int personCount,
                         const Progress& progress) {
    const int persons = std::clamp(personCount, 0, kCapacity);
    keys_.clear();
    keys_.reserve(static_cast<std::size_t>(persons) * kRecordLength);
    for (int n = 1; n <= persons; ++n) {
        const std::string name = PersonRecord::parse(personFile.readRecord(n, PersonRecord::kLength)).name;
        const std::string key = NameKey(name);
        keys_ += key;
        if (progress) progress(n, name, key);
    }
    stored_.assign(static_cast<std::size_t>(persons), true);
    // The file ends up with exactly one record per person, even when it was
    // longer before.
    Status written = alphFile.write(0, keys_);
    written.update(alphFile.truncate(keys_.size()));
    // A failed write or truncate leaves the index marked for reconstruction, even though memory
    // holds every key.
    needsReconstruction_ = !written;
    return written;
}

std::string_view AlphaIndex::key(int n) const {
    if (n < 1 || n > count() || !stored_[static_cast<std::size_t>(n - 1)]) return {};
    return std::string_view(keys_).substr(static_cast<std::size_t>(n - 1) * kRecordLength, kRecordLength);
}

NameMatches FindByName(const AlphaIndex& index, std::string_view searchKey, int firstNumber) {
    const std::string wanted = FitField(searchKey, kKeyLength);
    NameMatches result;
    for (int n = std::max(firstNumber, 1); n <= index.count(); ++n) {
        if (!KeyMatches(wanted, index.key(n))) continue;
        if (result.found == 0) {
            // The first match fills found and firstMatch. A second match sets found to 2 and ends
            // the scan, so the caller resumes from secondMatch.
            result = {1, n, 0};
        } else {
            result.found = 2;
            result.secondMatch = n;
            break;
        }
    }
    return result;
}

}  // namespace kw
