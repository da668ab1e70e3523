// Builds WAV files from header fields, so that each malformed file is a one-field change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace purmok::test {

/// A RIFF WAVE file as fields. bytes() lays them out: the RIFF header, the format chunk, the
/// extra chunks (each padded to an even size), then the data chunk.
struct WavBuilder
{
    std::string riffTag = "RIFF";
    std::string waveTag = "WAVE";

    bool withFormatChunk = true;
    std::string formatTag = "fmt ";
    std::uint16_t wFormatTag = 1;
    std::uint16_t nChannels = 1;
    std::uint32_t nSamplesPerSec = 11025;
    std::uint32_t nAvgBytesPerSec = 11025;
    std::uint16_t nBlockAlign = 1;
    std::uint16_t wBitsPerSample = 8;
    /// Bytes of the format chunk after the 16 of the record (cbSize and more).
    std::vector<std::uint8_t> formatExtra;
    /// A format chunk size to declare instead of the real one.
    std::optional<std::uint32_t> formatSize;

    /// Chunks between the format chunk and the data chunk, tag and content.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;

    bool withDataChunk = true;
    std::string dataTag = "data";
    std::vector<std::uint8_t> samples;
    /// A data size to declare instead of the real one.
    std::optional<std::uint32_t> dataSize;

    /// Mono PCM at `rate` with `blockAlign` bytes a sample, holding `samples` (raw bytes).
    static WavBuilder pcm(std::uint32_t rate, std::uint16_t blockAlign,
                          std::vector<std::uint8_t> samples);
    /// The same from 16-bit sample values.
    static WavBuilder pcm16(std::uint32_t rate, const std::vector<std::int16_t>& values);

    std::vector<std::uint8_t> bytes() const;
    void writeTo(const std::string& path) const;
    /// Writes the file, then makes it as long as its declared data size says, the rest a hole
    /// (zeros that take no room): a file of any claimed size, backed by a sparse file. The data
    /// chunk must be the last.
    void writeSparseTo(const std::string& path) const;
};

} // namespace purmok::test
