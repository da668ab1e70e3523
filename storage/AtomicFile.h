// The one writer of files the user keeps: a file is replaced whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace purmok {

/// Writes a file the user keeps (a saved document, an exported sound, a command-line output) so
/// that a failure or a kill at any moment leaves either the old file or the new one:
///
/// - The bytes go to a temporary file in the folder of the file the target names (a symbolic
///   link is followed to that file, and stays a link), which commit() renames over it, or, for a
///   target that did not exist, links to its name (one change of the folder, and no name of the
///   temporary's that anyone could see).
/// - The temporary is unnamed (O_TMPFILE) while it is written; it gets its one recognisable name
///   per target, ".NAME.purmok-save", only between linking and renaming, under a lock (flock on
///   the temporary itself). A temporary left at that name by a killed writer is removed by the
///   next write to the same target. Where the file system has no unnamed files (vfat, NFS) the
///   temporary has that name from the start, also under the lock.
/// - A replaced regular file keeps its permission bits, and its owner and group where the user
///   may set them; a new file gets 0666 less the umask.
/// - A target that exists and that the user may not write (its permission bits for the user who
///   runs the program; root may write everything) is refused before anything is written, and so
///   is a folder in place of the target.
/// - A target that is neither a regular file nor a folder (a device, a pipe) and standard output
///   take the bytes as a stream at commit(): the temporary then lives in the temporary folder,
///   so a failed build writes nothing into the stream.
///
/// The disk, with Flush::BeforeReplacing: the temporary is flushed with fsync before it replaces
/// an existing file, so a power cut never leaves a replaced file empty or torn; a new file is not
/// flushed (a power cut can lose it, which loses nothing that was there before), and the folder
/// is never flushed (a power cut right after a commit may bring back the old file, whole). With
/// Flush::Never nothing is flushed, as cp and sox write: a kill still leaves the old file or the
/// new one, but a power cut before the kernel has written the new file back may leave a replaced
/// file empty or with part of its bytes on a file system that does not write a renamed file's
/// data before the rename (ext4 does, by default).
///
/// Every failure throws IoError naming the target as the user gave it; the target is then as it
/// was (a stream may have taken part of the bytes). Not copyable; one thread at a time.
class AtomicFile
{
public:
    /// How the temporary file is made.
    enum class Temporary {
        Unnamed, ///< O_TMPFILE where the file system has it, else Named
        Named,   ///< named from the start, as on file systems without unnamed files
    };
    /// Whether the bytes reach the disk before they replace a file.
    enum class Flush {
        BeforeReplacing, ///< fsync before the rename over an existing file (the window's files)
        Never, ///< left to the kernel's writeback (the command line, which flushes once at its
               ///< end when asked)
    };
    /// The tag of the standard-output writer.
    struct StandardOutput
    {
    };
    /// How messages name standard output.
    static constexpr const char* kStandardOutputName = "(standard output)";

    /// Prepares the temporary for `target`. Throws IoError when the target is refused or its
    /// folder can't take a file.
    explicit AtomicFile(std::string target, Temporary kind = Temporary::Unnamed,
                        Flush flush = Flush::BeforeReplacing);
    /// Prepares a temporary whose bytes commit() copies to standard output.
    explicit AtomicFile(StandardOutput);
    /// Removes a temporary that was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// A path the temporary can be opened at, for writers that take a path (the WAV writer, a
    /// library's own file opening). Open it without O_EXCL; it stays valid until commit().
    const std::string& writePath() const { return m_writePath; }

    /// Runs `fill`, which writes the file at writePath(); an IoError it throws naming
    /// writePath() is thrown again naming the target.
    void write(const std::function<void()>& fill);

    /// Appends `bytes` to the temporary. Throws IoError.
    void writeBytes(std::span<const std::uint8_t> bytes);

    /// Makes the temporary the target. Throws IoError; the target is then unchanged. Call once.
    void commit();

    /// The recognisable name of the temporary of the regular file `file` (links already
    /// followed): ".NAME.purmok-save" in its folder, a hash in place of a name too long for it.
    static std::string temporaryNameFor(const std::string& file);

private:
    [[noreturn]] void fail(int err) const;
    void openUnnamed(const std::string& folder);
    void openNamed();
    void commitStream();
    /// Links the unnamed temporary to the new target's name; false when a file stands there now.
    bool linkNew();
    void closeCommitted();

    std::string m_target;     ///< as the user gave it, for messages
    std::string m_file;       ///< the file it names, links followed; empty for a stream
    std::string m_temporary;  ///< the recognisable name beside m_file
    std::string m_streamPath; ///< a device or pipe to copy into at commit; empty for stdout
    std::string m_writePath;
    int m_fd = -1;
    bool m_toStream = false;
    bool m_named = false;     ///< the temporary is at m_temporary (or a stream's own name)
    bool m_committed = false; ///< nothing left to remove
    bool m_replacing = false; ///< the target is an existing regular file
    Flush m_flush = Flush::BeforeReplacing;
    std::uint32_t m_mode = 0; ///< the replaced file's permission bits
    std::uint32_t m_owner = 0;
    std::uint32_t m_group = 0;
};

} // namespace purmok
