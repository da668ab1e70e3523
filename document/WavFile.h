// The WAV file writer and reader.
#pragma once

#include "document/WaveSlot.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace purmok {

/// Size of the header the writer puts before the samples.
constexpr std::int32_t kWavHeaderBytes = 46;
/// The longest sound the document holds, in seconds: the reader keeps no more of a file.
constexpr std::uint32_t kMaxSecondsKept = 10;

/// Writes a WAV file: the fixed 46-byte header (one 18-byte format chunk, one data chunk) and
/// `byteCount` bytes of `data`, with no pad byte after an odd count. `data` may be null when
/// `byteCount` is 0. The format is copied before the file is touched. Replaces any file at
/// `path`. May throw IoError; the file is closed on every path.
void writeWavFile(const std::string& path, const WAVEFORMATEX& format, const std::uint8_t* data,
                  std::int32_t byteCount);

/// Why the reader refused a file; each has its own message.
enum class WavReadError {
    None,
    NotWave,     ///< no "RIFF" or no "WAVE" tag
    Unsupported, ///< not PCM, not mono, or no format chunk before the data chunk
    OpenFailed,  ///< can't be opened, ends early, claims more than it holds, or has a 0 rate
                 ///< or block align
};

/// What the reader made of a file.
struct WavReadOutcome
{
    WavReadError error = WavReadError::None;
    /// True once the file's format was accepted (PCM, mono): from then on the work slot is
    /// discarded and takes the file's format, even if the read fails later.
    bool formatAccepted = false;
    /// The sound; its Format is valid when formatAccepted, the rest only without error.
    WaveSlot sound;
};

/// Reads a mono PCM WAV file, keeping at most ten seconds at its declared byte rate. The file is
/// opened for reading only. `startFormat` supplies what the file does not (cbSize, kept 0).
WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat);

/// The same reader with the samples read into `samples`, resized to the kept byte count, instead
/// of into a new buffer; the outcome's sound.Data stays none. A caller that reads file after file
/// into one buffer keeps its memory, and fresh memory costs a page fault per 4 KiB on first use.
/// `samples` holds nothing useful after a refusal.
WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat,
                           SampleBuffer& samples);

/// The same reader over bytes in memory.
WavReadOutcome readWavBytes(std::span<const std::uint8_t> bytes, const WAVEFORMATEX& startFormat);

/// The user message of a refusal; `path` is part of the open-failure message.
std::string wavReadMessage(WavReadError error, const std::string& path);

} // namespace purmok
