// The PNG and plain PGM writers of an indexed picture.
#include "cli/PngWriter.h"

#include "document/Errors.h"
#include "document/Texts.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace purmok::cli {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

/// Appends one chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putBigEndian32(out, static_cast<std::uint32_t>(crc));
}

void checkImage(const IndexedImage& image)
{
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("the picture's size and its pixels disagree");
    }
    if (image.palette.empty() || image.palette.size() > 256) {
        throw std::invalid_argument("an indexed picture needs 1 to 256 colours");
    }
}

} // namespace

std::vector<std::uint8_t> encodePng(const IndexedImage& image)
{
    checkImage(image);
    const auto width = static_cast<std::size_t>(image.width);

    std::vector<std::uint8_t> header;
    putBigEndian32(header, static_cast<std::uint32_t>(image.width));
    putBigEndian32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(),
                  {8, 3, 0, 0, 0}); // depth 8, indexed, deflate, no filter, no interlace

    std::vector<std::uint8_t> palette;
    for (const Rgb& c : image.palette) {
        palette.insert(palette.end(), {c.red, c.green, c.blue});
    }

    // Each row is preceded by its filter type, 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((width + 1) * static_cast<std::size_t>(image.height));
    for (std::int32_t y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row =
            image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("the picture could not be compressed");
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(kPngSignature.begin(), kPngSignature.end());
    putChunk(out, "IHDR", header);
    putChunk(out, "PLTE", palette);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

std::string encodePlainPgm(const IndexedImage& image)
{
    checkImage(image);
    std::string out =
        "P2\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::string line;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::string value = std::to_string(
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)]);
            if (!line.empty() && line.size() + 1 + value.size() > 70) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + value;
        }
        // Each row starts a new line, so the text reads as the picture.
        out += line + "\n";
        line.clear();
    }
    return out;
}

} // namespace purmok::cli
