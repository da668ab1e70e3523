// Canvas: lines, filled rectangles, stretch copies and indexed bitmaps on an RGB raster.
#include "display/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace purmok {

namespace {

__extension__ using Int128 = __int128;

/// Rounds num / den up; den > 0.
std::int64_t ceilDiv(Int128 num, std::int64_t den)
{
    Int128 q = num / den;
    if (num % den > 0) {
        ++q;
    }
    return static_cast<std::int64_t>(q);
}

/// For the destination cells first..last − 1 of `count`, the source cell each shows: the one of
/// `sourceCount` cells under the destination cell's centre, counted from the low edge, or from
/// the high edge when mirrored.
std::vector<std::int64_t> nearestMap(std::int64_t first, std::int64_t last, std::int64_t count,
                                     std::int64_t sourceCount, bool mirrored)
{
    std::vector<std::int64_t> map;
    map.reserve(static_cast<std::size_t>(last - first));
    for (std::int64_t j = first; j < last; ++j) {
        const auto k =
            static_cast<std::int64_t>((Int128{2} * j + 1) * sourceCount / (Int128{2} * count));
        map.push_back(mirrored ? sourceCount - 1 - k : k);
    }
    return map;
}

} // namespace

Canvas::Canvas(std::int32_t width, std::int32_t height, std::uint32_t color)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), color)
{
}

void Canvas::moveTo(std::int32_t x, std::int32_t y)
{
    m_penX = x;
    m_penY = y;
}

// The line algorithm: one pixel for each step along the longer axis (x when both are equal),
// from the start point up to but excluding the end point. The other coordinate is the one nearest
// to the ideal line through the two points; an exact half goes to the smaller coordinate, so
// (0, 0) to (4, 1) lights (0, 0), (1, 0), (2, 0), (3, 1). It is computed incrementally with an
// exact remainder (Bresenham's form of that rule), starting at the first step inside the picture.
void Canvas::lineTo(std::int32_t x, std::int32_t y)
{
    const std::int64_t x0 = m_penX;
    const std::int64_t y0 = m_penY;
    m_penX = x;
    m_penY = y;
    const std::int64_t dx = x - x0;
    const std::int64_t dy = y - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const std::int64_t steps = std::llabs(xMajor ? dx : dy);
    const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t majorSize = xMajor ? m_width : m_height;
    const std::int64_t minorSize = xMajor ? m_height : m_width;

    // Steps i whose major coordinate major0 + i * majorStep lies inside the picture.
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorStep > 0) {
        first = std::max(first, -major0);
        last = std::min(last, majorSize - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorSize - 1));
        last = std::min(last, major0);
    }
    if (first > last) {
        return;
    }

    // At step i the ideal minor offset is i * minorDelta / steps; the nearest integer with halves
    // down is ceil((2 i minorDelta − steps) / (2 steps)). num − offset * den stays in (−den, 0].
    const std::int64_t den = 2 * steps;
    const Int128 num = Int128{2} * first * minorDelta - steps;
    std::int64_t offset = ceilDiv(num, den);
    std::int64_t rem = static_cast<std::int64_t>(num - Int128{offset} * den);
    const std::int64_t numStep = 2 * minorDelta;

    std::int64_t major = major0 + first * majorStep;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minor0 + offset;
        if (minor >= 0 && minor < minorSize) {
            const auto px = static_cast<std::int32_t>(xMajor ? major : minor);
            const auto py = static_cast<std::int32_t>(xMajor ? minor : major);
            m_pixels[index(px, py)] = m_pen;
        }
        major += majorStep;
        rem += numStep;
        if (rem > 0) {
            ++offset;
            rem -= den;
        } else if (rem <= -den) {
            --offset;
            rem += den;
        }
    }
}

void Canvas::fillRect(const Rect& r)
{
    const std::int32_t left = std::max(r.left, 0);
    const std::int32_t top = std::max(r.top, 0);
    const std::int32_t right = std::min(r.right, m_width);
    const std::int32_t bottom = std::min(r.bottom, m_height);
    if (left >= right || top >= bottom) {
        return;
    }
    for (std::int32_t y = top; y < bottom; ++y) {
        const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(index(0, y));
        std::fill(row + left, row + right, m_brush);
    }
}

void Canvas::copyRect(const Rect& to, const Canvas& src, const Rect& from)
{
    if (&src == this) {
        const Canvas copy = src;
        copyRect(to, copy, from);
        return;
    }
    const std::int64_t dw = std::int64_t{to.right} - to.left;
    const std::int64_t dh = std::int64_t{to.bottom} - to.top;
    const std::int64_t sw = std::int64_t{from.right} - from.left;
    const std::int64_t sh = std::int64_t{from.bottom} - from.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) {
        return;
    }
    const std::int64_t dLeft = std::min(to.left, to.right);
    const std::int64_t dTop = std::min(to.top, to.bottom);
    const std::int64_t sLeft = std::min(from.left, from.right);
    const std::int64_t sTop = std::min(from.top, from.bottom);

    // Only the destination cells inside this picture are mapped.
    const std::int64_t colFirst = std::max<std::int64_t>(0, -dLeft);
    const std::int64_t colLast = std::min<std::int64_t>(std::llabs(dw), m_width - dLeft);
    const std::int64_t rowFirst = std::max<std::int64_t>(0, -dTop);
    const std::int64_t rowLast = std::min<std::int64_t>(std::llabs(dh), m_height - dTop);
    if (colFirst >= colLast || rowFirst >= rowLast) {
        return;
    }
    const std::vector<std::int64_t> cols =
        nearestMap(colFirst, colLast, std::llabs(dw), std::llabs(sw), (dw < 0) != (sw < 0));
    const std::vector<std::int64_t> rows =
        nearestMap(rowFirst, rowLast, std::llabs(dh), std::llabs(sh), (dh < 0) != (sh < 0));

    for (std::int64_t j = rowFirst; j < rowLast; ++j) {
        const std::int64_t sy = sTop + rows[static_cast<std::size_t>(j - rowFirst)];
        if (sy < 0 || sy >= src.m_height) {
            continue;
        }
        const auto dy = static_cast<std::int32_t>(dTop + j);
        const std::uint32_t* srcRow = &src.m_pixels[src.index(0, static_cast<std::int32_t>(sy))];
        std::uint32_t* dstRow = &m_pixels[index(0, dy)];
        for (std::int64_t i = colFirst; i < colLast; ++i) {
            const std::int64_t sx = sLeft + cols[static_cast<std::size_t>(i - colFirst)];
            if (sx >= 0 && sx < src.m_width) {
                dstRow[dLeft + i] = srcRow[sx];
            }
        }
    }
}

void Canvas::draw(std::int32_t x, std::int32_t y, const TBitmapSection& bitmap)
{
    const std::int64_t bw = bitmap.pixelWidth();
    const std::int64_t bh = bitmap.pixelHeight();
    const std::int64_t colFirst = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t colLast = std::min<std::int64_t>(bw, std::int64_t{m_width} - x);
    const std::int64_t rowFirst = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t rowLast = std::min<std::int64_t>(bh, std::int64_t{m_height} - y);
    if (colFirst >= colLast || rowFirst >= rowLast) {
        return;
    }
    const std::span<const std::uint8_t> bits = bitmap.Bits();
    const std::array<std::uint32_t, 256>& colors = bitmap.sectionColors();
    for (std::int64_t r = rowFirst; r < rowLast; ++r) {
        const std::uint8_t* srcRow =
            &bits[static_cast<std::size_t>(bitmap.pixelIndex(0, static_cast<std::int32_t>(r)))];
        std::uint32_t* dstRow = &m_pixels[index(0, static_cast<std::int32_t>(y + r))];
        for (std::int64_t c = colFirst; c < colLast; ++c) {
            dstRow[x + c] = colors[srcRow[c]];
        }
    }
}

} // namespace purmok
