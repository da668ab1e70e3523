// purmok-cli info: what the WAV reader makes of a file.
#include "base/Errors.h"
#include "base/MessageText.h"
#include "cli/Commands.h"
#include "cli/Streams.h"
#include "storage/WavFile.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace purmok::cli {

namespace {

/// What the reader makes of `path` ("-" for standard input). Throws SizeError and, for standard
/// input, IoError.
WavReadOutcome readInput(const std::string& path)
{
    // Both readers get an empty WAVEFORMATEX, so nothing carries over from an earlier sound.
    if (path == kStdStream) {
        return readWavStream(STDIN_FILENO, kStandardInputName, WAVEFORMATEX{});
    }
    return readWavFile(path, WAVEFORMATEX{});
}

// Results go to standard output, and refusals and warnings to standard error, so the key=value
// lines can be piped on their own.
int runInfo(const std::string& path, Language language)
{
    const std::string name = path == kStdStream ? kStandardInputName : path;
    // Standard input has no path to look at, so this check is for named files only.
    if (path != kStdStream) {
        if (const std::optional<std::string> refusal = notAnInputFile(path)) {
            std::cerr << *refusal << '\n';
            return kExitRefused;
        }
    }
    // Declared outside the try block because the outcome is used after it.
    WavReadOutcome read;
    try {
        read = readInput(path);
    } catch (const std::exception& e) {
        // Standard input unreadable, or a sound too large to hold: the input is refused.
        const std::string text = messageIn(e, language);
        // Some messages already begin with the file's name. rfind(name, 0) looks at position 0
        // only, so "a.wav: ..." is printed as it is, while a text without the name gets it put in
        // front.
        std::cerr << withNewlines(text.rfind(name, 0) == 0 ? text : aboutFile(name, text)) << '\n';
        return kExitRefused;
    }
    // A refusal comes back as a value, not as an exception, so it needs its own test before
    // `sound` is used.
    if (read.refusal) {
        std::cerr << withNewlines(refusalMessage(*read.refusal, name, language)) << '\n';
        return kExitRefused;
    }
    // A cut sound is still described: the warning does not change the exit code.
    if (read.cut) {
        std::cerr << cutWarning(name, *read.cut);
    }
    const WaveSlot& s = read.sound;
    char seconds[32];
    // Nine significant digits: a third of a second prints as 0.333333333.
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
    // Shared with the returned lambda, because the parser stores the path after defineInfo() has
    // returned.
    const auto path = std::make_shared<std::string>();
    app.add_option("IN.wav", *path, "The file to read, or - for standard input")->required();
    return [path](Language language) { return runInfo(*path, language); };
}

} // namespace

const Command kInfoCommand{"info", "Show what the WAV reader makes of a file",
                           "What the reader makes of IN.wav, one key=value a line: rate, bits,\n"
                           "block_align, channels, samples, bytes, seconds.",
                           defineInfo};

} // namespace purmok::cli
