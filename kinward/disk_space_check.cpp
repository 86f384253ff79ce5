#include "kinward/disk_space_check.h"

#include <cmath>
#include <string>

namespace kw {

namespace {

constexpr std::uint64_t kLowSpace = 30'000;
// What one more name takes on the disk, roughly.
constexpr double kBytesPerName = 320.0;

// The host directory of a drive number; empty when it has none.
std::string DriveDirectory(const ProgramState& st, int drive) {
    if (drive == 0) return st.paths.programDirectory();
    if (drive < 1 || drive > 26) return {};
    const std::string name{static_cast<char>('A' + drive - 1), ':'};
    ResolvedPath where = st.paths.resolve(name);
    return where.ok() ? where.hostPath : std::string();
}

}  // namespace

std::optional<std::uint64_t> DiskSpaceCheck(ProgramState& st, int drive, int mode) {
    const std::string directory = DriveDirectory(st, drive);
    if (directory.empty()) return std::nullopt;
    const std::optional<std::uint64_t> free = st.host.freeBytes(directory);
    if (!free || mode == kFreeBytesOnly || *free > kLowSpace) return free;

    // Rounded to the nearest, halves to even, as numbers are rounded everywhere.
    const auto names = static_cast<long long>(std::nearbyint(static_cast<double>(*free) / kBytesPerName));
    const std::uint8_t form = st.colours().formText();
    st.screen.at(21, 28, "You only have disk space", form);
    st.screen.at(22, 28, "for " + std::to_string(names) + " more names", form);
    st.screen.at(23, 28, "on this disk", form);
    return free;
}

}  // namespace kw
