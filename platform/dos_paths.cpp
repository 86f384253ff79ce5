/*
 * Turns DOS-style names into host paths: a drive letter picks a directory from the environment, a
 * leading separator means the host root, and anything else starts at the program directory. The
 * name is split on either separator, "." and ".." are worked out without touching the disk, and
 * each component is then matched against the host entries, ignoring ASCII case. The existence
 * tests and LiesInside build on resolve; LiesInside compares canonical paths, so links cannot lead
 * out of a directory unseen.
 */
#include "platform/dos_paths.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/cp437.h"

namespace kw {

namespace fs = std::filesystem;

namespace {

// Only a to z are folded; CP437 letters above 127 keep their case, so "é" and "É" never match.
char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
    return true;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool UsableDirectory(const fs::path& p) {
    // A mapped drive also needs read and search permission, otherwise resolve answers
    // kDriveNotReady.
    return IsDirectory(p) && ::access(p.c_str(), R_OK | X_OK) == 0;
}

// The entry of dir that a DOS component names: the exact name when it exists,
// otherwise the first (in name order) that differs only in case. When a
// directory is needed, entries that are not directories do not count.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name, bool needDirectory) {
    std::error_code ec;
    fs::path exact = dir / name;
    // The exact name is tried first; when dir cannot be listed, the iterator sets ec, the loop
    // does nothing and the answer is none.
    if (fs::exists(exact, ec) && (!needDirectory || IsDirectory(exact))) return name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (!SameIgnoringCase(entry, name)) continue;
        if (needDirectory && !IsDirectory(it->path())) continue;
        // The lowest in byte order wins, so the answer does not depend on listing order: "data"
        // matches both "Data" and "DATA", and "DATA" is taken because 'A' sorts before 'a'.
        if (!best || entry < *best) best = entry;
    }
    return best;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DosPaths::DosPaths(const Host& host, std::string programDirectory)
    : programDirectory_(std::move(programDirectory)) {
    for (int i = 0; i < 26; ++i) {
        std::string name = "KINWARD_DRIVE_";
        name += static_cast<char>('A' + i);
        auto value = host.env(name);
        // An empty value counts as unset, so that letter is not mapped.
        if (value && !value->empty()) drives_[static_cast<std::size_t>(i)] = *value;
    }
}

DosPaths DosPaths::forCurrentDirectory(const Host& host) {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    // When the current directory cannot be found, "." stands in.
    return DosPaths(host, ec ? std::string(".") : here.string());
}

ResolvedPath DosPaths::resolve(std::string_view dosName, LastName last) const {
    fs::path base;
    // Only a letter followed by a colon is a drive: "c:x" is one, "1:x" is not.
    bool onDrive = dosName.size() >= 2 && dosName[1] == ':' && UpperAsciiChar(dosName[0]) >= 'A' &&
                   UpperAsciiChar(dosName[0]) <= 'Z';
    if (onDrive) {
        const auto& mapped = drives_[static_cast<std::size_t>(UpperAsciiChar(dosName[0]) - 'A')];
        // An unmapped letter gives "path not found", not "drive not ready".
        if (!mapped) return {dos_code::kPathNotFound, {}, false};
        base = mappedDirectory(*mapped);
        if (!UsableDirectory(base)) return {dos_code::kDriveNotReady, {}, false};
        // With the prefix gone, "C:\X" and "C:X" both start at the mapped directory.
        dosName.remove_prefix(2);
    } else if (!dosName.empty() && IsSeparator(dosName[0])) {
        base = "/";
    } else {
        base = programDirectory_;
    }

    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" makes the text after the last separator count as a part; empty parts from doubled
    // or trailing separators are dropped, so "A\\B\" gives A and B.
    while (start <= dosName.size()) {
        std::size_t end = start;
        while (end < dosName.size() && !IsSeparator(dosName[end])) ++end;
        std::string_view part = dosName.substr(start, end - start);
        if (part == "..") {
            // A drive's root is its own parent, as in DOS.
            if (!parts.empty()) parts.pop_back();
            else if (!onDrive) base = base.parent_path();
        } else if (!part.empty() && part != ".") {
            // Parts are turned from CP437 into UTF-8 before they are matched against host names.
            parts.push_back(cp437::ToUtf8(part));
        }
        start = end + 1;
    }

    fs::path dir = base;
    // Every part except the last must be an existing directory, found without regard to case.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto entry = FindEntry(dir, parts[i], true);
        if (!entry) return {dos_code::kPathNotFound, {}, false};
        dir /= *entry;
    }
    // A name with no parts, such as "C:" or "\", resolves to the base itself.
    if (parts.empty()) return {dos_code::kExists, dir.string(), IsDirectory(dir)};
    // Reached only when the base itself is not a directory (a program directory that is missing,
    // for one).
    if (!IsDirectory(dir)) return {dos_code::kPathNotFound, {}, false};
    if (last == LastName::AsTyped) {
        std::error_code ec;
        const fs::path exact = dir / parts.back();
        return {dos_code::kExists, exact.string(), fs::exists(exact, ec)};
    }
    auto entry = FindEntry(dir, parts.back(), false);
    // A last part that matches no entry keeps its name as written, with found false.
    return {dos_code::kExists, (dir / (entry ? *entry : parts.back())).string(), entry.has_value()};
}

std::string DosPaths::mappedDirectory(const std::string& mapped) const {
    // A relative mapping is joined to the program directory each time it is asked for.
    return fs::path(mapped).is_absolute() ? mapped : (fs::path(programDirectory_) / mapped).string();
}

std::vector<std::string> DosPaths::driveDirectories() const {
    std::vector<std::string> out;
    for (const auto& mapped : drives_)
        if (mapped) out.push_back(mappedDirectory(*mapped));
    return out;
}

bool LiesInside(const std::string& hostPath, const std::vector<std::string>& directories) {
    std::error_code ec;
    // canonical fails for a path that does not exist, so such a path is never inside.
    const fs::path real = fs::canonical(hostPath, ec);
    if (ec) return false;
    for (const std::string& dir : directories) {
        const fs::path root = fs::canonical(dir, ec);
        if (ec) continue;
        // The relative path is empty when the two have no common root and begins with ".." when
        // the file lies outside; the root itself gives "." and counts as inside.
        const fs::path inside = real.lexically_relative(root);
        if (!inside.empty() && *inside.begin() != "..") return true;
    }
    return false;
}

int DosPaths::fileExists(std::string_view dosName) const {
    ResolvedPath r = resolve(dosName);
    if (!r.ok()) return r.code;
    // A directory answers kFileNotFound here; directoryExists answers the other way round.
    return r.found && !IsDirectory(r.hostPath) ? dos_code::kExists : dos_code::kFileNotFound;
}

int DosPaths::directoryExists(std::string_view dosName) const {
    ResolvedPath r = resolve(dosName);
    if (!r.ok()) return r.code;
    return r.found && IsDirectory(r.hostPath) ? dos_code::kExists : dos_code::kFileNotFound;
}

}  // namespace kw
