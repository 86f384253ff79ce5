#include "platform/data_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/staged_files.h"

namespace kw {

namespace {

bool ProcessRuns(const std::string& number) {
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(number));
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The holder's words from a lock file: "name pid" written by the holder
// that names itself. Without them (or when that process has gone) the
// holder is whoever nobodyNamed says.
std::string HolderOf(int fd, std::string_view nobodyNamed) {
    char buffer[128] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto blank = text.rfind(' ');
    // Readers leave the words alone, so words of a writer that was killed
    // stay until the next writer: they count only while that process runs.
    const bool running = blank != std::string::npos && ProcessRuns(text.substr(blank + 1));
    if (!running) return std::string(nobodyNamed);
    return text.substr(0, blank) + " (process " + text.substr(blank + 1) + ")";
}

// Who holds the data lock when no writer names itself: readers, when a
// writer was turned away, or a writer that has not yet left its words.
std::string_view NobodyNamed(DataLock::Access turnedAway) {
    return turnedAway == DataLock::Access::Write ? "another program that reads them"
                                                 : "another program that changes them";
}

bool ReadOnlyMedium(int err) { return err == EROFS || err == EACCES || err == EPERM; }

// The lock file is opened only as itself: a link put in its place (a copied
// folder, a shared drive) would have the writer empty another file.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Why an open lock file must not be used; empty when it may.
std::string Unusable(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file; remove it and start again";
    if (st.st_nlink != 1) return "it is another file's link too; remove it and start again";
    return {};
}

std::string OpenProblem(int err) {
    if (err == ELOOP) return "a link to another file; remove it and start again";
    return std::strerror(err);
}

// A lock file opened as itself. fd -1 with a good status: it cannot be made
// or opened on a medium that cannot be written, and only a program that
// reads may go on without it.
struct OpenedLockFile {
    int fd = -1;
    Status status;
};

OpenedLockFile OpenLockFile(const std::string& hostDir, std::string_view name, bool readerMayGoWithout) {
    const std::string path = (std::filesystem::path(hostDir) / std::string(name)).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && readerMayGoWithout && ReadOnlyMedium(errno)) {
        fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) return {};
    }
    if (fd < 0) return {-1, Status::failure(std::string(name) + ": " + OpenProblem(errno))};
    if (const std::string why = Unusable(fd); !why.empty()) {
        ::close(fd);
        return {-1, Status::failure(std::string(name) + ": " + why)};
    }
    return {fd, {}};
}

// flock(2) without waiting: 0, or the error.
int LockNow(int fd, int how) {
    int locked;
    do locked = ::flock(fd, how | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

// The holder's words in its lock file, replacing any left by one gone.
void PutHolderWords(int fd, std::string_view program) {
    const std::string words = std::string(program) + " " + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t put = ::pwrite(fd, words.data(), words.size(), 0);
    }
}

}  // namespace

DataLock::Result DataLock::acquire(const std::string& hostDir, Access access, std::string_view program) {
    release();
    Result result;
    const OpenedLockFile opened = OpenLockFile(hostDir, kLockFileName, access == Access::Read);
    if (!opened.status) {
        result.status = opened.status;
        return result;
    }
    if (opened.fd < 0) {
        // Nothing to lock where nothing can be written; but a commit
        // stopped part way there leaves files that must not be read.
        if (Status settled = SettleStagedWork(hostDir, false); !settled) result.status = settled;
        else result.taken = true;
        return result;
    }
    const int fd = opened.fd;
    if (const int err = LockNow(fd, access == Access::Write ? LOCK_EX : LOCK_SH); err != 0) {
        if (err == EWOULDBLOCK) result.holder = HolderOf(fd, NobodyNamed(access));
        else result.status = Status::failure(std::string(kLockFileName) + ": " + std::strerror(err));
        ::close(fd);
        return result;
    }
    fd_ = fd;
    access_ = access;
    // Words left by a writer that has gone are not true any more; a writer
    // replaces them with its own. Readers share the file and leave it as it
    // is: a writer turned away by them finds no words and says "readers".
    if (access == Access::Write) PutHolderWords(fd_, program);
    // Before anything is read: the files of a commit that a stopped program
    // left part way are all put in place.
    if (Status settled = SettleStagedWork(hostDir, access == Access::Write); !settled) {
        release();
        result.status = settled;
        return result;
    }
    result.taken = true;
    return result;
}

void DataLock::release() {
    if (fd_ < 0) return;
    if (access_ == Access::Write) {
        // Emptied, the file names no writer once this one has gone.
        [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
    }
    ::close(fd_);
    fd_ = -1;
}

std::string RunningProgramName() { return program_invocation_short_name; }

DataLock::Result WorkFileLock::tryAcquire(const std::string& hostDir, std::string_view program) {
    release();
    DataLock::Result result;
    const OpenedLockFile opened = OpenLockFile(hostDir, kWorkLockFileName, true);
    result.status = opened.status;
    if (opened.fd < 0) {
        result.taken = opened.status.ok();
        return result;
    }
    if (const int err = LockNow(opened.fd, LOCK_EX); err != 0) {
        if (err == EWOULDBLOCK) result.holder = HolderOf(opened.fd, "another program");
        else result.status = Status::failure(std::string(kWorkLockFileName) + ": " + std::strerror(err));
        ::close(opened.fd);
        return result;
    }
    fd_ = opened.fd;
    PutHolderWords(fd_, program);
    result.taken = true;
    return result;
}

DataLock::Result WorkFileLock::acquire(const std::string& hostDir, std::string_view program, Host& host) {
    for (int waited = 0;; waited += kLookAgainMs) {
        DataLock::Result result = tryAcquire(hostDir, program);
        if (result.taken || !result.status || waited >= kPatienceMs) return result;
        host.sleepFor(kLookAgainMs);
    }
}

void WorkFileLock::release() {
    if (fd_ < 0) return;
    [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace kw
