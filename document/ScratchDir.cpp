// Choosing and creating the folder of the scratch file and the default document.
#include "document/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace purmok {

std::string absoluteBase(const char* value)
{
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    std::string base(value);
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base == "/" ? base : base + "/";
}

std::string chooseScratchDir(const std::string& programDir, const WritableCheck& isWritable,
                             const EnvLookup& getEnv)
{
    if (isWritable(programDir)) {
        return programDir;
    }
    if (const std::string cache = absoluteBase(getEnv("XDG_CACHE_HOME")); !cache.empty()) {
        return cache + "purmok/";
    }
    if (const std::string home = absoluteBase(getEnv("HOME")); !home.empty()) {
        return home + ".cache/purmok/";
    }
    return programDir;
}

std::string prepareScratchDir(const std::string& programDir, const WritableCheck& isWritable,
                              const EnvLookup& getEnv)
{
    const std::string dir = chooseScratchDir(programDir, isWritable, getEnv);
    if (dir == programDir) {
        return dir;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path(dir);
    // Each missing folder on the way ($HOME/.cache, then purmok) is made for its user alone, as
    // the XDG rules ask of the cache folder.
    fs::path made;
    for (const fs::path& part : path.parent_path()) {
        made /= part;
        if (!fs::exists(made, error) && fs::create_directory(made, error)) {
            fs::permissions(made, fs::perms::owner_all, error);
        }
    }
    if (!fs::is_directory(path, error)) {
        return programDir;
    }
    return dir;
}

std::string prepareScratchDir(const std::string& programDir)
{
    return prepareScratchDir(
        programDir, [](const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; },
        [](const char* name) -> const char* { return std::getenv(name); });
}

} // namespace purmok
