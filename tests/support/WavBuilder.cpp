// Builds WAV files from header fields.
#include "tests/support/WavBuilder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace purmok::test {

namespace {

// Writes exactly four bytes whatever the tag's length: a shorter one is filled with spaces ("fmt"
// gives "fmt "), a longer one is cut, so the fields after it keep their offsets.
void putTag(std::vector<std::uint8_t>& out, const std::string& tag)
{
    for (std::size_t i = 0; i < 4; ++i) {
        out.push_back(i < tag.size() ? static_cast<std::uint8_t>(tag[i]) : ' ');
    }
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first on any host, as RIFF wants it: 11025 is 0x2B11 and comes out as 11 2B 00 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

} // namespace

WavBuilder WavBuilder::pcm(std::uint32_t rate, std::uint16_t blockAlign,
                           std::vector<std::uint8_t> samples)
{
    WavBuilder b;
    b.nSamplesPerSec = rate;
    b.nAvgBytesPerSec = rate * blockAlign;
    b.nBlockAlign = blockAlign;
    // Whole bytes a sample give the bit depth directly because nChannels stays at its default of
    // 1: a blockAlign of 2 gives 16 bits.
    b.wBitsPerSample = static_cast<std::uint16_t>(8 * blockAlign);
    b.samples = std::move(samples);
    return b;
}

WavBuilder WavBuilder::pcm16(std::uint32_t rate, const std::vector<std::int16_t>& values)
{
    std::vector<std::uint8_t> raw;
    for (std::int16_t v : values) {
        // The cast keeps the bit pattern, so a negative sample goes out in two's complement: -2
        // becomes FE FF.
        putU16(raw, static_cast<std::uint16_t>(v));
    }
    return pcm(rate, 2, std::move(raw));
}

std::vector<std::uint8_t> WavBuilder::bytes() const
{
    std::vector<std::uint8_t> body;
    putTag(body, waveTag);
    if (withFormatChunk) {
        putTag(body, formatTag);
        // A declared size changes this field alone; the 16 bytes of the record and formatExtra are
        // written in full either way.
        putU32(body, formatSize.value_or(static_cast<std::uint32_t>(16 + formatExtra.size())));
        putU16(body, wFormatTag);
        putU16(body, nChannels);
        putU32(body, nSamplesPerSec);
        putU32(body, nAvgBytesPerSec);
        putU16(body, nBlockAlign);
        putU16(body, wBitsPerSample);
        body.insert(body.end(), formatExtra.begin(), formatExtra.end());
    }
    for (const auto& [tag, content] : chunks) {
        putTag(body, tag);
        putU32(body, static_cast<std::uint32_t>(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        // The pad byte is left out of the chunk's own size: 3 bytes of content declare 3 and take
        // 4.
        if (content.size() % 2 != 0) {
            body.push_back(0);
        }
    }
    if (withDataChunk) {
        putTag(body, dataTag);
        putU32(body, dataSize.value_or(static_cast<std::uint32_t>(samples.size())));
        body.insert(body.end(), samples.begin(), samples.end());
    }

    std::vector<std::uint8_t> file;
    putTag(file, riffTag);
    // Counts from the wave tag on, without the 8 bytes of tag and size before it. It comes from
    // the bytes really laid out, so a declared formatSize or dataSize doesn't show here. With the
    // default fields and no samples it is 4 + 24 + 8 = 36, in a file of 44 bytes.
    putU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void WavBuilder::writeTo(const std::string& path) const
{
    const std::vector<std::uint8_t> content = bytes();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WavBuilder::writeSparseTo(const std::string& path) const
{
    // The stream is closed when this returns, so the size read next counts every byte written.
    writeTo(path);
    const std::uintmax_t size = std::filesystem::file_size(path);
    // The size less the samples is the offset where the data content starts. With 2 sample bytes
    // in a file of 46 and a declared size of 1000, the file grows to 44 + 1000 = 1044. It is only
    // ever lengthened: a declared size at or below the real one leaves it as written.
    if (dataSize && size < size - samples.size() + *dataSize) {
        std::filesystem::resize_file(path, size - samples.size() + *dataSize);
    }
}

} // namespace purmok::test
