// An output file written whole or not at all.
#include "cli/OutputFile.h"

#include "document/Errors.h"
#include "document/Texts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok::cli {

namespace {

/// The folder of `path`, for the unnamed file: "." for a bare name.
std::string folderOf(const std::string& path)
{
    // "a/b.wav" gives "a", and "/b.wav" gives "/", because cutting at slash 0 would leave an empty
    // name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The folder for the unnamed file behind a stream: $TMPDIR, else /tmp.
std::string tempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// write() may take fewer bytes than asked, as pipes often do, so the loop moves on by what was
// taken until nothing is left. On false, errno still holds the reason for the caller.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

OutputFile::OutputFile(std::string target) : m_target(std::move(target))
{
    struct stat info
    {
    };
    const bool exists = m_target != kStdStream && ::stat(m_target.c_str(), &info) == 0;
    // A directory is left out of the stream case on purpose of the tests: it takes the ordinary
    // route, where the final rename() over it fails.
    m_toStream =
        m_target == kStdStream || (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
    if (exists && S_ISREG(info.st_mode)) {
        // Drops the file type and keeps the permission bits with setuid, setgid and sticky:
        // 0100644 becomes 0644.
        m_keptMode = static_cast<int>(info.st_mode & 07777);
    }
    const std::string folder = m_toStream ? tempFolder() : folderOf(m_target);
    // Opened for reading too, because commit() reads the bytes back for a stream. O_EXCL must stay
    // out of the flags: with it, the file could not be linked to a name later.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        fail(errno);
    }
    // This path leads to the open file only while m_fd is open, and only within this process. It
    // is also the source that commit() links from.
    m_writePath = "/proc/self/fd/" + std::to_string(m_fd);
}

OutputFile::~OutputFile()
{
    // Closing discards a file that was never committed, as no name refers to it; after a commit
    // the target's name keeps the data.
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void OutputFile::fail(int err) const
{
    throw IoError(m_target,
                  m_target + "\r\r" + texts::kWriteFailed + " (" + std::strerror(err) + ")");
}

void OutputFile::write(const std::function<void()>& write)
{
    try {
        write();
    } catch (const IoError& e) {
        std::string message = e.what();
        // The text is rewritten only when the error is about the unnamed file and begins with its
        // path: "/proc/self/fd/5" in front becomes the target's name. An error about another file
        // keeps its text.
        if (e.path() == m_writePath && message.rfind(m_writePath, 0) == 0) {
            message.replace(0, m_writePath.size(), m_target);
        }
        throw IoError(m_target, message);
    }
}

void OutputFile::writeBytes(const std::string& bytes)
{
    if (!writeAll(m_fd, bytes.data(), bytes.size())) {
        fail(errno);
    }
}

void OutputFile::commit()
{
    if (m_toStream) {
        // The stream is opened only now, so a run that fails earlier never touches it.
        const int out =
            m_target == kStdStream ? STDOUT_FILENO : ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (out < 0) {
            fail(errno);
        }
        char block[1 << 16];
        off_t offset = 0;
        int err = 0;
        for (;;) {
            // pread() keeps its own offset, so the copy starts at byte 0 wherever writing left the
            // descriptor's position.
            const ssize_t n = ::pread(m_fd, block, sizeof block, offset);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                err = n < 0 ? errno : 0;
                break;
            }
            if (!writeAll(out, block, static_cast<std::size_t>(n))) {
                err = errno;
                break;
            }
            offset += n;
        }
        // Standard output stays open for the rest of the process. A failed close() counts as a
        // failed write, unless an earlier error is already held.
        if (out != STDOUT_FILENO && ::close(out) != 0 && err == 0) {
            err = errno;
        }
        if (err != 0) {
            fail(err);
        }
        return;
    }
    // A replaced file keeps its permissions, as a file rewritten in place would.
    if (m_keptMode >= 0 && ::fchmod(m_fd, static_cast<mode_t>(m_keptMode)) != 0) {
        fail(errno);
    }
    // The unnamed file gets a hidden random name beside the target for the moment between
    // linking and renaming; rename() then replaces the target in one step.
    std::random_device random;
    const std::string folder = folderOf(m_target);
    const std::size_t slash = m_target.rfind('/');
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string name;
    int err = EEXIST;
    // A new random name is tried only when the last one was taken; any other error ends the loop
    // at once.
    for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
        name = folder + "/." + base + "." + std::to_string(random()) + ".tmp";
        // linkat() never replaces an existing name, so it can't put the file over the target
        // itself. AT_SYMLINK_FOLLOW makes it link the open file instead of the /proc entry.
        err =
            ::linkat(AT_FDCWD, m_writePath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                ? 0
                : errno;
    }
    if (err != 0) {
        fail(err);
    }
    if (::rename(name.c_str(), m_target.c_str()) != 0) {
        // Saved first, since unlink() may change errno.
        err = errno;
        ::unlink(name.c_str());
        fail(err);
    }
}

} // namespace purmok::cli
