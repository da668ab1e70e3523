// Where the scratch file and the new document's default name live: beside the program when its
// folder can be written, else in the user's cache folder, else in a private folder under the
// system's temporary folder.
#pragma once

#include <functional>
#include <string>

namespace purmok {

/// Whether the folder `dir` can be written by this process.
using WritableCheck = std::function<bool(const std::string& dir)>;
/// The value of the environment variable `name`, or nullptr when it is not set (as getenv).
using EnvLookup = std::function<const char*(const char* name)>;

/// An environment variable's value as a folder to append to, ending in "/"; "" when it is unset,
/// empty or relative: a relative path would depend on the folder the program was started from.
std::string absoluteBase(const char* value);

/// The folder for the scratch file and the default document, ending in "/": `programDir` (the
/// executable's folder, ending in "/") when `isWritable` says so; else "$XDG_CACHE_HOME/purmok/"
/// when that variable holds an absolute path; else "$HOME/.cache/purmok/"; else `programDir`
/// (no cache folder is known). Creates nothing.
std::string chooseScratchDir(const std::string& programDir, const WritableCheck& isWritable,
                             const EnvLookup& getEnv);

/// The private folder under the system's temporary folder: "$TMPDIR/purmok-USER/" when TMPDIR
/// holds an absolute path, else "/tmp/purmok-USER/", USER the name of the user who runs the
/// program (its number when it has none). Creates nothing.
std::string privateTempDir(const EnvLookup& getEnv);

/// The first of these that can be made and written: the folder chooseScratchDir gives (a cache
/// folder is created with its missing parents, mode 0700, as for any per-user cache folder), then
/// privateTempDir (created mode 0700; one that exists must be a folder of this user that no one
/// else may enter, not a link). When none is, returns `programDir`, so the first preview reports
/// the write error with a path the user can act on.
std::string prepareScratchDir(const std::string& programDir, const WritableCheck& isWritable,
                              const EnvLookup& getEnv);

/// prepareScratchDir with this process's own write permission and environment.
std::string prepareScratchDir(const std::string& programDir);

} // namespace purmok
