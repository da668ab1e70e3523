// The current sound written in the formats games and players take: WAV, FLAC, Ogg Vorbis.
#pragma once

#include "base/Catalogue.h"
#include "sound/WaveSlot.h"

#include <array>
#include <cstdint>
#include <string>

namespace purmok {

/// The formats a sound is exported in.
enum class ExportFormat {
    Wav16,     ///< WAV, 16-bit PCM
    Wav24,     ///< WAV, 24-bit PCM
    Flac,      ///< FLAC at the sound's own width (8 or 16 bits; 24 for a wider sound)
    OggVorbis, ///< Ogg Vorbis at quality kVorbisQuality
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
constexpr std::array<ExportFormatName, 4> kExportFormats{{
    {ExportFormat::Wav16, "wav16", "wav", PURMOK_TEXT("exchange", "WAV 16 ビット")},
    {ExportFormat::Wav24, "wav24", "wav", PURMOK_TEXT("exchange", "WAV 24 ビット")},
    {ExportFormat::Flac, "flac", "flac", "FLAC"},
    {ExportFormat::OggVorbis, "ogg", "ogg", "Ogg Vorbis"},
}};

/// The names of `format` in kExportFormats.
const ExportFormatName& exportFormatName(ExportFormat format);

/// Vorbis's variable bit rate quality, 0..1 (libsndfile's scale, 1 the best).
constexpr double kVorbisQuality = 0.6;

/// The rates the window offers besides the sound's own.
constexpr std::array<std::uint32_t, 2> kExportRates{44100, 48000};

/// What the sound is written as.
struct ExportChoice
{
    ExportFormat format = ExportFormat::Wav16;
    std::uint32_t rate = 44100; ///< frames per second of the file
};

/// The most samples an exported file may have: about six minutes at 48 kHz. A WAV file can
/// declare a rate far below its byte rate, and so hold a long sound at a low rate.
constexpr std::int64_t kMaxExportFrames = std::int64_t{1} << 24;

/// Whether export reads `sound`'s samples: PCM of 1 to 4 bytes a sample (8-bit unsigned, 16-,
/// 24- or 32-bit signed) at a rate of kMinFileRate..kMaxFileRate. A sound the WAV reader took
/// from a file may have any other width or rate.
bool canExport(const WaveSlot& sound);

/// Writes `sound` (canExport) to the file at `path` as `choice` says, resampled by libsoxr when
/// the rate differs from the sound's. At the sound's own rate and at least its width, the file
/// holds exactly its samples. Creates or empties the file; throws IoError naming `path` with
/// libsndfile's or the system's reason when it can't be written, and SizeError, before the file
/// is touched, for a file of more than kMaxExportFrames samples.
void exportSound(const WaveSlot& sound, const ExportChoice& choice, const std::string& path);

} // namespace purmok
