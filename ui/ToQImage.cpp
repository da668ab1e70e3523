// The core's pictures as Qt images.
#include "ui/ToQImage.h"

#include <cstring>

namespace purmok {

// Both overloads copy row by row into a new image, because QImage aligns each scan line to four
// bytes: an indexed row 5 pixels wide takes 8 bytes, so one block copy would skew the picture.
QImage toQImage(const TBitmapSection& section)
{
    const int width = section.pixelWidth();
    const int height = section.pixelHeight();
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colors;
    colors.reserve(256);
    for (const std::uint32_t c : section.sectionColors()) {
        // QRgb keeps alpha in its top byte, so 0x00102030 becomes the opaque 0xFF102030.
        colors.append(0xFF000000U | c);
    }
    image.setColorTable(colors);
    // The section stores its rows bottom-up; pixelIndex() walks them top-down.
    const auto bits = section.Bits();
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), bits.data() + section.pixelIndex(0, y),
                    static_cast<std::size_t>(width));
    }
    return image;
}

QImage toQImage(const Canvas& canvas)
{
    QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
    const auto pixels = canvas.pixels();
    // A row's size is in bytes, the source offset below in pixels: at width 417, 1668 bytes per
    // row, with row 2 starting at pixel 834.
    const auto rowBytes = static_cast<std::size_t>(canvas.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < canvas.height(); ++y) {
        std::memcpy(image.scanLine(y),
                    pixels.data() + static_cast<std::ptrdiff_t>(y) * canvas.width(), rowBytes);
    }
    return image;
}

} // namespace purmok
