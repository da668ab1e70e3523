// Feeds arbitrary bytes to the WAV reader: it must return a result or refuse a sound too large
// to hold, never crash or overrun.
#include "base/Errors.h"
#include "storage/WavFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    purmok::WavReadOutcome out;
    try {
        out = purmok::readWavBytes({data, size}, purmok::pcmFormat(11025, 1));
    } catch (const purmok::SizeError&) {
        // More than a sound holds: refused before anything is allocated.
        return 0;
    }
    if (out.error == purmok::WavReadError::None) {
        const std::size_t held = out.sound.Data ? out.sound.Data->size() : 0;
        if (held != static_cast<std::size_t>(out.sound.ByteCount) || held > size) {
            __builtin_trap();
        }
    }
    return 0;
}
