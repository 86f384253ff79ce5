#pragma once
// Start-up's check of the data files, remembered between runs. A check that
// finds no damage is written down beside the files: for each of the five
// files its length and a 128-bit hash of its bytes, and which file it was
// (device, inode) with its change time; the moment the check began; and the
// highest number the links name in each.
//
// A later start takes a file as the one found sound without reading it when
// it is the same file with the same length and change time, and that change
// time lies safely before the moment the check began (more than a file
// system's timestamp step), on a file system that keeps a real change time.
// Any change by any program sets the change time, and none can set it back,
// so such a file has not changed. A file changed just before or while the
// check ran may show the change time it had before (the times move in
// steps): it is "racy" and, like a file that is another file now, its bytes
// are hashed. When every hash is the one written down, the bytes are the
// very bytes found sound, whoever wrote them since, and the record is
// written anew with what the files show now. Any other difference (a cut,
// one byte written over, a file put back with its old time) runs the whole
// check, which is told as always.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/database/file_check.h"

namespace kw {

// The name of the record beside the data files.
inline constexpr std::string_view kCheckRecordFileName = "KWCHECK.DTA";

// Changes closer than this to the moment a check began may not have moved a
// file's change time yet: the coarsest step of the trusted file systems'
// times, with room to spare.
inline constexpr std::int64_t kRacyMarginNs = 2'000'000'000;

// One file as a clean check saw it: which file, with its length and change
// time, and the hash of its bytes.
struct KeptFile {
    std::uint64_t length = 0;
    std::array<std::uint64_t, 2> hash{};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const KeptFile&, const KeptFile&) = default;
};

// A clean check as written down, and read back (nothing when the text is
// not one). The files are in the order of DataFile.
struct CheckRecord {
    std::array<KeptFile, kDataFiles> files{};
    std::int64_t checkBeganNs = 0;
    std::array<int, 4> highestLinked{};
    friend bool operator==(const CheckRecord&, const CheckRecord&) = default;
};
std::string CheckRecordText(const CheckRecord& record);
std::optional<CheckRecord> ParseCheckRecord(std::string_view text);

// True when the file, as it stands now, is the kept one unchanged without
// reading it: see the heading.
bool UnchangedSinceCheck(const KeptFile& kept, const FileIdentity& now, std::int64_t checkBeganNs);

// The hash of every byte of one open file, read a block at a time.
std::array<std::uint64_t, 2> HashOfFile(const RecordFile& file);

// The check start-up makes; nowNs is the host's clock as it begins. When the
// record at recordPath is of the files' present bytes, the report comes from
// it: the files' shapes and highest links, and no findings (only a check
// without damage is written down; the notes and index findings of that check
// are not, start-up tells neither). Otherwise the whole check runs, and when
// it finds no damage it is written down for the next start; a record that
// could not be written costs only that next start a whole check.
CheckReport CheckDataFilesAtStartUp(const DataFileSet& files, const std::string& recordPath, std::int64_t nowNs);

// What a writer does whenever it takes the lock: checks the files (with the
// record at recordPath as above; an empty path, or none, checks them whole
// and writes nothing) and sets their counters to SafeNextNumbers. The
// report, for the writer to show or refuse the damage it finds.
CheckReport TakeCounters(DataFileSet& files, const std::string& recordPath, std::int64_t nowNs);
CheckReport TakeCounters(DataFileSet& files);

}  // namespace kw
