/*
 * Reads standard input to its end within a byte limit, and writes a whole buffer to standard
 * output, each reporting failure as a Status.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace kw {

WholeFile ReadStandardInput(std::size_t maxBytes) {
    WholeFile result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.status = Status::failure(std::strerror(errno));
            break;
        }
        if (got == 0) break;
        // Checked before appending, so bytes never exceed maxBytes: with a limit of 100 and 80
        // held, a 30-byte read fails.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.status = Status::failure("more than " + std::to_string(maxBytes) + " bytes");
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // On any failure no partial input is returned.
    if (!result.ok()) result.bytes.clear();
    return result;
}

Status WriteStandardOutput(std::string_view bytes) {
    if (!WriteAll(STDOUT_FILENO, bytes)) return Status::failure(std::strerror(errno));
    return {};
}

}  // namespace kw
