// Feeds arbitrary bytes to the WAV reader: it must return a result or refuse a sound too large
// to hold, never crash or overrun; read as a stream (standard input's way) the same bytes must
// give the same outcome as from memory.
#include "base/Errors.h"
#include "storage/WavFile.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// The outcome of reading `data` through a descriptor as a stream; false when it threw SizeError.
bool readAsStream(const std::uint8_t* data, std::size_t size, purmok::WavReadOutcome& out)
{
    const int fd = ::memfd_create("wav-reader-fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        __builtin_trap();
    }
    bool read = true;
    try {
        out = purmok::readWavStream(fd, "stream", purmok::pcmFormat(11025, 1));
    } catch (const purmok::SizeError&) {
        read = false;
    }
    ::close(fd);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    purmok::WavReadOutcome out;
    bool read = true;
    try {
        out = purmok::readWavBytes({data, size}, purmok::pcmFormat(11025, 1));
    } catch (const purmok::SizeError&) {
        // More than a sound holds: refused before anything is allocated.
        read = false;
    }
    purmok::WavReadOutcome stream;
    // Inputs stay below what the stream reads ahead, so that it knows all that memory knows.
    if (readAsStream(data, size, stream) != read) {
        __builtin_trap();
    }
    if (!read) {
        return 0;
    }
    if (stream.refusal != out.refusal || stream.formatAccepted != out.formatAccepted ||
        !(stream.sound.Format == out.sound.Format) || stream.sound.Data != out.sound.Data ||
        stream.sound.ByteCount != out.sound.ByteCount ||
        stream.cut.has_value() != out.cut.has_value() ||
        (out.cut && (stream.cut->fileBytes != out.cut->fileBytes ||
                     stream.cut->fileSeconds != out.cut->fileSeconds))) {
        __builtin_trap();
    }
    if (out.ok()) {
        const std::size_t held = out.sound.Data ? out.sound.Data->size() : 0;
        if (held != static_cast<std::size_t>(out.sound.ByteCount) || held > size) {
            __builtin_trap();
        }
    }
    return 0;
}
