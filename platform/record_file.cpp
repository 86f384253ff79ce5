#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kw {

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

namespace {
Status SystemFailure() { return Status::failure(std::strerror(errno)); }
const Status kNotOpen = Status::failure("file not open");
}  // namespace

Status RecordFile::open(const std::string& hostPath, Mode mode) {
    close();
    int flags = mode == Mode::ReadOnly ? O_RDONLY : (O_RDWR | O_CREAT);
    fd_ = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) return SystemFailure();
    path_ = hostPath;
    return {};
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::uint64_t RecordFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string RecordFile::read(std::uint64_t offset, std::size_t len) const {
    std::string buf(len, ' ');
    if (fd_ < 0) return buf;
    std::size_t done = 0;
    while (done < len) {
        ssize_t got = ::pread(fd_, buf.data() + done, len - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return buf;
}

Status RecordFile::write(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return kNotOpen;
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

Status RecordFile::truncate(std::uint64_t length) {
    if (fd_ < 0) return kNotOpen;
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? Status() : SystemFailure();
}

Status RecordFile::sync() {
    if (fd_ < 0) return kNotOpen;
    return ::fsync(fd_) == 0 ? Status() : SystemFailure();
}

}  // namespace kw
