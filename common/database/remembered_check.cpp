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

// Raised whenever the check learns a new rule, so that a record an older
// build kept is not taken for a check by the new rules.
constexpr std::string_view kRecordHeading = "KINWARD CHECK 1";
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
        shape.bytes = record.digest.lengths[f];
        shape.wholeRecords = static_cast<int>(std::min<std::uint64_t>(shape.bytes / length, RecordRef::kMax));
        shape.partialBytes = static_cast<std::size_t>(shape.bytes % length);
    }
    report.highestLinked = record.highestLinked;
    return report;
}

// The next number of the text at `at`, which moves past it; false when there is none.
bool TakeNumber(std::string_view text, std::size_t& at, std::uint64_t& value, int base = 10) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value, base);
    if (error != std::errc() || end == text.data() + at) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

}  // namespace

FilesDigest DigestDataFiles(const DataFileSet& files) {
    const std::unique_ptr<XXH3_state_t, HashStateDeleter> state(XXH3_createState());
    if (!state) throw std::bad_alloc();
    FilesDigest digest;
    std::vector<char> block(kDigestBlock);
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        const RecordFile& file = files.file(static_cast<DataFile>(f));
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
        digest.lengths[f] = size;
        digest.hashes[f] = {hash.high64, hash.low64};
    }
    return digest;
}

std::string CheckRecordText(const CheckRecord& record) {
    std::string text(kRecordHeading);
    text += '\n';
    char line[80];
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        std::snprintf(line, sizeof line, "%llu %016llx%016llx\n",
                      static_cast<unsigned long long>(record.digest.lengths[f]),
                      static_cast<unsigned long long>(record.digest.hashes[f][0]),
                      static_cast<unsigned long long>(record.digest.hashes[f][1]));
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
    for (std::size_t f = 0; f < kDataFiles; ++f) {
        std::uint64_t length = 0;
        if (!TakeNumber(text, at, length)) return std::nullopt;
        // The hash is 32 hexadecimal digits after one blank, in two halves.
        if (at + 33 > text.size() || text[at] != ' ') return std::nullopt;
        for (std::size_t half = 0; half < 2; ++half) {
            std::uint64_t value = 0;
            const char* from = text.data() + at + 1 + 16 * half;
            const auto [end, error] = std::from_chars(from, from + 16, value, 16);
            if (error != std::errc() || end != from + 16) return std::nullopt;
            record.digest.hashes[f][half] = value;
        }
        record.digest.lengths[f] = length;
        at += 33;
    }
    for (int& highest : record.highestLinked) {
        std::uint64_t value = 0;
        if (!TakeNumber(text, at, value) || value > RecordRef::kMax) return std::nullopt;
        highest = static_cast<int>(value);
    }
    if (at + 1 != text.size()) return std::nullopt;
    return record;
}

CheckReport CheckDataFilesAtStartUp(const DataFileSet& files, const std::string& recordPath) {
    // The record is a few hundred bytes: anything longer is not one.
    const WholeFile kept = ReadWholeFile(recordPath, 1024);
    const std::optional<CheckRecord> record = kept.ok() ? ParseCheckRecord(kept.bytes) : std::nullopt;
    // The files are hashed only where the hash is of use: to compare with a
    // record, or to keep one after a clean check.
    std::optional<FilesDigest> digest;
    if (record) {
        digest = DigestDataFiles(files);
        if (record->digest == *digest) return RememberedReport(*record);
    }
    CheckReport report = CheckDataFiles(files);
    if (!report.damaged()) {
        if (!digest) digest = DigestDataFiles(files);
        // Best effort: without the record the next start checks the files whole.
        (void)ReplaceWholeFile(recordPath, CheckRecordText({*digest, report.highestLinked}), Durability::WorkFile);
    }
    return report;
}

CheckReport TakeCounters(DataFileSet& files, const std::string& recordPath) {
    CheckReport report = recordPath.empty() ? CheckDataFiles(files) : CheckDataFilesAtStartUp(files, recordPath);
    files.setNext(SafeNextNumbers(report));
    return report;
}

}  // namespace kw
