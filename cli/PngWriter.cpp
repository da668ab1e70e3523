// The PNG and plain PGM writers of an indexed picture.
#include "cli/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace purmok::cli {

namespace {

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

void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void flushNothing(png_structp) {}

/// libpng's part of the encoding. libpng reports an error by a long jump back here, so this
/// frame holds nothing with a destructor; `rows` and `colors` are made by the caller. False when
/// libpng reported an error.
bool writeWithLibpng(png_structp png, png_infop info, const IndexedImage& image, png_bytepp rows,
                     png_colorp colors, std::vector<std::uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors, static_cast<int>(image.palette.size()));
    // Unfiltered rows at the best compression, in one IDAT: a buffer larger than the rows.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_compression_buffer_size(
        png,
        static_cast<png_size_t>(image.width + 1) * static_cast<png_size_t>(image.height) + 1024);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const IndexedImage& image)
{
    checkImage(image);
    std::vector<png_bytep> rows;
    for (std::int32_t y = 0; y < image.height; ++y) {
        rows.push_back(const_cast<png_bytep>(image.pixels.data()) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width));
    }
    std::vector<png_color> colors;
    for (const Rgb& c : image.palette) {
        colors.push_back(png_color{c.red, c.green, c.blue});
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> out;
    const bool written =
        info != nullptr && writeWithLibpng(png, info, image, rows.data(), colors.data(), &out);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("the picture could not be encoded as PNG");
    }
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
