#pragma once
// DOS file names on the host file system. "\" and "/" both separate; a drive
// letter names the host directory set in KINWARD_DRIVE_<letter>; a name
// without a drive is a host path, absolute or relative to the program
// directory. DOS upper-cases names, so each component is matched against the
// existing entries without regard to case; a file that does not exist yet
// keeps the name as written.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace kw {

// Answers of the existence tests: 0, or 256 plus the DOS error of the search.
namespace dos_code {
constexpr int kExists = 0;
constexpr int kFileNotFound = 256 + 2;
constexpr int kPathNotFound = 256 + 3;
// The drive itself failed (a mapped directory that is missing or cannot be
// read). Critical errors are numbered 150 + the critical-error number; 2 is
// "drive not ready". It is below 256 so no search error can be mistaken for it.
constexpr int kDriveNotReady = 150 + 2;
}  // namespace dos_code

struct ResolvedPath {
    int code = dos_code::kExists;  // kExists, kPathNotFound or kDriveNotReady
    std::string hostPath;          // empty unless code is kExists
    bool found = false;            // the last component exists on the host
    bool ok() const { return code == dos_code::kExists; }
};

class DosPaths {
public:
    // Reads the drive map from the host's environment once.
    DosPaths(const Host& host, std::string programDirectory);
    // The program directory is the current directory.
    static DosPaths forCurrentDirectory(const Host& host);

    const std::string& programDirectory() const { return programDirectory_; }

    // How the last component of a name is matched: as DOS would, without
    // regard to case (files that came from DOS), or exactly as typed (a new
    // file the user names, which must not land in another of a similar name).
    enum class LastName { CaseBlind, AsTyped };

    // The host path of a DOS name. Every directory on the way must exist;
    // the last component need not.
    ResolvedPath resolve(std::string_view dosName, LastName last = LastName::CaseBlind) const;

    // The existence tests: 0 when the name is an existing file (or directory),
    // otherwise kFileNotFound, kPathNotFound or kDriveNotReady.
    int fileExists(std::string_view dosName) const;
    int directoryExists(std::string_view dosName) const;

    // The host directories the drive letters are mapped to, as set (a
    // relative one taken from the program directory).
    std::vector<std::string> driveDirectories() const;

private:
    std::string mappedDirectory(const std::string& mapped) const;

    std::string programDirectory_;
    std::array<std::optional<std::string>, 26> drives_;  // A to Z
};

// True when the existing file hostPath, every link and ".." on its way
// followed, lies inside one of the directories (or below them).
bool LiesInside(const std::string& hostPath, const std::vector<std::string>& directories);

}  // namespace kw
