// One sound: its samples, format and length.
#pragma once

#include "document/WaveFormat.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace purmok {

using SampleBuffer = std::vector<std::uint8_t>;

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
