// purmok-cli info: what the WAV reader makes of a file.
#include "cli/Commands.h"
#include "document/WavFile.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace purmok::cli {

namespace {

int runInfo(const std::string& path)
{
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

CommandRun defineInfo(CLI::App& app)
{
    const auto path = std::make_shared<std::string>();
    app.add_option("IN.wav", *path, "The file to read")->required();
    return [path] { return runInfo(*path); };
}

} // namespace

const Command kInfoCommand{"info", "Show what the WAV reader makes of a file",
                           "What the reader makes of IN.wav, one key=value a line: rate, bits,\n"
                           "block_align, channels, samples, bytes, seconds.",
                           defineInfo};

} // namespace purmok::cli
