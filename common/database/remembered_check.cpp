#include "common/database/remembered_check.h"

#include <xxhash.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "platform/whole_file.h"

namespace kw {

namespace {

// Raised whenever the check learns a new rule or the record a new field, so
// that a record an older build kept is not taken for a check by the new rules.
constexpr std::string_view kRecordHeading = "KINWARD CHECK 2";
// Blocks of a size that stays in the processor's cache between the read
// that puts them there and the hash that takes them, in one buffer filled
// again and again.
constexpr std::size_t kDigestBlock = std::size_t{64} << 10;

struct HashStateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

// The report a clean check gave, from its record.
CheckReport RememberedReport(const CheckRecord& record) {
    CheckReport report;
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        const std::uint64_t length = DataFileRecordLength(static_cast<DataFile>(f));
        FileShape& shape = report.shapes[f];
        shape.bytes = record.files[f].length;
        shape.wholeRecords = static_cast<int>(std::min<std::uint64_t>(shape.bytes / length, RecordRef::kMax));
        shape.partialBytes = static_cast<std::size_t>(shape.bytes % length);
    }
    report.highestLinked = record.highestLinked;
    return report;
}

// The next number of the text at `at`, which moves past it; false when there is none.
template <class Number>
bool TakeNumber(std::string_view text, std::size_t& at, Number& value) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + at) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

// The files as a check beginning now sees them, with the hash of each where
// it is known (the rest are hashed when a record is written).
struct FilesSeen {
    std::array<FileIdentity, kDataFiles> identities{};
    std::array<std::optional<std::array<std::uint64_t, 2>>, kDataFiles> hashes{};
};

CheckRecord RecordOf(const DataFileSet& files, FilesSeen& seen, std::int64_t checkBeganNs,
                     const std::array<int, 4>& highestLinked) {
    CheckRecord record{{}, checkBeganNs, highestLinked};
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        const FileIdentity& identity = seen.identities[f];
        if (!seen.hashes[f]) seen.hashes[f] = HashOfFile(files.file(static_cast<DataFile>(f)));
        record.files[f] = {identity.size, *seen.hashes[f], identity.device, identity.inode, identity.changedNs};
    }
    return record;
}

void WriteRecord(const std::string& recordPath, const CheckRecord& record) {
    // Best effort: without the record the next start checks the files whole.
    (void)ReplaceWholeFile(recordPath, CheckRecordText(record), Durability::WorkFile);
}

}  // namespace

bool UnchangedSinceCheck(const KeptFile& kept, const FileIdentity& now, std::int64_t checkBeganNs) {
    return now.changeTimeKept && now.device == kept.device && now.inode == kept.inode && now.size == kept.length &&
           now.changedNs == kept.changedNs && now.changedNs < checkBeganNs - kRacyMarginNs;
}

std::array<std::uint64_t, 2> HashOfFile(const RecordFile& file) {
    const std::unique_ptr<XXH3_state_t, HashStateDeleter> state(XXH3_createState());
    if (!state) throw std::bad_alloc();
    std::vector<char> block(kDigestBlock);
    const std::uint64_t size = file.size();
    XXH3_128bits_reset(state.get());
    for (std::uint64_t at = 0; at < size; at += kDigestBlock) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kDigestBlock, size - at));
        const std::size_t got = file.readInto(at, std::span(block.data(), wanted));
        // Bytes the file no longer has read as blanks, as a record read gives them.
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.begin() + static_cast<std::ptrdiff_t>(wanted), ' ');
        XXH3_128bits_update(state.get(), block.data(), wanted);
    }
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return {hash.high64, hash.low64};
}

std::string CheckRecordText(const CheckRecord& record) {
    std::string text(kRecordHeading);
    text += '\n' + std::to_string(record.checkBeganNs) + '\n';
    char line[160];
    for (const KeptFile& file : record.files) {
        std::snprintf(line, sizeof line, "%llu %016llx%016llx %llu %llu %lld\n",
                      static_cast<unsigned long long>(file.length), static_cast<unsigned long long>(file.hash[0]),
                      static_cast<unsigned long long>(file.hash[1]), static_cast<unsigned long long>(file.device),
                      static_cast<unsigned long long>(file.inode), static_cast<long long>(file.changedNs));
        text += line;
    }
    for (const int highest : record.highestLinked) text += std::to_string(highest) + ' ';
    text.back() = '\n';
    return text;
}

std::optional<CheckRecord> ParseCheckRecord(std::string_view text) {
    if (!text.starts_with(kRecordHeading) || !text.ends_with('\n')) return std::nullopt;
    CheckRecord record;
    std::size_t at = kRecordHeading.size();
    if (!TakeNumber(text, at, record.checkBeganNs)) return std::nullopt;
    for (KeptFile& file : record.files) {
        if (!TakeNumber(text, at, file.length)) return std::nullopt;
        // The hash is 32 hexadecimal digits after one blank, in two halves.
        if (at + 33 > text.size() || text[at] != ' ') return std::nullopt;
        for (std::size_t half = 0; half < 2; ++half) {
            const char* from = text.data() + at + 1 + 16 * half;
            const auto [end, error] = std::from_chars(from, from + 16, file.hash[half], 16);
            if (error != std::errc() || end != from + 16) return std::nullopt;
        }
        at += 33;
        if (!TakeNumber(text, at, file.device) || !TakeNumber(text, at, file.inode) ||
            !TakeNumber(text, at, file.changedNs))
            return std::nullopt;
    }
    for (int& highest : record.highestLinked) {
        std::uint64_t value = 0;
        if (!TakeNumber(text, at, value) || value > RecordRef::kMax) return std::nullopt;
        highest = static_cast<int>(value);
    }
    if (at + 1 != text.size()) return std::nullopt;
    return record;
}

CheckReport CheckDataFilesAtStartUp(const DataFileSet& files, const std::string& recordPath, std::int64_t nowNs) {
    // The record is well under a kilobyte: anything longer is not one.
    const WholeFile kept = ReadWholeFile(recordPath, 1024);
    const std::optional<CheckRecord> record = kept.ok() ? ParseCheckRecord(kept.bytes) : std::nullopt;
    // Each file is looked at before any is read, so that a change made while
    // they are read shows as a change next time.
    FilesSeen seen;
    for (std::size_t f = 0; f < kDataFiles; ++f) seen.identities[f] = files.file(static_cast<DataFile>(f)).identity();
    if (record) {
        bool same = true;
        bool hashed = false;
        for (std::size_t f = 0; f < kDataFiles && same; ++f) {
            const KeptFile& file = record->files[f];
            if (UnchangedSinceCheck(file, seen.identities[f], record->checkBeganNs)) {
                seen.hashes[f] = file.hash;
                continue;
            }
            hashed = true;
            seen.hashes[f] = HashOfFile(files.file(static_cast<DataFile>(f)));
            same = seen.identities[f].size == file.length && *seen.hashes[f] == file.hash;
        }
        if (same) {
            // The bytes are those found sound: written down again as the files
            // stand now, a file that was racy is no longer racy next time.
            if (hashed) WriteRecord(recordPath, RecordOf(files, seen, nowNs, record->highestLinked));
            return RememberedReport(*record);
        }
    }
    CheckReport report = CheckDataFiles(files);
    if (!report.damaged()) WriteRecord(recordPath, RecordOf(files, seen, nowNs, report.highestLinked));
    return report;
}

CheckReport TakeCounters(DataFileSet& files, const std::string& recordPath, std::int64_t nowNs) {
    CheckReport report = recordPath.empty() ? CheckDataFiles(files) : CheckDataFilesAtStartUp(files, recordPath, nowNs);
    files.setNext(SafeNextNumbers(report));
    return report;
}

CheckReport TakeCounters(DataFileSet& files) { return TakeCounters(files, "", 0); }

}  // namespace kw
