/*
 * Builds a folder of files out of sight and then puts it in place with one rename. open() makes a
 * hidden work folder beside the target, named from the target and the process number. write()
 * creates each file there, making the folders on its path once through makeFolders(), which
 * records them in madeFolders_. commit() renames the work folder onto the target or exchanges the
 * two, then removes what the work name holds. The destructor removes any work folder still
 * recorded, so a build dropped before commit() leaves the target as it was.
 */
#include "platform/folder_build.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/write_all.h"

namespace kw {

namespace fs = std::filesystem;

namespace {

// Joins the path with strerror's text for err, so each failure names the file it met.
Status Failed(const std::string& what, int err) { return Status::failure(what + ": " + std::strerror(err)); }

// Removes a folder and what is in it; a failure is left for the next run
// to meet, since the work it belongs to is done or given up either way.
void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing; ec is then dropped.
    fs::remove_all(path, ec);
}

}  // namespace

FolderListing ListFolder(const std::string& hostDir) {
    FolderListing listing;
    std::error_code ec;
    // symlink_status reports a link at hostDir as a link, so a link to a folder gives isFolder
    // false and no files.
    const fs::file_status st = fs::symlink_status(hostDir, ec);
    if (ec || st.type() == fs::file_type::not_found) {
        // A missing path is no failure: exists stays false and status stays empty.
        if (ec && ec != std::errc::no_such_file_or_directory) listing.status = Status::failure(hostDir + ": " + ec.message());
        return listing;
    }
    listing.exists = true;
    listing.isFolder = st.type() == fs::file_type::directory;
    if (!listing.isFolder) return listing;
    // Links are listed, not followed: they are not ours to replace.
    for (fs::recursive_directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec) break;
        // Folders add no entry of their own, so an empty subfolder leaves no trace in files.
        if (type == fs::file_type::directory) continue;
        // generic_string gives '/' separators on every platform, as in "person/12.html".
        listing.files.push_back(fs::relative(it->path(), hostDir, ec).generic_string());
    }
    // On an error the files gathered so far are kept, still sorted, beside the failure.
    if (ec) listing.status = Status::failure(hostDir + ": " + ec.message());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

Status MakeFolder(const std::string& hostDir) {
    std::error_code ec;
    fs::create_directories(hostDir, ec);
    if (ec) return Status::failure(hostDir + ": " + ec.message());
    return {};
}

FolderBuild::~FolderBuild() {
    if (!work_.empty()) RemoveQuietly(work_);
}

Status FolderBuild::open(const std::string& target) {
    fs::path path = fs::path(target).lexically_normal();
    // A trailing separator leaves an empty filename: "/home/x/site/" normalises to itself, and
    // parent_path gives "/home/x/site".
    if (!path.has_filename()) path = path.parent_path();
    target_ = path.string();
    // A bare name such as "site" has no parent, so the work folder goes in the current folder.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string work =
        (parent / ("." + path.filename().string() + ".work-" + std::to_string(::getpid()))).string();
    RemoveQuietly(work);  // left by an earlier run of the same process number
    if (::mkdir(work.c_str(), 0755) != 0) return Failed(work, errno);
    work_ = work;
    // The new work folder holds no subfolders yet.
    madeFolders_.clear();
    return {};
}

Status FolderBuild::makeFolders(std::string_view relativeFolder) {
    if (relativeFolder.empty()) return {};
    if (std::find(madeFolders_.begin(), madeFolders_.end(), relativeFolder) != madeFolders_.end()) return {};
    const auto slash = relativeFolder.rfind('/');
    if (slash != std::string_view::npos)
        if (Status s = makeFolders(relativeFolder.substr(0, slash)); !s) return s;
    const std::string path = work_ + "/" + std::string(relativeFolder);
    // EEXIST is accepted, so a folder already there counts as made.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return Failed(path, errno);
    madeFolders_.emplace_back(relativeFolder);
    return {};
}

Status FolderBuild::write(std::string_view relativePath, std::string_view bytes) {
    const auto slash = relativePath.rfind('/');
    if (slash != std::string_view::npos)
        if (Status s = makeFolders(relativePath.substr(0, slash)); !s) return s;
    const std::string path = work_ + "/" + std::string(relativePath);
    // O_EXCL makes a second write to the same path fail instead of overwriting the first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(path, errno);
    const bool written = WriteAll(fd, bytes);
    // errno is saved before close() can change it.
    const int writeError = errno;
    // A close error is reported only after a good write; otherwise the write's own error is the
    // reason given.
    if (::close(fd) != 0 && written) return Failed(path, errno);
    if (!written) return Failed(path, writeError);
    return {};
}

Status FolderBuild::commit() {
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
        // RENAME_EXCHANGE swaps both names in one step, so readers see either the old folder or
        // the new one.
        if (::renameat2(AT_FDCWD, work_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
            return Failed(target_, errno);
        // The work folder's name now holds the old target.
    } else {
        if (::rename(work_.c_str(), target_.c_str()) != 0) return Failed(target_, errno);
        // Nothing is left under the work name to remove.
        work_.clear();
        return {};
    }
    RemoveQuietly(work_);
    work_.clear();
    return {};
}

}  // namespace kw
