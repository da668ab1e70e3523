// The process's standard streams and the signals of failed writes: what purmok-cli makes sure of
// before it opens anything, and how it reads standard input and checks an input's kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

/// Why `path` can't be an input, checked without waiting (a pipe with no writer would otherwise
/// hang the open): a line naming it and what it is, when it is there but not a regular file.
/// None for a regular file, and for a path that can't be opened (the reader says why).
std::optional<std::string> notAnInputFile(const std::string& path);

} // namespace purmok::cli
