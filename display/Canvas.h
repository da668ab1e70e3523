// Canvas: an RGB raster with an image control's drawing rules, which keeps its picture.
#pragma once

#include "display/DIBSection.h"

#include <cstdint>
#include <span>
#include <vector>

namespace purmok {

/// Colours as 0xRRGGBB.
constexpr std::uint32_t kClBlack = 0x000000;
constexpr std::uint32_t kClTeal = 0x008080;
constexpr std::uint32_t kClRed = 0xFF0000;

/// A rectangle (left, top, right, bottom): left and top inside, right and bottom outside.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

/// A picture of width x height pixels, each 0xRRGGBB, that keeps what was drawn on it until it is
/// drawn over. Every operation clips to the picture; coordinates may lie anywhere.
class Canvas
{
public:
    /// A picture filled with `color`.
    Canvas(std::int32_t width, std::int32_t height, std::uint32_t color = kClBlack);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    /// Rows top to bottom, width() pixels each.
    std::span<const std::uint32_t> pixels() const { return m_pixels; }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return m_pixels[index(x, y)]; }

    void setPenColor(std::uint32_t color) { m_pen = color; }
    void setBrushColor(std::uint32_t color) { m_brush = color; }

    void moveTo(std::int32_t x, std::int32_t y);
    /// A line one pixel wide from the pen position to (x, y), the start pixel drawn and the end
    /// pixel not; the pen position becomes (x, y).
    void lineTo(std::int32_t x, std::int32_t y);
    /// Fills r with the brush colour; nothing when right <= left or bottom <= top.
    void fillRect(const Rect& r);
    /// Copies `src`'s rectangle `from` onto this picture's rectangle `to`, stretched or shrunk to
    /// it by nearest neighbour; a rectangle given right to left or bottom to top mirrors the copy.
    /// Destination pixels whose source lies outside `src` keep their colour.
    void copyRect(const Rect& to, const Canvas& src, const Rect& from);
    /// Draws `bitmap` at its own size with its top-left pixel at (x, y), through the colours its
    /// storage was made with.
    void draw(std::int32_t x, std::int32_t y, const TBitmapSection& bitmap);

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint32_t> m_pixels;
    std::uint32_t m_pen = kClBlack;
    std::uint32_t m_brush = 0xFFFFFF;
    std::int32_t m_penX = 0;
    std::int32_t m_penY = 0;

    std::size_t index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }
};

} // namespace purmok
