#pragma once
// A file read and written in fixed-length records by number, with positional
// I/O. Record n starts at byte (n - 1) x length. Reading past the end gives
// blanks, so a link to a record that does not exist reads as a blank record.
//
// A write is whole or not at all: when the disk fills or the device fails
// part way, what the write had changed is put back (the file cut to its old
// length, the bytes it covered restored), so no half record is left.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_faults.h"
#include "platform/status.h"

namespace kw {

// What tells that a file is still the one seen before, unchanged: which file
// it is (device and inode), its length, and its change time, which every
// write, cut, rename or change of mode sets and no program can set back
// (unlike the modification time). Only file systems that keep a real change
// time are trusted for it: a DOS disk's FAT or exFAT, or a network file
// system whose times the server gives, are not (changeTimeKept false).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changedNs = 0;  // since the epoch
    bool changeTimeKept = false;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)), faults_(other.faults_) {
        other.fd_ = -1;
        dirty_ = other.dirty_;
    }
    RecordFile& operator=(RecordFile&& other) noexcept;

    enum class Mode { ReadWriteCreate, ReadOnly };
    // What may stand at the path: a regular file only (a data file, which
    // must hold its records), or a device as well (where a copy is sent,
    // which takes the records as a disk would). A pipe or a directory never
    // holds records; it is refused either way, and opening never waits.
    enum class Kind { RegularOnly, DeviceToo };
    // Opens (creating an empty file in ReadWriteCreate mode); the reason is
    // the system's when it cannot.
    Status open(const std::string& hostPath, Mode mode = Mode::ReadWriteCreate, Kind kind = Kind::RegularOnly);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    std::uint64_t size() const;
    // The open file's identity; all zero when it is not open.
    FileIdentity identity() const;
    // len bytes from offset; bytes past the end of the file read as blanks.
    std::string read(std::uint64_t offset, std::size_t len) const;
    // As many bytes from offset as `into` holds or the file has, put in
    // `into` as they are: their count. For a reader of whole files that
    // takes them a block at a time into one buffer.
    std::size_t readInto(std::uint64_t offset, std::span<char> into) const;
    Status write(std::uint64_t offset, std::string_view bytes);
    Status truncate(std::uint64_t length);
    // Pushes written data to the disk (nothing to do when nothing was
    // written since the last sync).
    Status sync();
    // Tests only: a fault layer asked before every write and sync (none: nullptr).
    void setFaults(FileFaults* faults) { faults_ = faults; }

    std::string readRecord(int n, int length) const {
        return n < 1 ? std::string(static_cast<std::size_t>(length), ' ')
                     : read(static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(length),
                            static_cast<std::size_t>(length));
    }
    Status writeRecord(int n, std::string_view record) {
        if (n < 1) return Status::failure("no record " + std::to_string(n));
        return write(static_cast<std::uint64_t>(n - 1) * record.size(), record);
    }

private:
    // The bytes at offset, all or until the first failure.
    Status writeAll(std::uint64_t offset, std::string_view bytes);

    int fd_ = -1;
    std::string path_;
    FileFaults* faults_ = nullptr;
    bool dirty_ = false;  // written since the last sync
};

}  // namespace kw
