// The options and help of purmok-cli import and export. purmok-cli declares them for its command
// list and its help and hands the two commands to its dynamically linked twin
// purmok-cli-exchange, which declares them alike and runs them: only the twin loads libsndfile
// and libsoxr, so the other commands start as fast as before.
#pragma once

#include "cli/Batch.h"
#include "exchange/ExportShaping.h"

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
    std::optional<double> start;       ///< --start, seconds of the file
    std::optional<double> length;      ///< --length, seconds of the file, at most 10
    std::string channel = "mean";      ///< --channel, mean|left|right|loudest
    BatchOptions batch;
    std::vector<std::string> files;
};

/// What `export` was asked. Each option left out changes nothing.
struct ExportOptions
{
    std::string format;                ///< --format, one of exportFormatOptions()
    std::optional<std::uint32_t> rate; ///< --rate; the sound's own without it
    std::optional<std::string> select; ///< --select START:END, 1-based samples of the sound
    std::optional<std::string> loop;   ///< --loop whole|START:END, 1-based samples of the sound
    std::optional<double> crossfade;   ///< --crossfade MS, with --loop
    std::optional<double> normalize;   ///< --normalize LUFS
    std::optional<double> truePeak;    ///< --true-peak DB, with --normalize
    std::optional<double> trim;        ///< --trim DB (dBFS)
    std::optional<double> fadeIn;      ///< --fade-in MS
    std::optional<double> fadeOut;     ///< --fade-out MS
    std::optional<double> quality;     ///< --quality Q, 0..1, for ogg and opus
    BatchOptions batch;
    std::vector<std::string> files;
};

/// The rates --rate of export takes, frames per second.
constexpr std::uint32_t kMinExportRate = 8000;
constexpr std::uint32_t kMaxExportRate = 192000;
/// The longest fade or crossfade, milliseconds: longer than any sound the editor holds.
constexpr double kMaxFadeMs = 60000;
/// The ranges of --normalize (LUFS), --true-peak (dBTP) and --trim (dBFS).
constexpr double kMinLoudnessTarget = -70;
constexpr double kMaxLoudnessTarget = 0;
constexpr double kMinTruePeakCeiling = -20;
constexpr double kMaxTruePeakCeiling = 0;
constexpr double kMinTrimThreshold = -120;
constexpr double kMaxTrimThreshold = 0;
/// The latest --start of import, seconds.
constexpr double kMaxImportStart = 1e9;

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
            "read, or one longer than 10 seconds, is refused (status 2), unless a stretch of it\n"
            "is taken: --start S (seconds from the file's start, a decimal number, rounded to\n"
            "the nearest frame; default 0) and --length L (seconds, at most 10; default up to\n"
            "the file's end). --channel takes the mean of the channels (the default), the left\n"
            "(first), the right (second) or the loudest (the most energy over the stretch); when\n"
            "the mean keeps less than a quarter of the channels' energy (channels in opposite\n"
            "phase), a warning on stderr says so.",
            define};
}
constexpr Command exportCommand(CommandRun (*define)(CLI::App&))
{
    return {
        "export", "Write a sound as WAV, FLAC, Ogg Vorbis, Opus or MP3, ready for a game",
        "IN.wav written as FORMAT: wav16 (16-bit PCM WAV), wav24 (24-bit PCM WAV), flac\n"
        "(FLAC at the sound's own width), flac16, flac24 (FLAC at that width), ogg (Ogg\n"
        "Vorbis, quality 0.6 unless --quality), opus (Ogg Opus, 48000 Hz, quality alike) or mp3\n"
        "(where libsndfile writes it); at R frames per second (8000..192000; default the\n"
        "sound's own), resampled with libsoxr at very high quality when R differs. At the\n"
        "sound's own rate WAV and FLAC hold exactly its samples. Every other option is off\n"
        "unless given; they work in this order: --select takes samples START..END alone\n"
        "(1-based, END before START allowed); the rate; --trim leaves out the leading and\n"
        "trailing samples below DB dBFS; --loop writes a loop (WAV: its smpl chunk; FLAC,\n"
        "Ogg and Opus: LOOPSTART and LOOPLENGTH comments) of the whole file or of samples\n"
        "START..END of the sound, 1-based as --select takes them, written as the 0-based\n"
        "first and last sample at the file's rate: each mapped by the rate ratio and\n"
        "rounded to the nearest sample, a half to the even one; --crossfade smooths its\n"
        "seam over MS milliseconds (a loop that starts at the first sample, or a whole-file\n"
        "loop, ends MS earlier); --fade-in and --fade-out in MS milliseconds; --normalize\n"
        "brings the integrated loudness (EBU R128) to LUFS with the true peak at most\n"
        "--true-peak DB (default -1), or a sound under 0.4 s to its true peak at that\n"
        "ceiling; the level reached is printed for each file (on stderr when OUT is -).",
        define};
}

/// The names --format takes: those of exchange/'s kExportFormats. (Whether the installed
/// libsndfile writes MP3 is asked by the command itself, in the twin that loads libsndfile.)
std::vector<std::string> exportFormatOptions();

/// `START:END` of `option`, 1-based sample numbers of a sound of `count` samples (END before
/// START allowed), as 0-based first and last samples in order. Throws UsageError naming
/// `option` for a text that is no such pair or a number outside 1..count.
SampleSpan parseSampleSpan(const std::string& text, const std::string& option, std::int32_t count);

} // namespace purmok::cli
