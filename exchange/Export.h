// The current sound written in the formats games and players take: WAV, FLAC, Ogg Vorbis, Opus
// and, where libsndfile writes it, MP3; with a loop, a loudness target, trimmed silence and
// fades when they are asked for.
#pragma once

#include "base/Catalogue.h"
#include "exchange/ExportShaping.h"
#include "sound/WaveSlot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace purmok {

/// The formats a sound is exported in.
enum class ExportFormat {
    Wav16,     ///< WAV, 16-bit PCM
    Wav24,     ///< WAV, 24-bit PCM
    Flac,      ///< FLAC at the sound's own width (8 or 16 bits; 24 for a wider sound)
    OggVorbis, ///< Ogg Vorbis at quality kVorbisQuality unless another is chosen
    Flac16,    ///< FLAC, 16-bit, whatever the sound's width
    Flac24,    ///< FLAC, 24-bit
    OggOpus,   ///< Ogg Opus, always at kOpusRate
    Mp3,       ///< MPEG layer III, where the installed libsndfile writes it (exportable())
};

/// Each format's names: on the command line, of its files and in the window, in the order the
/// window offers them.
struct ExportFormatName
{
    ExportFormat format;
    const char* option;    ///< the command line's name, `--format`'s value
    const char* extension; ///< the file name's, without the dot
    const char* label;     ///< the export dialog's, one of the catalogue's texts
};
constexpr std::array<ExportFormatName, 8> kExportFormats{{
    {ExportFormat::Wav16, "wav16", "wav", PURMOK_TEXT("exchange", "WAV 16 ビット")},
    {ExportFormat::Wav24, "wav24", "wav", PURMOK_TEXT("exchange", "WAV 24 ビット")},
    {ExportFormat::Flac, "flac", "flac", "FLAC"},
    {ExportFormat::Flac16, "flac16", "flac", PURMOK_TEXT("exchange", "FLAC 16 ビット")},
    {ExportFormat::Flac24, "flac24", "flac", PURMOK_TEXT("exchange", "FLAC 24 ビット")},
    {ExportFormat::OggVorbis, "ogg", "ogg", "Ogg Vorbis"},
    {ExportFormat::OggOpus, "opus", "opus", "Ogg Opus"},
    {ExportFormat::Mp3, "mp3", "mp3", "MP3"},
}};

/// Whether the installed libsndfile writes `format` (MP3 needs a libsndfile built with LAME).
bool exportable(ExportFormat format);

/// Whether `format` is compressed with a quality to choose (Vorbis, Opus).
bool hasQuality(ExportFormat format);

/// Whether a file of `format` carries a loop: WAV in its smpl chunk, FLAC, Vorbis and Opus in
/// LOOPSTART and LOOPLENGTH comments. MP3 has no place for one (and its encoder's delay would
/// move it).
bool carriesLoop(ExportFormat format);

/// The names of `format` in kExportFormats.
const ExportFormatName& exportFormatName(ExportFormat format);

/// Vorbis's variable bit rate quality, 0..1 (libsndfile's scale, 1 the best), and Opus's unless
/// another is chosen.
constexpr double kVorbisQuality = 0.6;

/// The only rate of an Opus file, which libsndfile takes at 8, 12, 16, 24 or 48 kHz.
constexpr std::uint32_t kOpusRate = 48000;

/// The rates the window offers besides the sound's own.
constexpr std::array<std::uint32_t, 2> kExportRates{44100, 48000};

/// A loop the file carries.
struct LoopChoice
{
    /// Samples of the sound, 0-based, first and last included; none for the whole file.
    std::optional<SampleSpan> span;
};

/// The defaults the window and the command line start from.
constexpr double kDefaultLoudnessTarget = -16.0; ///< LUFS, integrated
constexpr double kDefaultTruePeakCeiling = -1.0; ///< dBTP

/// What the sound is written as. Every option beyond the format and the rate is off unless set,
/// and with all of them off the file is the sound as it is.
struct ExportChoice
{
    ExportFormat format = ExportFormat::Wav16;
    std::uint32_t rate = 44100; ///< frames per second of the file
    /// Only these samples of the sound (0-based, both ends included) instead of all of it.
    std::optional<SampleSpan> stretch{};
    /// The loop, for the formats that carry one (carriesLoop).
    std::optional<LoopChoice> loop{};
    double crossfadeMs = 0; ///< the loop's seam made smooth over this long (crossfadeLoop)
    /// Integrated loudness to bring the sound to (normalizeLoudness), LUFS.
    std::optional<double> loudnessTarget{};
    double truePeakCeiling = kDefaultTruePeakCeiling; ///< dBTP, with loudnessTarget only
    /// Leading and trailing samples below this many dBFS are left out (loudSpan).
    std::optional<double> trimThreshold{};
    double fadeInMs = 0;
    double fadeOutMs = 0;
    /// Vorbis's or Opus's quality, 0..1 (libsndfile's scale, 1 the best); none: kVorbisQuality.
    std::optional<double> quality{};
};

/// What an export wrote beyond the samples.
struct ExportReport
{
    std::int64_t frames = 0;                 ///< samples in the file
    std::optional<SampleSpan> loop;          ///< the loop written, samples of the file
    std::optional<LoudnessReached> loudness; ///< with a loudness target
};

/// The rate a file of `choice` has: kOpusRate for Opus, else choice.rate.
std::uint32_t fileRate(const ExportChoice& choice);

/// Why `choice` can't be written for `sound`, or empty when it can: a stretch or a loop outside
/// the sound, a loop outside the stretch, an option out of its range. Checked by exportSound in
/// every build; the command line and the window check their inputs before.
std::string choiceProblem(const WaveSlot& sound, const ExportChoice& choice);

/// The most samples an exported file may have: about six minutes at 48 kHz. A WAV file can
/// declare a rate far below its byte rate, and so hold a long sound at a low rate.
constexpr std::int64_t kMaxExportFrames = std::int64_t{1} << 24;

/// Whether export reads `sound`'s samples: PCM of 1 to 4 bytes a sample (8-bit unsigned, 16-,
/// 24- or 32-bit signed) at a rate of kMinFileRate..kMaxFileRate. A sound the WAV reader took
/// from a file may have any other width or rate.
bool canExport(const WaveSlot& sound);

/// The most heap memory exportSound takes to write `sound` as `choice`, in bytes, the sound
/// itself not counted: a few blocks and the file's gathered writes when the export streams,
/// else the sound at the file's rate whole, as doubles and as the file's integers; and the
/// resampler's own. For a run that prepares its heap for its buffers.
std::uint64_t exportHeapBytes(const WaveSlot& sound, const ExportChoice& choice);

/// Writes `sound` (canExport) to the file at `path` as `choice` says, resampled by libsoxr when
/// the rate differs from the sound's. At the sound's own rate and at least its width, with no
/// option that changes samples, the file holds exactly its samples. The steps, in their order:
/// the stretch; the rate; the trim; the loop (its samples mapped to the file's rate by
/// mapToRate, and moved with the trim, within the samples kept) and its crossfade; the fades; the
/// loudness. Creates or empties the file; throws IoError naming `path` with libsndfile's or the
/// system's reason when it can't be written (an Opus or MP3 file of no samples, which
/// libsndfile can't write, before the file is touched), SizeError, before the file is touched, for
/// a file of more than kMaxExportFrames samples, and std::invalid_argument for a choiceProblem.
ExportReport exportSound(const WaveSlot& sound, const ExportChoice& choice,
                         const std::string& path);

} // namespace purmok
