#pragma once
// Start-up's check of the data files, remembered between runs. A check that
// finds no damage is written down beside the files: the length and a 128-bit
// hash of each of the five files' bytes, and the highest number the links
// name in each. A later start whose files have those lengths and hashes has
// the very bytes that were found sound, whoever wrote them since, and needs
// no check; a change by any program, ours or another, a cut, one byte
// written over, a file put back with its old time, changes a hash, and the
// whole check runs and is told as always.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/database/file_check.h"

namespace kw {

// The name of the record beside the data files.
inline constexpr std::string_view kCheckRecordFileName = "KWCHECK.DTA";

// Each file's length and the hash of its bytes, in the order of DataFile.
struct FilesDigest {
    std::array<std::uint64_t, kDataFiles> lengths{};
    std::array<std::array<std::uint64_t, 2>, kDataFiles> hashes{};
    friend bool operator==(const FilesDigest&, const FilesDigest&) = default;
};

// Reads every byte of the five open files once, a block at a time.
FilesDigest DigestDataFiles(const DataFileSet& files);

// A clean check as written down, and read back (nothing when the text is
// not one).
struct CheckRecord {
    FilesDigest digest;
    std::array<int, 4> highestLinked{};
    friend bool operator==(const CheckRecord&, const CheckRecord&) = default;
};
std::string CheckRecordText(const CheckRecord& record);
std::optional<CheckRecord> ParseCheckRecord(std::string_view text);

// The check start-up makes. When the record at recordPath is of the files'
// present bytes, the report comes from it: the files' shapes and highest
// links, and no findings (only a check without damage is written down; the
// notes and index findings of that check are not, start-up tells neither).
// Otherwise the whole check runs, and when it finds no damage it is written
// down for the next start; a record that could not be written costs only
// that next start a whole check.
CheckReport CheckDataFilesAtStartUp(const DataFileSet& files, const std::string& recordPath);

// What a writer does whenever it takes the lock: checks the files (with the
// record at recordPath as above; an empty path checks them whole and writes
// nothing) and sets their counters to SafeNextNumbers. The report, for the
// writer to show or refuse the damage it finds.
CheckReport TakeCounters(DataFileSet& files, const std::string& recordPath);

}  // namespace kw
