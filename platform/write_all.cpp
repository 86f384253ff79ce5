/*
 * Writes a buffer in full, looping over short and interrupted writes.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace kw {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that took nothing would loop forever, so it fails with EIO.
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace kw
