// Choosing and creating the folder of the scratch file and the default document.
#include "storage/ScratchDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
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

namespace {

/// The name of the user who runs the program, or its number when it has none.
std::string userName()
{
    const uid_t uid = ::geteuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name != nullptr && found->pw_name[0] != '\0' &&
        std::string(found->pw_name).find('/') == std::string::npos) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

/// Makes the cache folder `dir` and each missing folder on the way ($HOME/.cache, then purmok)
/// for its user alone, as the XDG rules ask of the cache folder. True when `dir` is a folder.
bool makeCacheDir(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path(dir);
    fs::path made;
    for (const fs::path& part : path.parent_path()) {
        made /= part;
        if (!fs::exists(made, error) && fs::create_directory(made, error)) {
            fs::permissions(made, fs::perms::owner_all, error);
        }
    }
    return fs::is_directory(path, error);
}

/// Makes the private folder `dir` in a folder every user shares. One that is there already is
/// taken only when it is a folder (not a link) of this user that no one else may enter: another
/// user could otherwise read the sounds or put a link where the scratch file goes.
bool makePrivateDir(const std::string& dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info
    {
    };
    return ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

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

std::string privateTempDir(const EnvLookup& getEnv)
{
    std::string base = absoluteBase(getEnv("TMPDIR"));
    if (base.empty()) {
        base = "/tmp/";
    }
    return base + "purmok-" + userName() + "/";
}

std::string prepareScratchDir(const std::string& programDir, const WritableCheck& isWritable,
                              const EnvLookup& getEnv)
{
    if (isWritable(programDir)) {
        return programDir;
    }
    const std::string cache = chooseScratchDir(
        programDir, [](const std::string&) { return false; }, getEnv);
    if (cache != programDir && makeCacheDir(cache) && isWritable(cache)) {
        return cache;
    }
    if (const std::string temp = privateTempDir(getEnv); makePrivateDir(temp) && isWritable(temp)) {
        return temp;
    }
    return programDir;
}

std::string prepareScratchDir(const std::string& programDir)
{
    return prepareScratchDir(
        programDir, [](const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; },
        [](const char* name) -> const char* { return std::getenv(name); });
}

} // namespace purmok
