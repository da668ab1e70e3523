// Claiming a scratch file name of one running editor.
#include "storage/ScratchFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

namespace {

/// Names tried before giving up: more editors than anyone runs at once.
constexpr int kMostEditors = 64;

std::string nameOf(int editor)
{
    return editor == 1 ? ScratchFile::kFirstName : "tmp-" + std::to_string(editor) + ".wav";
}

/// Whether the open file `fd` is the one at `path` now: an editor that ends removes its name,
/// so a lock taken on the file it leaves behind is no claim.
bool isAt(int fd, const std::string& path)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

ScratchFile::ScratchFile(const std::string& dir) : m_dir(dir)
{
    for (int editor = 1; editor <= kMostEditors; ++editor) {
        const std::string path = m_dir + nameOf(editor);
        // Another attempt at the same name when its editor ended between the open and the lock.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && (errno == EACCES || errno == ELOOP)) {
                break; // another user's file, or a link: not a scratch file of ours
            }
            if (fd < 0) {
                return; // the folder takes no file: the first preview says why
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd); // another editor's
                break;
            }
            if (isAt(fd, path)) {
                m_fd = fd;
                m_name = nameOf(editor);
                return;
            }
            ::close(fd);
        }
    }
}

ScratchFile::~ScratchFile()
{
    if (m_fd < 0) {
        return;
    }
    if (m_name != kFirstName) {
        ::unlink((m_dir + m_name).c_str());
    }
    ::close(m_fd);
}

} // namespace purmok
