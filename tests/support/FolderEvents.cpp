// The names that appear in a folder while a test watches it.
#include "tests/support/FolderEvents.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace purmok::test {

FolderEvents::FolderEvents(const std::string& folder)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // The watch starts here, so files already in the folder are not reported.
    if (m_fd < 0 || ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        // Copied before close(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        // The destructor doesn't run for an object whose constructor throws, so the descriptor is
        // closed here.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        throw std::runtime_error("inotify can't watch " + folder + ": " + reason);
    }
}

FolderEvents::~FolderEvents()
{
    ::close(m_fd);
}

std::vector<std::string> FolderEvents::seen()
{
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking: once the queue is drained, read() gives −1 instead of
        // waiting, which ends the loop.
        if (n <= 0) {
            return names;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                names.push_back(((event->mask & IN_MOVED_TO) != 0 ? ">" : "+") +
                                std::string(event->name));
            }
            // len includes the NUL padding after the name, so the step lands on the next event's
            // header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace purmok::test
