// Reading a small file whole through its descriptor, at most a given number of bytes of it, for
// the readers of texts a user may point at anything (a sound, a device).
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <unistd.h>

namespace purmok {

/// Reads `fd` to its end or to `limit` bytes into `text`, again after an interrupted read; false
/// with errno set when a read fails.
inline bool readAtMost(int fd, std::size_t limit, std::string& text)
{
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, text.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

} // namespace purmok
