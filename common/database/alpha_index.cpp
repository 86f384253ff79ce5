#include "common/database/alpha_index.h"

#include <algorithm>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

constexpr std::string_view kAnyHalf = "?    ";

bool KeyMatches(std::string_view wanted, std::string_view entry) {
    if (entry.size() != kKeyLength) return false;  // no key stored for this person
    const bool anySurname = wanted.substr(0, 5) == kAnyHalf;
    const bool anyGiven = wanted.substr(5, 5) == kAnyHalf;
    return (anySurname || wanted.substr(0, 5) == entry.substr(0, 5)) &&
           (anyGiven || wanted.substr(5, 5) == entry.substr(5, 5));
}

}  // namespace

void AlphaIndex::load(const RecordFile& alphFile, int personCount) {
    const int persons = std::clamp(personCount, 0, kCapacity);
    const int records = std::min(RecordCount(alphFile.size(), kRecordLength), persons);
    keys_.assign(static_cast<std::size_t>(persons), std::string());
    const std::string bytes = alphFile.read(0, static_cast<std::size_t>(records) * kRecordLength);
    for (int n = 1; n <= records; ++n)
        keys_[static_cast<std::size_t>(n - 1)].assign(bytes, static_cast<std::size_t>(n - 1) * kRecordLength, kRecordLength);
    needsReconstruction_ = records < persons;
}

Status AlphaIndex::put(int n, std::string_view key, RecordFile& alphFile) {
    if (n < 1 || n > kCapacity) return Status::failure("person " + std::to_string(n) + " has no place in " + std::string(kAlphaFileName));
    if (n > count()) keys_.resize(static_cast<std::size_t>(n));
    std::string& slot = keys_[static_cast<std::size_t>(n - 1)];
    slot = FitField(key, kRecordLength);
    if (!alphFile.writeRecord(n, slot)) return Status::failure("cannot write " + std::string(kAlphaFileName));
    return {};
}

Status AlphaIndex::rebuild(const RecordFile& personFile, RecordFile& alphFile, int personCount,
                         const Progress& progress) {
    const int persons = std::clamp(personCount, 0, kCapacity);
    keys_.assign(static_cast<std::size_t>(persons), std::string());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(persons) * kRecordLength);
    for (int n = 1; n <= persons; ++n) {
        const std::string name = PersonRecord::parse(personFile.readRecord(n, PersonRecord::kLength)).name;
        std::string& slot = keys_[static_cast<std::size_t>(n - 1)];
        slot = NameKey(name);
        bytes += slot;
        if (progress) progress(n, name, slot);
    }
    // The file ends up with exactly one record per person, even when it was
    // longer before.
    Status written = alphFile.write(0, bytes);
    written.update(alphFile.truncate(bytes.size()));
    needsReconstruction_ = !written;
    return written;
}

std::string_view AlphaIndex::key(int n) const {
    if (n < 1 || n > count()) return {};
    return keys_[static_cast<std::size_t>(n - 1)];
}

NameMatches FindByName(const AlphaIndex& index, std::string_view searchKey, int firstNumber) {
    const std::string wanted = FitField(searchKey, kKeyLength);
    NameMatches result;
    for (int n = std::max(firstNumber, 1); n <= index.count(); ++n) {
        if (!KeyMatches(wanted, index.key(n))) continue;
        if (result.found == 0) {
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
