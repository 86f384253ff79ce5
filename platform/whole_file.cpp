/*
 * Reads, replaces and appends to host files with POSIX calls, each opened descriptor held by a
 * Descriptor so every return closes it. ReadWholeFile refuses anything but a regular file and
 * reads up to a byte limit, and TextLines splits such bytes into lines. ReplaceWholeFile writes a
 * temporary beside the target and renames it over; SameFile compares device and inode.
 */
#include "platform/whole_file.h"

#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kw {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Closes the descriptor when the scope ends, whatever path leaves it.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::vector<std::string> TextLines(std::string_view bytes) {
    constexpr char kEndOfFile = '\x1A';
    // With no Ctrl-Z, find gives npos and substr(0, npos) keeps everything.
    bytes = bytes.substr(0, bytes.find(kEndOfFile));
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Only one CR before the LF is removed. "a\r\nb\n" gives "a" and "b" with no empty last
        // line, while "a\n\nb" keeps the empty middle line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

WholeFile ReadWholeFile(const std::string& hostPath, std::size_t maxBytes) {
    WholeFile result;
    // Not blocking: opening a pipe that has no writer would wait for one.
    Descriptor in{::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        result.status = Status::failure(Reason(errno));
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = Status::failure("not a file");
        return result;
    }
    // Room for the whole file at once: grown as it is read, a large file
    // would take half as much again while its bytes are moved.
    result.bytes.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), maxBytes));
    char buffer[65536];
    // Reaching maxBytes stops without an error: the result is the file's first maxBytes bytes.
    while (result.bytes.size() < maxBytes) {
        ssize_t got = ::read(in.fd, buffer, std::min(sizeof buffer, maxBytes - result.bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.status = Status::failure(Reason(errno));
            // A failed read returns no partial bytes.
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return result;
}

Status ReplaceWholeFile(const std::string& hostPath, std::string_view bytes, Durability durability) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Through a symbolic link the file it names gets the new content.
    fs::path target = fs::exists(hostPath, ec) ? fs::canonical(hostPath, ec) : fs::path(hostPath);
    if (ec) return Status::failure(ec.message());
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return Status::failure("not a file");
        // The old permission bits carry over; a new file gets 0644, set by fchmod whatever
        // mkostemp created it with.
        mode = old.st_mode & 07777;
    }

    // A hidden name in the same directory keeps rename on one file system, so the swap is a single
    // step; mkostemp fills in the XXXXXX in place.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor out{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0) return Status::failure(Reason(errno));
    if (!WriteAll(out.fd, bytes) || ::fchmod(out.fd, mode) != 0 ||
        (durability == Durability::OnDisk && ::fsync(out.fd) != 0) ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        // errno is taken before unlink, which could overwrite it.
        const std::string reason = Reason(errno);
        ::unlink(temporary.c_str());
        return Status::failure(reason);
    }
    return {};
}

Status AppendToFile(const std::string& hostPath, std::string_view bytes) {
    // O_NONBLOCK keeps opening a FIFO from waiting for a reader; the fstat check below then
    // refuses it.
    Descriptor out{::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644)};
    struct stat st {};
    if (out.fd < 0 || ::fstat(out.fd, &st) != 0) return Status::failure(Reason(errno));
    if (!S_ISREG(st.st_mode)) return Status::failure("not a file");
    if (!WriteAll(out.fd, bytes)) return Status::failure(Reason(errno));
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace kw
