// The process's standard streams and the signals of failed writes: what purmok-cli makes sure of
// before it opens anything, and how it reads standard input and checks an input's kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace purmok::cli {

/// How messages name standard input.
inline constexpr const char* kStandardInputName = "(standard input)";

/// Makes sure descriptors 0, 1 and 2 are open: a file opened later would otherwise take the
/// number of a closed stream and receive what is written to that stream. A closed standard input
/// or output is opened on /dev/null the wrong way round, so that reading or writing it fails
/// (EBADF) and is reported instead of reading nothing or writing nowhere; a closed standard error
/// takes /dev/null for writing. Call first thing.
void openStandardDescriptors();

/// Ignores SIGPIPE and SIGXFSZ: a write into a closed pipe or past the file size limit then
/// fails (EPIPE, EFBIG) and is reported as an unwritten output, and a batch goes on, instead of
/// the process ending without a word.
void ignoreWriteSignals();

/// Standard input read whole, or its first `limit` bytes when it holds more (`more` then set).
struct StandardInput
{
    std::vector<std::uint8_t> bytes;
    bool more = false; ///< bytes holds only the first `limit` bytes
};

/// Reads standard input to its end, but no further than `limit` bytes and one more: endless
/// input ends the read there, in bounded memory. Throws IoError naming it when it can't be read.
StandardInput readStandardInput(std::size_t limit);

/// While it lives, what the libraries write to standard error on their own is dropped, and
/// std::cerr alone reaches it: a decoder's lines (libmpg123 prints its own "[src/libmpg123/...]
/// error: ..." for a damaged frame) would break a batch's one line a file and name no file.
/// Does nothing when the descriptors can't be had. Make one before the libraries run.
class QuietLibraries
{
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    /// Writes straight to a descriptor, unbuffered, as std::cerr writes.
    class DescriptorBuffer : public std::streambuf
    {
    public:
        explicit DescriptorBuffer(int fd) : m_fd(fd) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        int m_fd;
    };

    int m_stderr = -1; ///< the real standard error, moved off descriptor 2
    DescriptorBuffer m_buffer{-1};
    std::streambuf* m_cerrBefore = nullptr;
};

/// Why `path` can't be an input, checked without waiting (a pipe with no writer would otherwise
/// hang the open): a line naming it and what it is, when it is there but not a regular file.
/// None for a regular file, and for a path that can't be opened (the reader says why).
std::optional<std::string> notAnInputFile(const std::string& path);

} // namespace purmok::cli
