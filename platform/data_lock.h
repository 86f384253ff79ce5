#pragma once
// The lock on a data directory that keeps two programs from writing the same
// files: one program that writes, or any number that only read. It is a file
// beside the data files, locked with flock(2), so the lock goes away with the
// program however it ends (a crash, a kill, a program started in its place).
// The writer puts its program name and process number in the file, so a
// program turned away can say who has the data.
#include <string>
#include <string_view>

namespace kw {

inline constexpr std::string_view kLockFileName = "KINWARD.LCK";

class DataLock {
public:
    enum class Access { Read, Write };

    struct Result {
        bool taken = false;
        // Who has the data, when another program holds it: "kinward (process 1234)".
        std::string holder;
        // Why the lock could not be tried (a directory that cannot be written).
        std::string problem;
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
    // be done the lock is not taken and the problem says why.
    Result acquire(const std::string& hostDir, Access access, std::string_view program);
    void release();
    bool held() const { return fd_ >= 0; }
    Access access() const { return access_; }

private:
    int fd_ = -1;
    Access access_ = Access::Read;
};

}  // namespace kw
