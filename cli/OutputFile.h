// An output file written whole or not at all: the bytes go to an unnamed file in the target's
// folder, which replaces the target only once it is complete.
#pragma once

#include <functional>
#include <string>

namespace purmok::cli {

/// The name that stands for standard input as IN and standard output as OUT.
inline constexpr const char* kStdStream = "-";

/// One output of a command. The bytes are written to an unnamed file (O_TMPFILE) in the
/// target's folder; commit() gives it a name and renames it over the target, so a failed or
/// killed run leaves the old target as it was and no temporary file behind. For "-" (standard
/// output) or a target that exists and is not a regular file (a device, a pipe), the unnamed
/// file lives in the temporary folder and commit() copies it into the stream. A replaced file
/// keeps its permission bits; a new one gets 0666 less the umask.
class OutputFile
{
public:
    /// Throws IoError naming `target` when its folder can't take a file.
    explicit OutputFile(std::string target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// A path the unnamed file can be opened at, for writers that take a path.
    const std::string& writePath() const { return m_writePath; }

    /// Runs `write`, which fills writePath(); an IoError it throws is thrown again naming the
    /// target instead of writePath().
    void write(const std::function<void()>& write);

    /// Writes `bytes` to the unnamed file. Throws IoError naming the target.
    void writeBytes(const std::string& bytes);

    /// Makes the written file the target. Throws IoError naming the target; the target is then
    /// unchanged (a stream may have taken part of the bytes).
    void commit();

private:
    [[noreturn]] void fail(int err) const;

    std::string m_target;
    std::string m_writePath;
    int m_fd = -1;
    int m_keptMode = -1; ///< the permissions of the regular file replaced; −1 for none
    bool m_toStream = false;
};

} // namespace purmok::cli
