#include "platform/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/write_all.h"

namespace kw {

namespace {

Status Failure(const std::string& what, int err) { return Status::failure(what + ": " + std::strerror(err)); }

// Closes the descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The size of a regular file; -1 with errno ENOENT when it does not exist.
std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EISDIR;
        return -2;
    }
    return static_cast<std::int64_t>(st.st_size);
}

bool SyncFile(const std::string& path) {
    Descriptor f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    return f.fd >= 0 && ::fsync(f.fd) == 0;
}

bool SyncDirectory(const std::string& path) {
    Descriptor d{::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    return d.fd >= 0 && ::fsync(d.fd) == 0;
}

// Moves from to to, failing when to exists. File systems without the
// no-replace rename get a test and a plain rename.
bool RenameNew(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

StagedFiles::~StagedFiles() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

Status StagedFiles::open(const std::string& hostDir) {
    std::string pattern = (std::filesystem::path(hostDir) / ".kwstage.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return Failure("cannot make a work directory in " + hostDir, errno);
    dir_ = pattern;
    return {};
}

std::string StagedFiles::path(std::string_view name) const {
    return (std::filesystem::path(dir_) / std::string(name)).string();
}

Status StagedFiles::stageGrowing(std::string_view name, const std::string& targetHostPath) {
    Entry entry{std::string(name), targetHostPath, true, false, 0};
    const std::int64_t size = FileSize(targetHostPath);
    if (size < -1 || (size == -1 && errno != ENOENT)) return Failure("cannot read " + targetHostPath, errno);
    Descriptor out{::open(path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0) return Failure("cannot create " + path(name), errno);
    if (size >= 0) {
        entry.existed = true;
        entry.oldSize = static_cast<std::uint64_t>(size);
        Descriptor in{::open(targetHostPath.c_str(), O_RDONLY | O_CLOEXEC)};
        struct stat st {};
        if (in.fd < 0 || ::fstat(in.fd, &st) != 0) return Failure("cannot read " + targetHostPath, errno);
        ::fchmod(out.fd, st.st_mode & 07777);
        char buffer[1 << 16];
        std::uint64_t copied = 0;
        for (;;) {
            const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return Failure("cannot read " + targetHostPath, errno);
            if (got == 0) break;
            if (!WriteAll(out.fd, std::string_view(buffer, static_cast<std::size_t>(got))))
                return Failure("cannot write " + path(name), errno);
            copied += static_cast<std::uint64_t>(got);
        }
        if (copied != entry.oldSize)
            return Status::failure("the length of " + targetHostPath + " changed while it was copied");
    }
    entries_.push_back(std::move(entry));
    return {};
}

Status StagedFiles::stageNew(std::string_view name, std::string_view bytes, const std::string& targetHostPath) {
    Descriptor out{::open(path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0) return Failure("cannot create " + path(name), errno);
    if (!WriteAll(out.fd, bytes)) return Failure("cannot write " + path(name), errno);
    entries_.push_back(Entry{std::string(name), targetHostPath, false, false, 0});
    return {};
}

void StagedFiles::putBack(const std::vector<Entry>& done) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        if (it->growing && it->existed)
            ::truncate(it->target.c_str(), static_cast<off_t>(it->oldSize));
        else
            ::unlink(it->target.c_str());
    }
    SyncDirectory(std::filesystem::path(done.empty() ? dir_ : done.front().target).parent_path().string());
}

Status StagedFiles::commit() {
    for (const Entry& e : entries_)
        if (!SyncFile(path(e.name))) return Failure("cannot write " + path(e.name), errno);
    std::vector<Entry> done;
    for (const Entry& e : entries_) {
        Status put;
        if (e.growing) {
            const std::int64_t now = FileSize(e.target);
            const bool unchanged = e.existed ? now == static_cast<std::int64_t>(e.oldSize) : now == -1;
            if (!unchanged)
                put = Status::failure(e.target + " was changed by another program meanwhile");
            else if (::rename(path(e.name).c_str(), e.target.c_str()) != 0)
                put = Failure("cannot put " + e.target + " in place", errno);
        } else if (!RenameNew(path(e.name), e.target)) {
            put = Failure("cannot put " + e.target + " in place", errno);
        }
        if (!put) {
            putBack(done);
            return put;
        }
        done.push_back(e);
    }
    if (!done.empty()) SyncDirectory(std::filesystem::path(done.front().target).parent_path().string());
    entries_.clear();
    return {};
}

}  // namespace kw
