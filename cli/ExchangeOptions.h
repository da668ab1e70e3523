// The options and help of purmok-cli import and export. purmok-cli declares them for its command
// list and its help and hands the two commands to its dynamically linked twin
// purmok-cli-exchange, which declares them alike and runs them: only the twin loads libsndfile
// and libsoxr, so the other commands start as fast as before.
#pragma once

#include "cli/Batch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace purmok::cli {

/// What `import` was asked.
struct ImportOptions
{
    std::optional<std::uint32_t> rate; ///< --rate; the file's own choice without it
    std::optional<int> bits;           ///< --bits; the file's own choice without it
    BatchOptions batch;
    std::vector<std::string> files;
};

/// What `export` was asked.
struct ExportOptions
{
    std::string format;                ///< --format, one of exportFormatOptions()
    std::optional<std::uint32_t> rate; ///< --rate; the sound's own without it
    BatchOptions batch;
    std::vector<std::string> files;
};

/// The rates --rate of export takes, frames per second.
constexpr std::uint32_t kMinExportRate = 8000;
constexpr std::uint32_t kMaxExportRate = 192000;

/// Declares the options of `import` on `app`; they are stored in the result when parsed.
std::shared_ptr<ImportOptions> declareImportOptions(CLI::App& app);
/// Declares the options of `export` on `app`.
std::shared_ptr<ExportOptions> declareExportOptions(CLI::App& app);

/// The command entries of `import` and `export`, with the `define` of the program that has them.
constexpr Command importCommand(CommandRun (*define)(CLI::App&))
{
    return {"import", "Bring a sound file of any common format in as the editor holds sounds",
            "IN, a sound file of any format libsndfile reads (WAV of every PCM and float form,\n"
            "FLAC, Ogg Vorbis, Opus, MP3, AIFF...), made a sound as the editor holds it: one\n"
            "channel, the mean of IN's; RATE (default: the highest of 11025, 22050 and 44100 at\n"
            "or below IN's rate, 11025 below them all), resampled with libsoxr at very high\n"
            "quality; BITS (default: 8 for an 8-bit file, else 16), rounded with triangular\n"
            "dither when IN's samples have more bits, the same bytes on every run. OUT is a\n"
            "mono PCM WAV file, the same as the window's import saved. A file libsndfile can't\n"
            "read, or one longer than 10 seconds, is refused (status 2).",
            define};
}
constexpr Command exportCommand(CommandRun (*define)(CLI::App&))
{
    return {"export", "Write a sound as WAV, FLAC or Ogg Vorbis, at its rate or another",
            "IN.wav written as FORMAT: wav16 (16-bit PCM WAV), wav24 (24-bit PCM WAV), flac\n"
            "(FLAC at the sound's own width) or ogg (Ogg Vorbis, quality 0.6); at R frames per\n"
            "second (8000..192000; default the sound's own), resampled with libsoxr at very\n"
            "high quality when R differs. At the sound's own rate WAV and FLAC hold exactly its\n"
            "samples.",
            define};
}

/// The names --format takes: those of exchange/'s kExportFormats.
std::vector<std::string> exportFormatOptions();

} // namespace purmok::cli
