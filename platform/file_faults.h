#pragma once
// A way into the record files for tests of bad days: a disk that fills in
// the middle of a write, a device that fails, a program stopped between two
// writes. A RecordFile given one asks it before every write and sync and
// tells it what reached the file; the programs themselves never give one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

class FileFaults {
public:
    virtual ~FileFaults() = default;

    // What becomes of one write: error 0 lets it through whole; otherwise
    // the first bytesWritten bytes reach the file and the write fails with
    // that errno (ENOSPC for a full disk, EIO for a failing device).
    struct Outcome {
        std::size_t bytesWritten = 0;
        int error = 0;
    };
    virtual Outcome beforeWrite(const std::string& path, std::uint64_t offset, std::string_view bytes) = 0;
    // An errno to fail the sync with; 0 lets it through.
    virtual int beforeSync(const std::string& /*path*/) { return 0; }

    // What reached the file: a whole write, a cut to a length, a sync.
    virtual void written(const std::string& /*path*/, std::uint64_t /*offset*/, std::string_view /*bytes*/) {}
    virtual void truncated(const std::string& /*path*/, std::uint64_t /*length*/) {}
    virtual void synced(const std::string& /*path*/) {}
};

}  // namespace kw
