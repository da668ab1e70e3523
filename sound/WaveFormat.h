// The 18-byte wave format record of RIFF WAVE files, and the PCM formats the editor builds.
#pragma once

#include <cstdint>

namespace purmok {

#pragma pack(push, 1)
/// The wave format record, little-endian on disk, fields in file order with no gaps.
/// nBlockAlign 1 means 8-bit unsigned samples (silence 128), 2 means 16-bit signed (silence 0).
struct WAVEFORMATEX
{
    std::uint16_t wFormatTag = 0;      ///< 1 = PCM
    std::uint16_t nChannels = 0;       ///< always 1 in a sound the editor holds
    std::uint32_t nSamplesPerSec = 0;  ///< samples per second
    std::uint32_t nAvgBytesPerSec = 0; ///< bytes per second
    std::uint16_t nBlockAlign = 0;     ///< bytes per sample
    std::uint16_t wBitsPerSample = 0;  ///< 8 or 16
    std::uint16_t cbSize = 0;          ///< extra format bytes; always 0 in the editor

    friend bool operator==(const WAVEFORMATEX&, const WAVEFORMATEX&) = default;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 packed bytes");

constexpr std::uint16_t kFormatPcm = 1;

/// Mono PCM at `rate` samples per second with `blockAlign` bytes a sample (1 or 2).
constexpr WAVEFORMATEX pcmFormat(std::uint32_t rate, std::uint16_t blockAlign)
{
    WAVEFORMATEX f;
    f.wFormatTag = kFormatPcm;
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.nAvgBytesPerSec = rate * blockAlign;
    f.nBlockAlign = blockAlign;
    f.wBitsPerSample = static_cast<std::uint16_t>(8 * blockAlign);
    f.cbSize = 0;
    return f;
}

} // namespace purmok
