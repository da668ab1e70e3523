// Feeds arbitrary bytes to the WAV reader: it must return a result, never crash or overrun.
#include "document/WavFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const purmok::WavReadOutcome out =
        purmok::readWavBytes({data, size}, purmok::pcmFormat(11025, 1));
    if (out.error == purmok::WavReadError::None) {
        const std::size_t held = out.sound.Data ? out.sound.Data->size() : 0;
        if (held != static_cast<std::size_t>(out.sound.ByteCount) || held > size) {
            __builtin_trap();
        }
    }
    return 0;
}
