// Curve files on the disk and the library folder.
#include "document/CurveLibrary.h"

#include "document/Errors.h"
#include "document/Texts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

namespace {

IoError writeFailed(const std::string& path, int error)
{
    return IoError(path, path + "\r\r" + texts::kWriteFailed + " (" + std::strerror(error) + ")");
}

/// The process's file mode mask. It can only be read by setting it, so it is set back at once;
/// the window calls this on its one thread.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

/// Writes all of `text` to `fd`; false with errno set on a failure.
bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

CurveFileOutcome readCurveStream(std::istream& in)
{
    CurveFileOutcome outcome;
    std::string text(kMaxCurveTextBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        outcome.readFailed = true;
        outcome.reason = std::strerror(errno != 0 ? errno : EIO);
        return outcome;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    outcome.text = parseCurveText(text);
    return outcome;
}

CurveFileOutcome readCurveFile(const std::string& path)
{
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CurveFileOutcome outcome;
        outcome.readFailed = true;
        outcome.reason = std::strerror(errno != 0 ? errno : ENOENT);
        return outcome;
    }
    return readCurveStream(in);
}

void writeCurveFile(const std::string& path, const EditCurve& curve)
{
    const std::string text = formatCurveText(curve);
    struct stat existing
    {
    };
    const bool replaces = ::stat(path.c_str(), &existing) == 0;
    if (replaces && ::access(path.c_str(), W_OK) != 0) {
        throw writeFailed(path, errno);
    }
    // Beside the target, so that the rename replaces it in one step on the same file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throw writeFailed(path, errno);
    }
    // A new file gets what the user's file mode mask leaves of rw-rw-rw-, as any created file
    // does; mkstemp's own rw------- would hide it from the user's group.
    const mode_t mode = replaces ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = written ? errno : error;
        ::unlink(temporary.c_str());
        throw writeFailed(path, error);
    }
}

std::string curveLibraryDir(const EnvLookup& getEnv)
{
    if (const std::string data = absoluteBase(getEnv("XDG_DATA_HOME")); !data.empty()) {
        return data + "purmok/curves/";
    }
    if (const std::string home = absoluteBase(getEnv("HOME")); !home.empty()) {
        return home + ".local/share/purmok/curves/";
    }
    return {};
}

std::string prepareCurveLibraryDir()
{
    const std::string dir =
        curveLibraryDir([](const char* name) -> const char* { return std::getenv(name); });
    if (dir.empty()) {
        return dir;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return std::filesystem::is_directory(dir, error) ? dir : std::string();
}

} // namespace purmok
