// The scratch file of one running editor, its own among editors that share a folder.
#pragma once

#include <string>

namespace purmok {

/// Claims a scratch file name in a folder for as long as the editor runs. The first editor in the
/// folder takes "tmp.wav"; one started while it runs takes "tmp-2.wav", the next "tmp-3.wav", and
/// so on, so that two editors never play each other's sounds. A name is taken under a lock: the
/// file itself is locked (flock) from the claim until the editor ends. "tmp.wav" stays when its
/// editor ends, as a scratch file always has; the others are removed. The scratch writer rewrites
/// the file in place, so the lock stays on it.
class ScratchFile
{
public:
    /// The name always taken first.
    static constexpr const char* kFirstName = "tmp.wav";

    /// Claims the first free name in `dir` (ending in the path separator). When the folder takes
    /// no file, the name is kFirstName, unclaimed: the first preview then reports the folder's
    /// write error.
    explicit ScratchFile(const std::string& dir);
    /// Gives the name up: removes a file other than kFirstName, then unlocks.
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    /// The claimed file name, without the folder.
    const std::string& name() const { return m_name; }

private:
    std::string m_dir;
    std::string m_name = kFirstName;
    int m_fd = -1; ///< holds the lock; −1 when nothing was claimed
};

} // namespace purmok
