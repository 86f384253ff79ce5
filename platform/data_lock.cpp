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

// The holder's words from the lock file: "name pid" written by a writer.
// Without them the holder is readers, when a writer was turned away, or a
// writer that has not yet left its words, when a reader was.
std::string HolderOf(int fd, DataLock::Access turnedAway) {
    char buffer[128] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto blank = text.rfind(' ');
    // Readers leave the words alone, so words of a writer that was killed
    // stay until the next writer: they count only while that process runs.
    const bool running = blank != std::string::npos && ProcessRuns(text.substr(blank + 1));
    if (!running)
        return turnedAway == DataLock::Access::Write ? "another program that reads them"
                                                     : "another program that changes them";
    return text.substr(0, blank) + " (process " + text.substr(blank + 1) + ")";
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

}  // namespace

DataLock::Result DataLock::acquire(const std::string& hostDir, Access access, std::string_view program) {
    release();
    Result result;
    const std::string path = (std::filesystem::path(hostDir) / std::string(kLockFileName)).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && access == Access::Read && ReadOnlyMedium(errno)) {
        fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) {
            // Nothing to lock where nothing can be written; but a commit
            // stopped part way there leaves files that must not be read.
            if (Status settled = SettleStagedWork(hostDir, false); !settled) result.problem = settled.reason();
            else result.taken = true;
            return result;
        }
    }
    if (fd < 0) {
        result.problem = std::string(kLockFileName) + ": " + OpenProblem(errno);
        return result;
    }
    if (const std::string why = Unusable(fd); !why.empty()) {
        ::close(fd);
        result.problem = std::string(kLockFileName) + ": " + why;
        return result;
    }
    const int how = access == Access::Write ? LOCK_EX : LOCK_SH;
    int locked;
    do locked = ::flock(fd, how | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) result.holder = HolderOf(fd, access);
        else result.problem = std::string(kLockFileName) + ": " + std::strerror(err);
        ::close(fd);
        return result;
    }
    fd_ = fd;
    access_ = access;
    // Words left by a writer that has gone are not true any more; a writer
    // replaces them with its own. Readers share the file and leave it as it
    // is: a writer turned away by them finds no words and says "readers".
    if (access == Access::Write) {
        const std::string words = std::string(program) + " " + std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t put = ::pwrite(fd_, words.data(), words.size(), 0);
        }
    }
    // Before anything is read: the files of a commit that a stopped program
    // left part way are all put in place.
    if (Status settled = SettleStagedWork(hostDir, access == Access::Write); !settled) {
        release();
        result.problem = settled.reason();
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

}  // namespace kw
