// Curve files on the disk and the library folder.
#include "document/CurveLibrary.h"

#include "document/AtomicFile.h"
#include "document/Errors.h"
#include "document/Texts.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace purmok {

// Reads and writes curve files and finds the folder that holds the library. Both readers end in
// parseCurveText, and report an I/O failure in the outcome with the system's reason instead of
// throwing.
CurveFileOutcome readCurveStream(std::istream& in)
{
    CurveFileOutcome outcome;
    // One byte above the limit, so an overlong text reaches the parser as too long without being
    // read whole.
    std::string text(kMaxCurveTextBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end early sets eof and fail but not bad, so a short file is not an error.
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
    // Cleared first, so a reason left by an earlier call isn't reported for this open.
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
    // Reached when XDG_DATA_HOME gives no usable base. The folder is appended without a separator,
    // so the base must already end in one.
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
    // The folder's presence decides, not the result of creating it: one that already existed
    // counts, and a failure gives an empty string rather than an exception.
    return std::filesystem::is_directory(dir, error) ? dir : std::string();
}

} // namespace purmok
