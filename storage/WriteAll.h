// Writing a whole block to a file descriptor, for the file writers of this layer.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace purmok {

/// Writes all `n` bytes at the file position, again after an interrupted or short write; false
/// with errno set when the file takes no more (ENOSPC for a write that wrote nothing).
inline bool writeAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        p += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace purmok
