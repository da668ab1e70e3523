// Curve files on the disk and the library folder.
#include "storage/CurveLibrary.h"

#include "storage/AtomicFile.h"
#include "storage/ReadAtMost.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <istream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace purmok {

namespace {

/// A file that could not be read, for `reason`.
CurveTextOutcome readFailed(std::string reason)
{
    CurveTextOutcome outcome;
    outcome.refusal = refusalOf(RefusalKind::OpenFailed, std::move(reason));
    return outcome;
}

} // namespace

CurveTextOutcome readCurveStream(std::istream& in)
{
    errno = 0;
    std::string text(kMaxCurveTextBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return readFailed(std::strerror(errno != 0 ? errno : EIO));
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseCurveText(text);
}

CurveTextOutcome readCurveFile(const std::string& path)
{
    const auto failed = [](std::string reason) { return readFailed(std::move(reason)); };
    // Opened without waiting: a pipe with no writer would block a plain open for ever. Only a
    // regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failed(std::strerror(errno));
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int err = errno;
        ::close(fd);
        return failed(S_ISDIR(info.st_mode)   ? std::strerror(EISDIR)
                      : S_ISREG(info.st_mode) ? std::strerror(err)
                                              : "not a regular file");
    }
    // One byte over the limit tells a text too long for a curve.
    std::string text;
    if (!readAtMost(fd, kMaxCurveTextBytes + 1, text)) {
        const int err = errno;
        ::close(fd);
        return failed(std::strerror(err));
    }
    ::close(fd);
    return parseCurveText(text);
}

void writeCurveFile(const std::string& path, const EditCurve& curve)
{
    AtomicFile file(path);
    const std::string text = formatCurveText(curve);
    file.writeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    file.commit();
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
