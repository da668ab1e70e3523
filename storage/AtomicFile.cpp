// The one writer of files the user keeps.
#include "storage/AtomicFile.h"

#include "base/Errors.h"
#include "storage/WriteAll.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace purmok {

namespace {

/// Symbolic links followed before the target counts as a loop, as the kernel counts them.
constexpr int kMostLinks = 40;
/// Tries at taking the temporary's name when other writers of the same target keep taking it.
constexpr int kMostAttempts = 16;
constexpr const char* kTemporarySuffix = ".purmok-save";

/// The folder of `path`, for the temporary: "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

/// The folder for the temporary behind a stream: $TMPDIR, else /tmp.
std::string temporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

std::string reasonOf(int err)
{
    return std::system_category().message(err);
}

/// The file `path` names: each symbolic link in its last part followed to the file it names,
/// read relative to the link's folder. Sets `exists` and, when it exists, `info`; 0 or errno.
int followLinks(std::string& path, bool& exists, struct stat& info)
{
    for (int links = 0; links <= kMostLinks; ++links) {
        if (::lstat(path.c_str(), &info) != 0) {
            exists = false;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) {
            return errno;
        }
        link.resize(static_cast<std::size_t>(n));
        path = !link.empty() && link[0] == '/' ? link : joined(folderOf(path), link);
    }
    return ELOOP;
}

/// Whether the open file `fd` is the one at `path` now.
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

void lock(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

/// Removes what stands at the temporary's name `name` unless a live writer holds it: a writer
/// holds the lock of its temporary for as long as the name is its own, so taking the lock waits
/// for a live one to finish (its rename then takes the name away) and is free at once for one
/// that a kill left behind. 0 when the name is free to take again, else errno (a folder there).
int removeLeftover(const std::string& name)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        if (errno == ENOENT) {
            return 0;
        }
        // A link, or a file this user can't open, is nobody's temporary: it goes unlocked (a
        // writer that did hold it then fails its rename and leaves its target as it was).
        return ::unlink(name.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    }
    lock(fd);
    int err = 0;
    if (isAt(fd, name) && ::unlink(name.c_str()) != 0 && errno != ENOENT) {
        err = errno;
    }
    ::close(fd);
    return err;
}

/// 64-bit FNV-1a of `text`, in hex: a short stand-in for a name that is too long, the same in
/// every run.
std::string hashName(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

} // namespace

std::string AtomicFile::temporaryNameFor(const std::string& file)
{
    const std::string base = fileNameOf(file);
    std::string name = "." + base + kTemporarySuffix;
    if (name.size() > NAME_MAX) {
        name = "." + hashName(base) + kTemporarySuffix;
    }
    return joined(folderOf(file), name);
}

AtomicFile::AtomicFile(std::string target, Temporary kind, Flush flush)
    : m_target(std::move(target)), m_file(m_target), m_flush(flush)
{
    if (m_target.empty()) {
        fail(ENOENT);
    }
    bool exists = false;
    struct stat info
    {
    };
    if (const int err = followLinks(m_file, exists, info); err != 0) {
        fail(err);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        fail(EISDIR);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe takes the bytes as they are.
        m_toStream = true;
        m_streamPath = m_file;
        m_file.clear();
        openUnnamed(temporaryFolder());
        return;
    }
    if (exists) {
        // The rename needs only the folder's permission: the file's own is checked here.
        if (::faccessat(AT_FDCWD, m_file.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(errno);
        }
        m_replacing = true;
        m_mode = info.st_mode & 07777;
        m_owner = info.st_uid;
        m_group = info.st_gid;
    }
    m_temporary = temporaryNameFor(m_file);
    if (kind == Temporary::Unnamed) {
        openUnnamed(folderOf(m_file));
    }
    if (m_fd < 0) {
        openNamed();
    }
}

AtomicFile::AtomicFile(StandardOutput) : m_target(kStandardOutputName), m_toStream(true)
{
    openUnnamed(temporaryFolder());
}

AtomicFile::~AtomicFile()
{
    // The name is ours while the lock is held: nobody else can have put another file there. A
    // stream's named temporary goes in any case.
    if (m_named && m_toStream) {
        ::unlink(m_writePath.c_str());
    } else if (m_named && !m_committed) {
        ::unlink(m_temporary.c_str());
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void AtomicFile::fail(int err) const
{
    throw IoError::writeFailed(m_target, reasonOf(err));
}

void AtomicFile::openUnnamed(const std::string& folder)
{
    // Whether /proc gives open files a path is asked once: it does not change while we run.
    static const bool openFilesHavePaths = ::access("/proc/self/fd", X_OK) == 0;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0 && openFilesHavePaths) {
        m_fd = fd;
        m_writePath = "/proc/self/fd/" + std::to_string(fd);
        return;
    }
    // EOPNOTSUPP: a file system without unnamed files; EISDIR or EINVAL: a kernel without them.
    // Without /proc the unnamed file has no path for writers that take one.
    const int err = fd >= 0 ? 0 : errno;
    if (fd >= 0) {
        ::close(fd);
    } else if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL) {
        fail(err);
    }
    if (m_toStream) {
        std::string name = joined(folder, "purmok-XXXXXX");
        const int named = ::mkostemp(name.data(), O_CLOEXEC);
        if (named < 0) {
            fail(errno);
        }
        m_fd = named;
        m_named = true;
        m_writePath = name;
    }
}

void AtomicFile::openNamed()
{
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        const int fd =
            ::open(m_temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) {
                fail(errno);
            }
            if (const int err = removeLeftover(m_temporary); err != 0) {
                fail(err);
            }
            continue;
        }
        lock(fd);
        // Another writer may have taken the new file for a leftover before the lock was held.
        if (isAt(fd, m_temporary)) {
            m_fd = fd;
            m_named = true;
            m_writePath = m_temporary;
            return;
        }
        ::close(fd);
    }
    fail(EEXIST);
}

void AtomicFile::write(const std::function<void()>& fill)
{
    try {
        fill();
    } catch (const IoError& e) {
        if (e.path() != m_writePath) {
            throw;
        }
        throw IoError::writeFailed(m_target, e.reason());
    }
}

void AtomicFile::writeBytes(std::span<const std::uint8_t> bytes)
{
    if (!writeAll(m_fd, bytes.data(), bytes.size())) {
        fail(errno);
    }
}

void AtomicFile::commitStream()
{
    const int out =
        m_streamPath.empty() ? STDOUT_FILENO : ::open(m_streamPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
        fail(errno);
    }
    std::uint8_t block[1 << 16];
    off_t offset = 0;
    int err = 0;
    for (;;) {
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
    if (out != STDOUT_FILENO && ::close(out) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        fail(err);
    }
}

void AtomicFile::commit()
{
    if (m_toStream) {
        commitStream();
        return;
    }
    if (m_replacing) {
        // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
        if (::fchown(m_fd, m_owner, m_group) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(m_fd, static_cast<uid_t>(-1), m_group);
        }
        // A file system that keeps no permissions (vfat) refuses to change them.
        if (::fchmod(m_fd, m_mode) != 0 && errno != EPERM && errno != EOPNOTSUPP) {
            fail(errno);
        }
        if (m_flush == Flush::BeforeReplacing && ::fsync(m_fd) != 0) {
            fail(errno);
        }
    }
    if (!m_named && !m_replacing && linkNew()) {
        return;
    }
    if (!m_named) {
        // The lock is taken before the name exists, so no other writer can take the name's file
        // for a leftover while it is ours.
        lock(m_fd);
        for (int attempt = 0; !m_named; ++attempt) {
            if (::linkat(AT_FDCWD, m_writePath.c_str(), AT_FDCWD, m_temporary.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                m_named = true;
            } else if (errno != EEXIST || attempt == kMostAttempts) {
                fail(errno);
            } else if (const int err = removeLeftover(m_temporary); err != 0) {
                fail(err);
            }
        }
    }
    if (::rename(m_temporary.c_str(), m_file.c_str()) != 0) {
        fail(errno); // the destructor removes the temporary
    }
    closeCommitted();
}

bool AtomicFile::linkNew()
{
    // A link fails rather than replace anything, so the new name is taken whole or not at all,
    // and no temporary name is needed: one change of the folder instead of two.
    if (::linkat(AT_FDCWD, m_writePath.c_str(), AT_FDCWD, m_file.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        // A file that came into being since the target was checked is replaced as any other.
        if (errno == EEXIST) {
            return false;
        }
        fail(errno);
    }
    closeCommitted();
    return true;
}

void AtomicFile::closeCommitted()
{
    m_committed = true;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace purmok
