// Writers of an 8-bit indexed picture: a PNG with its palette, or a plain PGM of the indices.
#pragma once

#include "display/DIBSection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace purmok::cli {

/// A picture of colour indices, rows top to bottom, with the colours they index.
struct IndexedImage
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; ///< width × height indices
    std::vector<Rgb> palette;         ///< 1..256 colours; every index in pixels is below its size
};

/// The bytes of a PNG file: colour type 3 (indexed), bit depth 8, the palette as PLTE, the rows
/// unfiltered in one zlib-compressed IDAT. Throws std::invalid_argument for an image that
/// doesn't fit the format (no pixels, sizes that disagree, a palette of 0 or more than 256).
std::vector<std::uint8_t> encodePng(const IndexedImage& image);

/// The text of a plain (ASCII) PGM whose grey values are the indices, maxval 255, lines at
/// most 70 characters long.
std::string encodePlainPgm(const IndexedImage& image);

} // namespace purmok::cli
