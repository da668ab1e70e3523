// A sound file of any format libsndfile reads, brought in as a sound the editor holds: one
// channel of 8- or 16-bit PCM at 11025, 22050 or 44100 Hz.
#pragma once

#include "base/Language.h"
#include "document/Candidates.h"
#include "exchange/SoundFile.h"
#include "sound/WaveSlot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace purmok {

/// What a file becomes.
struct ImportChoice
{
    std::uint32_t rate = 44100; ///< one of kEditorRates
    std::uint16_t bits = 16;    ///< 8 or 16
    /// The stretch of the file taken: frames of the file from `startFrame`, at most `frames`
    /// of them (at most maxImportFrames of the file's rate). Without `frames` the file is taken
    /// from the start to its end, and refused when that is longer than a sound may be.
    std::int64_t startFrame = 0;
    std::optional<std::int64_t> frames = std::nullopt;
    ChannelChoice channels = ChannelChoice::Mean;
};

/// The mean of a file's channels keeps less than this fraction of their energy: they are in
/// opposite phase, more or less, and the mean is mostly silence (an antiphase stereo file).
constexpr double kMeanLosesEnergyBelow = 0.25;

/// The choice offered first for a file: the highest of kEditorRates at or below the file's rate
/// (11025 for a file below them all), and 8 bits for an 8-bit file, 16 for any other.
ImportChoice defaultImportChoice(const SoundFileInfo& info);

/// Whether `bits` keeps fewer bits than the file's samples have: then rounding loses precision
/// and the import dithers. A float or compressed file has more than 16.
bool reducesBits(const SoundFileInfo& info, std::uint16_t bits);

/// The most frames of a file at `rate` that a sound may hold: ten seconds, as the WAV reader.
std::int64_t maxImportFrames(std::uint32_t rate);

/// The most bytes an import takes from a stream (standard input), which is read whole before it
/// is decoded: ten seconds of 8 channels at 192 kHz in 32 bits fit. A file has no such limit.
constexpr std::size_t kMaxStreamImportBytes = std::size_t{64} << 20;

/// What an import made of a file.
struct ImportOutcome
{
    /// Unreadable (libsndfile can't read the file; its reason in `detail`) or TooLong (longer
    /// than a sound may be: the length in `seconds`, the limit in `limit`); none when imported.
    std::optional<Refusal> refusal;
    SoundFileInfo info;   ///< what the file is, when it could be opened
    WaveSlot sound;       ///< the imported sound, without a refusal
    ChannelEnergy energy; ///< how much of the channels' energy the mean kept, or the channel taken

    bool ok() const { return !refusal; }
    /// Whether the mean of two or more channels lost most of their energy (kMeanLosesEnergyBelow).
    bool meanLosesEnergy() const { return energy.meanKept < kMeanLosesEnergyBelow; }
};

/// What `input` is, or why it is refused before a sample is read: libsndfile can't read it, or
/// its header says it is longer than maxImportFrames. The outcome has no sound.
ImportOutcome probeImport(const SoundInput& input);

/// The channels' mean of `input`, at `rate` (resampled by libsoxr when the file's rate differs),
/// full scale ±1, before any rounding. Refuses a file longer than maxImportFrames. May throw
/// std::runtime_error when the resampler fails.
struct ImportedSignal
{
    ImportOutcome outcome; ///< the refusal and the info; no sound
    std::vector<double> samples;
};
ImportedSignal importSignal(const SoundInput& input, std::uint32_t rate);

/// Rounds full-scale samples to the editor's encoding of `bits` (8: unsigned, 128 the silence;
/// 16: signed little-endian), halves to even, limited to the range. With `dither`, unless every
/// sample is exact at that width, adds triangular dither of ±1 step before rounding, drawn from a
/// generator that starts from the same seed on every call: the same samples give the same bytes.
SampleBuffer encodeSamples(std::span<const double> samples, std::uint16_t bits, bool dither);

/// The most heap memory the importSound that reports progress takes to import a file `info` as
/// `choice`, in bytes: the channels' mean at the file's rate, the sound at the import's rate
/// encoded twice (with dither and without) and the resampler's own. For a run that prepares its
/// heap for its buffers.
std::uint64_t importHeapBytes(const SoundFileInfo& info, const ImportChoice& choice);

/// Imports `input` as `choice` says: the channels' mean, resampled when the rate changes, rounded
/// to the bits, dithered when the bits are reduced. May throw std::runtime_error when the
/// resampler fails, SizeError when the sound can't be held.
ImportOutcome importSound(const SoundInput& input, const ImportChoice& choice);

/// importSound of the stretch and the channel `choice` names, reporting to `progress` (which
/// may stop it: Cancelled) as it reads; StartPastEnd when the file ends before the stretch's
/// start. Refuses a stretch longer than maxImportFrames as TooLong. With the choice's defaults
/// the sound is importSound's, byte for byte.
ImportOutcome importSound(const SoundInput& input, const ImportChoice& choice,
                          const ReadProgress& progress);

/// The message box's text for a refusal of the file (or stream) `name` by the import: its
/// Unreadable, TooLong, StreamTooLarge and StartPastEnd (Cancelled is told to nobody), in
/// `language`.
std::string importRefusalMessage(const Refusal& refusal, const std::string& name,
                                 Language language = Language::Japanese);

/// A stream refused for holding more than kMaxStreamImportBytes.
Refusal streamTooLarge();

/// The file name a sound imported from `sourcePath` takes: the source's folder and name with the
/// extension .wav; when that is the source itself or a file that exists, "NAME (2).wav",
/// "NAME (3).wav" and so on, so that saving the sound never replaces a file.
std::string importedFileName(const std::string& sourcePath);

} // namespace purmok
