// The WAV file writer and reader.
#pragma once

#include "base/Language.h"
#include "base/Refusal.h"
#include "sound/WaveSlot.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace purmok {

class AtomicFile;

/// Size of the header the writer puts before the samples.
constexpr std::int32_t kWavHeaderBytes = 46;
/// The most the reader keeps of a file, and so the longest sound the document holds from one:
/// ten seconds at the file's declared byte rate.
constexpr std::uint32_t kMaxSecondsKept = 10;

/// Writes a WAV file: the fixed 46-byte header (one 18-byte format chunk, one data chunk) and
/// `byteCount` bytes of `data`, with no pad byte after an odd count. `data` may be null when
/// `byteCount` is 0. The format is copied before the file is touched. Replaces any file at
/// `path` in place: for the scratch file, which is ours; a file the user keeps goes through
/// AtomicFile. May throw IoError naming `path`; the file is closed on every path.
void writeWavFile(const std::string& path, const WAVEFORMATEX& format, const std::uint8_t* data,
                  std::int32_t byteCount);
/// The same for a sound: its format and samples, no samples when it has no buffer.
void writeWavFile(const std::string& path, const WaveSlot& sound);
/// The same bytes into the temporary of `file`, which nothing has been written to yet: straight
/// through its descriptor, where a path would open the file a second time. May throw IoError
/// naming the file's target.
void writeWavFile(AtomicFile& file, const WaveSlot& sound);

/// A data chunk longer than the reader keeps: the file's sound was cut.
struct WavCut
{
    std::uint64_t fileBytes = 0; ///< the bytes of the data chunk the file holds
    double fileSeconds = 0;      ///< the whole samples of fileBytes ÷ the rate
};

/// What the reader made of a file.
struct WavReadOutcome
{
    /// Why the file was refused: OpenFailed (it can't be opened, or is no regular file), NotWave
    /// (no "RIFF" or no "WAVE" tag), UnsupportedWave (not PCM, not mono, or no format chunk before
    /// the data chunk) or BrokenWave (it ends early, claims more than it holds, or has a 0 rate or
    /// block align); none when read. OpenFailed and BrokenWave have the same message.
    std::optional<Refusal> refusal;
    /// True once the file's format was accepted (PCM, mono): from then on the work slot is
    /// discarded and takes the file's format, even if the read fails later.
    bool formatAccepted = false;
    /// The sound; its Format is valid when formatAccepted, the rest only without a refusal.
    WaveSlot sound;
    /// Set when the sound is the head of a longer data chunk (kMaxSecondsKept at the byte rate)
    /// and the file holds at least one whole sample more than was kept.
    std::optional<WavCut> cut;

    bool ok() const { return !refusal; }
};

/// Reads a mono PCM WAV file, keeping at most ten seconds at its declared byte rate. The file is
/// opened for reading only and without waiting (a pipe with no writer is refused, not waited
/// for); anything but a regular file is an open failure. `startFormat` supplies what the file
/// does not (cbSize, kept 0). Throws SizeError, before anything is allocated, when the kept
/// sound is larger than a sound can be (kMaxSoundBytes).
WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat);

/// The same reader with the samples read into `samples`, resized to the kept byte count, instead
/// of into a new buffer; the outcome's sound.Data stays none. A caller that reads file after file
/// into one buffer keeps its memory, and fresh memory costs a page fault per 4 KiB on first use.
/// `samples` holds nothing useful after a refusal.
WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat,
                           SampleBuffer& samples);

/// The same reader over bytes in memory. May throw SizeError, whose message then names no file.
WavReadOutcome readWavBytes(std::span<const std::uint8_t> bytes, const WAVEFORMATEX& startFormat);

/// The same reader over a stream that can be read only once (standard input), in bounded memory:
/// it reads the chunks before the data chunk (skipping at most kMaxSoundBytes of them, more are an
/// open failure), the samples it keeps, and past them at most what makes kMaxSoundBytes + 1 from
/// the data chunk's start, to tell whether samples were dropped. A stream holding more than that
/// is taken to hold the whole data chunk, for the cut's length. Throws IoError naming `name` when
/// the stream can't be read, SizeError as the file reader.
WavReadOutcome readWavStream(int fd, const std::string& name, const WAVEFORMATEX& startFormat);

/// The message box's text for a file at `path` this layer refused: the reader's (`path` is part
/// of the open failure's), and a file that could not be read (OpenFailed; the system's words in
/// brackets after it when the refusal has them), in `language`.
std::string refusalMessage(const Refusal& refusal, const std::string& path,
                           Language language = Language::Japanese);

} // namespace purmok
