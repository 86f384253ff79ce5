#pragma once
// Writing a whole buffer to a file descriptor, the loop every writer of the
// OS layer needs: a short write goes on, an interrupted one is tried again.
#include <string_view>

namespace kw {

// Writes all of bytes to fd. False when it cannot, with the reason in
// errno (EIO for a write that took nothing). Only async-signal-safe calls,
// so the terminal can be restored with it from a signal handler.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kw
