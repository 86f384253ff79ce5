/*
 * Stages files in a hidden work directory beside their targets and puts them in place together.
 * StagedFiles::open makes the directory; stageGrowing or stageNew write each file there and record
 * an Entry; commit syncs them, checks the targets, writes the commit record and renames each file
 * into place. SettleStagedWork reads that record to finish a commit that was cut off, and, for a
 * writer, removes work left by runs that stopped before their record existed. The record's format
 * is written in commit and parsed in SettleStagedWork, so the two must change together.
 */
#include "platform/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/whole_file.h"
#include "platform/write_all.h"

namespace kw {

namespace {

// The reason reads as the action, a colon, then the system's text for err.
Status Failure(const std::string& what, int err) { return Status::failure(what + ": " + std::strerror(err)); }

// Closes the descriptor when the scope ends.
struct Descriptor {
    // A negative descriptor, as open returns on failure, is never closed.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The size of a regular file; -1 with errno ENOENT when it does not exist.
std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    // Anything that is not a regular file gives -2 with errno EISDIR, so callers can tell it from
    // a missing file (-1).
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
    // The no-replace flag makes the existence test and the move one step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only "not supported" falls back; any other failure, EEXIST included, is returned with its
    // errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The work directories are hidden names beside the files.
constexpr std::string_view kWorkPrefix = ".kwstage.";
constexpr std::string_view kRecordHeader = "kinward commit 1";
constexpr std::string_view kRecordEnd = "end";

std::string Inside(const std::string& dir, std::string_view name) {
    return (std::filesystem::path(dir) / std::string(name)).string();
}

// A file name fit for a line of the commit record.
bool PlainName(std::string_view name) {
    // A record line is split at the newline and its names are joined to a directory, so a
    // separator, a newline, "." or ".." would point the line somewhere else.
    return !name.empty() && name.find_first_of("/\\\n\r") == std::string_view::npos && name != "." && name != "..";
}

// Writes the record under a temporary name, puts it on the disk, then gives
// it its name: a record is there whole or not at all.
Status WriteCommitRecord(const std::string& parent, const std::string& text) {
    // The temporary is synced before the rename and the directory after it, so the record is
    // either absent or whole and lasting.
    const std::string temporary = Inside(parent, std::string(kCommitRecordName) + ".new");
    {
        Descriptor out{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (out.fd < 0) return Failure("cannot create " + temporary, errno);
        if (!WriteAll(out.fd, text) || ::fsync(out.fd) != 0) return Failure("cannot write " + temporary, errno);
    }
    if (::rename(temporary.c_str(), Inside(parent, kCommitRecordName).c_str()) != 0)
        return Failure("cannot write " + Inside(parent, kCommitRecordName), errno);
    if (!SyncDirectory(parent)) return Failure("cannot write " + parent, errno);
    return {};
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace

// Cleared once a commit has moved its files or has left its work for SettleStagedWork, so only
// unfinished staging is removed here.
StagedFiles::~StagedFiles() {
    if (!dir_.empty()) RemoveTree(dir_);
}

Status StagedFiles::open(const std::string& hostDir) {
    std::string pattern = Inside(hostDir, std::string(kWorkPrefix) + "XXXXXX");
    // mkdtemp replaces the six X's in place, which is why pattern becomes dir_.
    if (::mkdtemp(pattern.data()) == nullptr) return Failure("cannot make a work directory in " + hostDir, errno);
    parent_ = hostDir;
    dir_ = pattern;
    return {};
}

std::string StagedFiles::path(std::string_view name) const { return Inside(dir_, name); }

Status StagedFiles::stage(Entry entry) {
    std::error_code ec;
    const std::filesystem::path target(entry.target);
    // A record line is "g name target" split at the first blank after the kind letter, so a staged
    // name must hold no blank while a target name may. The target must sit in parent_, where the
    // work directory is, so each rename stays within one directory; a parent that cannot be
    // compared fails through ec.
    if (!PlainName(entry.name) || entry.name.find(' ') != std::string::npos || !PlainName(target.filename().string()) ||
        !std::filesystem::equivalent(target.parent_path().empty() ? "." : target.parent_path(), parent_, ec))
        return Status::failure("cannot stage " + entry.target + ": it does not go beside the work directory");
    entries_.push_back(std::move(entry));
    return {};
}

Status StagedFiles::stageGrowing(std::string_view name, const std::string& targetHostPath) {
    Entry entry{std::string(name), targetHostPath, true, false, 0};
    const std::int64_t size = FileSize(targetHostPath);
    // -2 (not a regular file) and any stat failure other than a missing target stop here; a
    // missing target leaves an empty copy.
    if (size < -1 || (size == -1 && errno != ENOENT)) return Failure("cannot read " + targetHostPath, errno);
    // O_EXCL refuses a name already staged in this directory.
    Descriptor out{::open(path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0) return Failure("cannot create " + path(name), errno);
    if (size >= 0) {
        entry.existed = true;
        entry.oldSize = static_cast<std::uint64_t>(size);
        Descriptor in{::open(targetHostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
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
        // The stat before the copy and the bytes read must agree; a different count means the
        // target grew or shrank meanwhile.
        if (copied != entry.oldSize)
            return Status::failure("the length of " + targetHostPath + " changed while it was copied");
    }
    return stage(std::move(entry));
}

Status StagedFiles::stageNew(std::string_view name, std::string_view bytes, const std::string& targetHostPath) {
    Descriptor out{::open(path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0) return Failure("cannot create " + path(name), errno);
    if (!WriteAll(out.fd, bytes)) return Failure("cannot write " + path(name), errno);
    return stage(Entry{std::string(name), targetHostPath, false, false, 0});
}

Status StagedFiles::commit() {
    for (const Entry& e : entries_)
        if (!SyncFile(path(e.name))) return Failure("cannot write " + path(e.name), errno);
    if (!SyncDirectory(dir_)) return Failure("cannot write " + dir_, errno);
    // Everything that could refuse the commit is looked at before it is decided.
    for (const Entry& e : entries_) {
        const std::int64_t now = FileSize(e.target);
        // A growing target must still have its staged length, or still be missing if it was
        // missing; a new file's target must still be missing.
        if (e.growing && (e.existed ? now != static_cast<std::int64_t>(e.oldSize) : now != -1))
            return Status::failure(e.target + " was changed by another program meanwhile");
        if (!e.growing && now != -1) return Failure("cannot put " + e.target + " in place", EEXIST);
    }
    // The record is, for instance: the header, ".kwstage.ab12cd", "g data.tmp data.dat", "n
    // index.tmp index.dat", "end", one per line.
    std::string record = std::string(kRecordHeader) + "\n" +
                         std::filesystem::path(dir_).filename().string() + "\n";
    for (const Entry& e : entries_)
        record += (e.growing ? "g " : "n ") + e.name + " " + std::filesystem::path(e.target).filename().string() + "\n";
    record += std::string(kRecordEnd) + "\n";
    // Stop point 0: files synced, no record yet. Points 1 to n come before each rename, and n + 1
    // after the last one.
    stopPoint(0);
    if (Status written = WriteCommitRecord(parent_, record); !written) return written;
    int point = 1;
    for (const Entry& e : entries_) {
        stopPoint(point++);
        // A growing file replaces its target; a new file must not overwrite one.
        const bool moved = e.growing ? ::rename(path(e.name).c_str(), e.target.c_str()) == 0
                                     : RenameNew(path(e.name), e.target);
        if (!moved) {
            const int err = errno;
            dir_.clear();  // the work directory stays for the program that finishes the commit
            return Failure("cannot put " + e.target + " in place (it is done when the data files are next opened)",
                           err);
        }
    }
    stopPoint(point++);
    entries_.clear();
    // The record is still there, so settling finds every staged file gone, syncs the directory,
    // removes the record and the work directory, and as a writer clears older leftovers.
    return SettleStagedWork(parent_, true);
}

Status SettleStagedWork(const std::string& hostDir, bool writer) {
    const std::string recordPath = Inside(hostDir, kCommitRecordName);
    struct stat there {};
    if (::lstat(recordPath.c_str(), &there) == 0) {
        const auto problem = [&](const std::string& why) {
            return Status::failure("an import stopped part way cannot be finished in " + hostDir + ": " + why);
        };
        // A record is read only up to 1 MiB.
        const WholeFile record = ReadWholeFile(recordPath, 1 << 20);
        if (!record.ok()) return problem(std::string(kCommitRecordName) + ": " + record.error);
        const std::vector<std::string> lines = TextLines(record.bytes);
        // At least the header, the work directory name and "end" are needed.
        if (lines.size() < 3 || lines.front() != kRecordHeader || lines.back() != kRecordEnd ||
            !lines[1].starts_with(kWorkPrefix) || !PlainName(lines[1]))
            return problem(std::string(kCommitRecordName) + " is not a commit record");
        const std::string work = Inside(hostDir, lines[1]);
        // Lines between the work directory name and the final "end".
        for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            // For "g data.tmp data.dat" the blank is found at index 10, giving name "data.tmp"
            // (from index 2, 8 characters) and target "data.dat".
            const auto blank = line.find(' ', 2);
            if (line.size() < 5 || (line[0] != 'g' && line[0] != 'n') || line[1] != ' ' || blank == std::string::npos)
                return problem(std::string(kCommitRecordName) + " is not a commit record");
            const std::string name = line.substr(2, blank - 2);
            const std::string target = line.substr(blank + 1);
            if (!PlainName(name) || !PlainName(target))
                return problem(std::string(kCommitRecordName) + " is not a commit record");
            const std::string staged = Inside(work, name);
            struct stat st {};
            // A staged file that is gone was renamed before the stop.
            if (::lstat(staged.c_str(), &st) != 0) continue;  // moved already
            const bool moved = line[0] == 'g' ? ::rename(staged.c_str(), Inside(hostDir, target).c_str()) == 0
                                              : RenameNew(staged, Inside(hostDir, target)) || errno == EEXIST;
            if (!moved) return problem(std::string("cannot put ") + target + " in place: " + std::strerror(errno));
        }
        // The renames go to the disk before the record is removed; once it is gone nothing would
        // finish them.
        if (!SyncDirectory(hostDir)) return problem(std::strerror(errno));
        if (::unlink(recordPath.c_str()) != 0 && errno != ENOENT) return problem(std::strerror(errno));
        SyncDirectory(hostDir);
        RemoveTree(work);
    }
    if (!writer) return {};
    // No commit is under way while this writer holds the lock: what is left
    // is the work of runs stopped before their commit was decided.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // With the lock held no commit is writing, so any work directory or half-written record
        // belongs to a run that stopped before its commit was decided.
        if (name.starts_with(kWorkPrefix) || name == std::string(kCommitRecordName) + ".new")
            RemoveTree(it->path().string());
    }
    return {};
}

}  // namespace kw
