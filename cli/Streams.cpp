// The standard streams and the signals of failed writes.
#include "cli/Streams.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok::cli {

// Makes descriptors 0 to 2 usable, turns two signals that end the process by default into plain
// write errors, reads standard input to its end, and tells a pipe, folder or device from a regular
// file. The functions work straight on descriptors and errno and keep no state between calls. The
// descriptor step has to run before other files are opened, since one opened earlier could already
// sit on a closed stream's number.
void openStandardDescriptors()
{
    constexpr int kWrongWay[] = {O_WRONLY, O_RDONLY, O_WRONLY};
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() returns the lowest free number, which is this one: the ones below are open.
        const int opened = ::open("/dev/null", kWrongWay[fd]);
        // If the open for a lower number failed, that number can come back here; the file is then
        // moved to fd and the lower number given up.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void ignoreWriteSignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

StandardInput readStandardInput(std::size_t limit)
{
    StandardInput in;
    // Room for all of it at once, so that growing never holds two copies; untouched pages cost
    // nothing.
    in.bytes.reserve(limit + 1);
    std::uint8_t block[1 << 16];
    for (;;) {
        // One byte past the limit tells that there is more.
        const std::size_t wanted = std::min(sizeof block, limit + 1 - in.bytes.size());
        const ssize_t n = ::read(STDIN_FILENO, block, wanted);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const std::string reason = std::strerror(errno);
            throw IoError(kStandardInputName, reason,
                          std::string(kStandardInputName) + ": " + reason);
        }
        if (n == 0) {
            return in;
        }
        in.bytes.insert(in.bytes.end(), block, block + n);
        if (in.bytes.size() > limit) {
            in.bytes.resize(limit);
            in.more = true;
            return in;
        }
    }
}

QuietLibraries::QuietLibraries()
{
    const int real = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (real < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
        if (real >= 0) {
            ::close(real);
        }
        if (null >= 0) {
            ::close(null);
        }
        return;
    }
    ::close(null);
    m_stderr = real;
    m_buffer = DescriptorBuffer(real);
    m_cerrBefore = std::cerr.rdbuf(&m_buffer);
}

QuietLibraries::~QuietLibraries()
{
    if (m_stderr < 0) {
        return;
    }
    std::cerr.rdbuf(m_cerrBefore);
    ::dup2(m_stderr, STDERR_FILENO);
    ::close(m_stderr);
}

QuietLibraries::DescriptorBuffer::int_type QuietLibraries::DescriptorBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize QuietLibraries::DescriptorBuffer::xsputn(const char* text, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, text + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += n;
    }
    return done;
}

std::optional<std::string> notAnInputFile(const std::string& path)
{
    // Its type alone, without opening it; a file that can't be looked at is left to the reader,
    // which says why.
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const char* kind = S_ISFIFO(info.st_mode)   ? "a pipe"
                       : S_ISDIR(info.st_mode)  ? "a folder"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                : "a device";
    return path + ": " + kind + ", not a WAV file; give a regular file, or - for standard input";
}

} // namespace purmok::cli
