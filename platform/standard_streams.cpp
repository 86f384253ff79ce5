#include "platform/standard_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kw {

WholeFile ReadStandardInput(std::size_t maxBytes) {
    WholeFile result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.error = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.error = "more than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (!result.ok()) result.bytes.clear();
    return result;
}

Status WriteStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return Status::failure(put == 0 ? std::string("nothing could be written") : std::strerror(errno));
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

}  // namespace kw
