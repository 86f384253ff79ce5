#pragma once
#include <cstdint>
#include <optional>

#include "common/program/program_state.h"

namespace kw {

// Mode 2 of DiskSpaceCheck: the number only, no warning.
constexpr int kFreeBytesOnly = 2;

// The free bytes of a drive (0 the current drive, that is the program
// directory; 1 A:, 2 B: and so on). In any mode but kFreeBytesOnly a low
// figure (30,000 bytes or fewer) is also shown as a warning on rows 21 to
// 23. Empty, with no warning, when the drive has no directory or its space
// cannot be found out.
std::optional<std::uint64_t> DiskSpaceCheck(ProgramState& st, int drive, int mode);

}  // namespace kw
