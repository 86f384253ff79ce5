#pragma once
// The lock on a data directory that keeps two programs from writing the same
// files: one program that writes, or any number that only read. It is a file
// beside the data files, locked with flock(2), so the lock goes away with the
// program however it ends (a crash, a kill, a program started in its place).
// The writer puts its program name and process number in the file, so a
// program turned away can say who has the data.
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/status.h"

namespace kw {

inline constexpr std::string_view kLockFileName = "KINWARD.LCK";
inline constexpr std::string_view kWorkLockFileName = "KWWORK.LCK";

class DataLock {
public:
    enum class Access { Read, Write };

    // Taken; or held by another program, who is named; or not to be tried,
    // and the status says why (a directory that cannot be written).
    struct [[nodiscard]] Result {
        Status status;
        bool taken = false;
        // Who has the data, when another program holds it: "kinward (process 1234)".
        std::string holder;
    };

    DataLock() = default;
    ~DataLock() { release(); }
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // Takes the lock of the directory hostDir for program (its own name, for
    // the others to see). Any lock held before is let go first. Readers on a
    // medium that cannot be written take no lock: no one can write there.
    // With the lock taken, work a stopped program left in the directory is
    // settled (SettleStagedWork) before the caller reads; when that cannot
    // be done the lock is not taken and the status says why.
    Result acquire(const std::string& hostDir, Access access, std::string_view program);
    void release();
    bool held() const { return fd_ >= 0; }
    Access access() const { return access_; }

private:
    int fd_ = -1;
    Access access_ = Access::Read;
};

// The name this program was started by ("kwreport"), as a lock names its holder.
std::string RunningProgramName();

// The lock on a data directory's work files: the lists' ALPHA and BIRTH
// files and the sorted index's KWINDEX files. Programs that only read the
// data files write these, so the data lock does not keep two of them apart;
// this lock does, for one program at a time, from the writing of a work file
// until it has been read back. It is a file of its own beside the data files,
// flock(2)ed as the data lock is, naming its holder the same way.
class WorkFileLock {
public:
    // How long a program waits for another to let the work files go, and
    // how often it looks again meanwhile.
    static constexpr int kPatienceMs = 60'000;
    static constexpr int kLookAgainMs = 250;

    WorkFileLock() = default;
    ~WorkFileLock() { release(); }
    WorkFileLock(const WorkFileLock&) = delete;
    WorkFileLock& operator=(const WorkFileLock&) = delete;

    // Takes the lock of the directory hostDir for program, looking once.
    // Where the lock file cannot be made or opened on a medium that cannot
    // be written, nobody can write work files there: taken, with nothing held.
    DataLock::Result tryAcquire(const std::string& hostDir, std::string_view program);
    // The same, waiting on the host while another program holds the lock,
    // up to kPatienceMs; then not taken, the holder named.
    DataLock::Result acquire(const std::string& hostDir, std::string_view program, Host& host);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace kw
