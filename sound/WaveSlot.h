// One sound: its samples, format and length.
#pragma once

#include "base/Errors.h"
#include "base/Numeric.h"
#include "sound/Texts.h"
#include "sound/WaveFormat.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace purmok {

using SampleBuffer = std::vector<std::uint8_t>;

/// The largest sound the document holds, in bytes: 16 MiB. Ten seconds (the most the reader keeps
/// and the length control reaches) of the widest mono PCM that recorders write, 32-bit samples at
/// 384 kHz, take 15.36 MB; a larger sound comes only from a header's claim (a byte rate no device
/// records at, so that ten seconds are gigabytes). Refusing it keeps the current sound, the
/// candidate, the pitch edit's ten-second buffer and the undo history within about 120 MB, every
/// edit under a second, and every sample and byte count far from 2^31.
constexpr std::int64_t kMaxSoundBytes = std::int64_t{16} << 20;

/// One sound. Data is absent when the slot holds no buffer; that is not the same as
/// ByteCount == 0. Samples are 8-bit unsigned or 16-bit signed little-endian, as Format says.
struct WaveSlot
{
    std::optional<SampleBuffer> Data;
    WAVEFORMATEX Format;
    std::int32_t SampleCount = 0;
    std::int32_t ByteCount = 0; ///< from a file, may include a trailing part-sample
    float Seconds = 0.0f;       ///< kept as float: later steps reuse the rounded value
};

/// A buffer of `byteCount` bytes, or none for 0 bytes: a request for an empty buffer yields none.
inline std::optional<SampleBuffer> allocateBuffer(std::int32_t byteCount)
{
    if (byteCount <= 0) {
        return std::nullopt;
    }
    return SampleBuffer(static_cast<std::size_t>(byteCount));
}

/// The silence byte of a block align: 128 for 8-bit samples, 0 for 16-bit ones. Zeros for any
/// other block align, so that no byte of a buffer is ever left unset.
constexpr std::uint8_t silenceByte(std::uint16_t blockAlign)
{
    return blockAlign == 1 ? 128 : 0;
}

/// The byte count of `count` samples of `blockAlign` bytes, checked before anything is
/// allocated or discarded: throws SizeError when it is above kMaxSoundBytes (a file can declare
/// an absurd rate or length).
inline std::int32_t checkedByteCount(std::int64_t count, std::uint16_t blockAlign)
{
    if (count < 0 || count > kMaxSoundBytes || count * blockAlign > kMaxSoundBytes) {
        throw SizeError(texts::kSoundTooLarge);
    }
    return static_cast<std::int32_t>(count * blockAlign);
}

/// A slot of `count` samples in `format`, without a buffer: ByteCount = count × nBlockAlign,
/// checked (throws SizeError above kMaxSoundBytes), and Seconds = count ÷ nSamplesPerSec in
/// extended precision, rounded to a float, the form every later step reuses.
inline WaveSlot slotOfLength(const WAVEFORMATEX& format, std::int64_t count)
{
    WaveSlot out;
    out.Format = format;
    out.ByteCount = checkedByteCount(count, format.nBlockAlign);
    out.SampleCount = static_cast<std::int32_t>(count);
    out.Seconds = f32(Extended(count) / Extended(format.nSamplesPerSec));
    return out;
}

/// Copies the three length fields, SampleCount, ByteCount and Seconds, of `from` into `to`.
inline void copyLength(WaveSlot& to, const WaveSlot& from)
{
    to.SampleCount = from.SampleCount;
    to.ByteCount = from.ByteCount;
    to.Seconds = from.Seconds;
}

/// Sample `index` (0-based) of a 16-bit little-endian buffer.
inline std::int16_t readSample16(const std::uint8_t* data, std::int64_t index)
{
    const auto lo = static_cast<std::uint16_t>(data[2 * index]);
    const auto hi = static_cast<std::uint16_t>(data[2 * index + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

/// Stores `value` as sample `index` (0-based) of a 16-bit little-endian buffer.
inline void writeSample16(std::uint8_t* data, std::int64_t index, std::int32_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    data[2 * index] = static_cast<std::uint8_t>(bits & 0xFF);
    data[2 * index + 1] = static_cast<std::uint8_t>(bits >> 8);
}

} // namespace purmok
