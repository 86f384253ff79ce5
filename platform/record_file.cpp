#include "platform/record_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kw {

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        faults_ = other.faults_;
        dirty_ = other.dirty_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {
Status SystemFailure() { return Status::failure(std::strerror(errno)); }
const Status kNotOpen = Status::failure("file not open");
}  // namespace

Status RecordFile::open(const std::string& hostPath, Mode mode, Kind kind) {
    close();
    int flags = mode == Mode::ReadOnly ? O_RDONLY : (O_RDWR | O_CREAT);
    // Not blocking: opening a pipe that has no writer would wait for one.
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return errno == EISDIR ? Status::failure("it is a directory, not a file") : SystemFailure();
    // Records are read and written by position, which a regular file has: a
    // pipe, a directory, or a device where none is wanted is refused at once.
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const bool device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    if (!known || !(S_ISREG(st.st_mode) || (kind == Kind::DeviceToo && device))) {
        const bool directory = S_ISDIR(st.st_mode);
        ::close(fd);
        return Status::failure(directory ? "it is a directory, not a file"
                                         : "it is not a regular file (a pipe or a device)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = hostPath;
    return {};
}

void RecordFile::close() {
    // What was written goes to the disk before the file is let go; a failure
    // here has no one to tell, and the writes themselves were whole.
    if (dirty_) static_cast<void>(sync());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    dirty_ = false;
}

std::uint64_t RecordFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

namespace {
// File systems whose change time is the kernel's own, set on every change
// and kept as it is: a file there that shows the same change time has not
// been changed.
bool KeepsChangeTime(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}
}  // namespace

FileIdentity RecordFile::identity() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
                        KeepsChangeTime(fd_)};
}

std::string RecordFile::read(std::uint64_t offset, std::size_t len) const {
    std::string buf(len, ' ');
    readInto(offset, buf);
    return buf;
}

std::size_t RecordFile::readInto(std::uint64_t offset, std::span<char> into) const {
    if (fd_ < 0) return 0;
    std::size_t done = 0;
    while (done < into.size()) {
        ssize_t got = ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

Status RecordFile::writeAll(std::uint64_t offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put == 0) return Status::failure(std::strerror(EIO));
        if (put < 0) return SystemFailure();
        done += static_cast<std::size_t>(put);
    }
    return {};
}

Status RecordFile::write(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return kNotOpen;
    const std::uint64_t oldSize = size();
    // What the write covers now, to be put back if it stops part way.
    dirty_ = true;
    const std::string before =
        offset < oldSize ? read(offset, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), oldSize - offset)))
                         : std::string();
    Status written;
    if (const FileFaults::Outcome fault = faults_ ? faults_->beforeWrite(path_, offset, bytes) : FileFaults::Outcome{};
        fault.error != 0) {
        static_cast<void>(writeAll(offset, bytes.substr(0, std::min(fault.bytesWritten, bytes.size()))));
        written = Status::failure(std::strerror(fault.error));
    } else {
        written = writeAll(offset, bytes);
    }
    if (written) {
        if (faults_) faults_->written(path_, offset, bytes);
        return written;
    }
    // Put back what was there; the file keeps its old length.
    if (!before.empty()) static_cast<void>(writeAll(offset, before));
    if (size() > oldSize) {
        [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(oldSize));
    }
    return written;
}

Status RecordFile::truncate(std::uint64_t length) {
    if (fd_ < 0) return kNotOpen;
    dirty_ = true;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return SystemFailure();
    if (faults_) faults_->truncated(path_, length);
    return {};
}

Status RecordFile::sync() {
    if (fd_ < 0) return kNotOpen;
    if (!dirty_) return {};
    if (const int error = faults_ ? faults_->beforeSync(path_) : 0; error != 0)
        return Status::failure(std::strerror(error));
    if (::fsync(fd_) != 0) return SystemFailure();
    dirty_ = false;
    if (faults_) faults_->synced(path_);
    return {};
}

}  // namespace kw
