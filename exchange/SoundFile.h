// Sound files of every format libsndfile reads: what a file is, and its channels' mean.
#pragma once

#include "base/Refusal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace purmok {

/// A sound file to read: the file at `name`, or the bytes of one held in memory (standard
/// input), which `name` then only names in messages.
struct SoundInput
{
    std::string name;
    std::optional<std::vector<std::uint8_t>> bytes;

    static SoundInput file(std::string path) { return {std::move(path), std::nullopt}; }
    static SoundInput memory(std::string name, std::vector<std::uint8_t> bytes)
    {
        return {std::move(name), std::move(bytes)};
    }
};

/// How a file stores its samples, as far as a conversion cares.
enum class SampleKind {
    Integer,    ///< PCM of `bits` bits
    Float,      ///< 32- or 64-bit floating point
    Compressed, ///< a codec (Vorbis, Opus, MP3, FLAC's own is Integer, μ-law, ADPCM...)
};

/// What a sound file is.
struct SoundFileInfo
{
    std::string format;     ///< libsndfile's names of the container and the encoding
    std::uint32_t rate = 0; ///< frames per second
    SampleKind kind = SampleKind::Integer;
    int bits = 0;            ///< bits a sample: PCM's width, 32 or 64 for floats, 0 for a codec
    int channels = 0;        ///< 1..kMaxChannels
    std::int64_t frames = 0; ///< as the file declares it; kUnknownFrames when it doesn't
    double seconds = 0;      ///< frames / rate; negative when the frames are unknown
};

/// Frames a read takes from libsndfile at a time.
constexpr std::int64_t kReadBlockFrames = 4096;

/// The frames of a file that does not say how long it is (a FLAC stream written without its
/// length, a stream read from a pipe).
constexpr std::int64_t kUnknownFrames = -1;

/// Channels a file may have; libsndfile allows no more.
constexpr int kMaxChannels = 1024;
/// Rates a file may have, frames per second: far beyond any real sound on both sides, and within
/// the ratios the resampler takes.
constexpr std::uint32_t kMinFileRate = 1000;
constexpr std::uint32_t kMaxFileRate = 1536000;

/// What a file is, or why it can't be read: Unreadable, with libsndfile's reason in `detail` (or
/// ours, for a file that is no regular file or a rate or channel count out of range); `info` is
/// empty then.
struct ProbeOutcome
{
    std::optional<SoundFileInfo> info;
    std::optional<Refusal> refusal;
};

/// Opens `input` with libsndfile and describes it. Reads only the header.
ProbeOutcome probeSound(const SoundInput& input);

/// The mean of a file's channels, full scale ±1 (a 16-bit sample s is s / 32768, an 8-bit one
/// (u − 128) / 128), exactly as the file holds them: no other scaling, and non-finite values of a
/// damaged float file as 0.
struct MonoRead
{
    SoundFileInfo info; ///< what the file is, its frames as counted while reading
    std::vector<double> samples;
    /// Unreadable (libsndfile's reason in `detail`) when the file can't be read; TooLong (its
    /// length in `seconds`, `maxSeconds` in `limit`) when it holds more than `maxSeconds` of
    /// frames. The samples are empty then.
    std::optional<Refusal> refusal;
};

/// Reads `input` as the mean of its channels, refusing a file of more than `maxSeconds` seconds
/// of frames at its rate: at once when its header declares more (`info` then as the header gives
/// it), otherwise when more are counted as they are read, whatever the header says.
MonoRead readMono(const SoundInput& input, std::int64_t maxSeconds);

/// Which of a file's channels a read keeps.
enum class ChannelChoice {
    Mean,    ///< the mean of them all
    Left,    ///< the first
    Right,   ///< the second (the first of a mono file)
    Loudest, ///< the one with the most energy over the frames read
};

/// Tells how far a long read has come, 0..1 (of the bytes of a file whose length is unknown),
/// and asks whether to go on: called on the reading thread after each block; false stops the
/// read, which is then refused as Cancelled.
using ReadProgress = std::function<bool(double done)>;

/// What a read takes of a file beyond readMono's defaults.
struct MonoReadOptions
{
    std::int64_t startFrame = 0; ///< the frames before it are left out
    /// At most this many frames from startFrame; the file's end may come first. None: to the
    /// end, refused past maxSeconds as readMono refuses.
    std::optional<std::int64_t> frames{};
    ChannelChoice channels = ChannelChoice::Mean;
    ReadProgress progress{};
};

/// The energy of the mean of a file's channels, as a fraction of their own mean energy: 1 for
/// one channel or channels alike, 0.5 for unrelated ones, 0 for two in opposite phase.
struct ChannelEnergy
{
    double meanKept = 1;   ///< with ChannelChoice::Mean
    int channelTaken = -1; ///< 0-based, with the other choices
};

/// readMono with `options`: a stretch from startFrame (StartPastEnd, with the file's length
/// in `seconds`, when the file ends at or before it), the channel chosen, and progress with a
/// way to stop (Cancelled). `energy`, when given, is filled in.
MonoRead readMono(const SoundInput& input, std::int64_t maxSeconds, const MonoReadOptions& options,
                  ChannelEnergy* energy = nullptr);

/// The frames of `input` counted by decoding it to its end, for a file that does not state its
/// length: `progress` as readMono's. The refusal is Unreadable or Cancelled.
struct FrameCount
{
    std::int64_t frames = 0;
    std::optional<Refusal> refusal;
};
FrameCount countFrames(const SoundInput& input, const ReadProgress& progress);

/// `path` with its extension (the text after the last dot of its file name) replaced by
/// `extension` (without the dot), or with it added when the name has none. A dot that starts the
/// name (".wav") is part of the name.
std::string withExtension(const std::string& path, const std::string& extension);

/// The file name extensions libsndfile reads, lower case without the dot, each once, for the
/// open dialog's filter.
std::vector<std::string> readableExtensions();

} // namespace purmok
