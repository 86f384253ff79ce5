#include "platform/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kw {

namespace {

// The holder's words from the lock file: "name pid" written by a writer.
// Without them the holder is readers, when a writer was turned away, or a
// writer that has not yet left its words, when a reader was.
std::string HolderOf(int fd, DataLock::Access turnedAway) {
    char buffer[128] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto blank = text.rfind(' ');
    if (text.empty() || blank == std::string::npos)
        return turnedAway == DataLock::Access::Write ? "another program that reads them"
                                                     : "another program that changes them";
    return text.substr(0, blank) + " (process " + text.substr(blank + 1) + ")";
}

bool ReadOnlyMedium(int err) { return err == EROFS || err == EACCES || err == EPERM; }

}  // namespace

DataLock::Result DataLock::acquire(const std::string& hostDir, Access access, std::string_view program) {
    release();
    Result result;
    const std::string path = (std::filesystem::path(hostDir) / std::string(kLockFileName)).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && access == Access::Read && ReadOnlyMedium(errno)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            result.taken = true;  // nothing to lock where nothing can be written
            return result;
        }
    }
    if (fd < 0) {
        result.problem = std::string(kLockFileName) + ": " + std::strerror(errno);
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
    // leaves its own. (Readers share the file, so they write nothing else.)
    const std::string words =
        access == Access::Write ? std::string(program) + " " + std::to_string(::getpid()) + "\n" : std::string();
    if (::ftruncate(fd_, 0) == 0 && !words.empty()) {
        [[maybe_unused]] const ssize_t put = ::pwrite(fd_, words.data(), words.size(), 0);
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
