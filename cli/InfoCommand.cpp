// purmok-cli info: what the WAV reader makes of a file.
#include "cli/Commands.h"
#include "document/WavFile.h"

#include <cstdio>
#include <iostream>

namespace purmok::cli {

namespace {

int runInfo(std::vector<std::string> argList)
{
    const std::string path = Args(std::move(argList)).positionals(1, "IN.wav")[0];
    const WavReadOutcome read = readWavFile(path, WAVEFORMATEX{});
    if (read.error != WavReadError::None) {
        std::cerr << withLineBreaks(wavReadMessage(read.error, path)) << '\n';
        return kExitRefused;
    }
    const WaveSlot& s = read.sound;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.9g", static_cast<double>(s.Seconds));
    std::cout << "rate=" << s.Format.nSamplesPerSec << '\n'
              << "bits=" << s.Format.wBitsPerSample << '\n'
              << "block_align=" << s.Format.nBlockAlign << '\n'
              << "channels=" << s.Format.nChannels << '\n'
              << "samples=" << s.SampleCount << '\n'
              << "bytes=" << s.ByteCount << '\n'
              << "seconds=" << seconds << '\n';
    return kExitOk;
}

} // namespace

const Command kInfoCommand{"info",
                           "  purmok-cli info IN.wav\n"
                           "      What the reader makes of IN.wav, one key=value a line: rate,\n"
                           "      bits, block_align, channels, samples, bytes, seconds.",
                           runInfo};

} // namespace purmok::cli
