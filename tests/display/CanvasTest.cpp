// Tests of Canvas: the line rule, clipping, filled rectangles, stretch copies and bitmaps.
#include "display/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace purmok {
namespace {

// Draws on small canvases and compares the resulting pixels with a set or list worked out
// beforehand, so a stray pixel fails just as a missing one does. For lines, line() draws and lit()
// collects, while referenceLine() finds the same set by plain search for the random cases. For
// copies, coordinates() paints each source pixel with its own position and sourceColumns() reads
// the origin back from the colour. Pen and brush colours are set before drawing, and kInk marks
// either what was drawn or, as a background, what must stay as it was.
constexpr std::uint32_t kInk = 0x123456;

using Pixels = std::set<std::pair<int, int>>;

/// The pixels of `c` in colour `color`.
Pixels lit(const Canvas& c, std::uint32_t color)
{
    Pixels out;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.pixel(x, y) == color) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

Pixels line(int w, int h, int x0, int y0, int x1, int y1)
{
    // A new canvas for each call keeps the pixels of one line out of the next result.
    Canvas c(w, h);
    c.setPenColor(kInk);
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    return lit(c, kInk);
}

TEST(CanvasTest, LineLightsStartNotEndNearestRowHalfToSmaller)
{
    // The end point stays dark, so direction matters: from (0, 0) to (4, 1) leaves out (4, 1), and
    // the way back leaves out (0, 0). At x = 2 the ideal row is 0.5, and the tie goes to row 0 in
    // both directions.
    const struct
    {
        const char* name;
        int x0, y0, x1, y1;
        Pixels expected;
    } cases[] = {
        {"shallow", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"shallow backwards", 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {"horizontal", 0, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}}},
        {"vertical up", 1, 3, 1, 0, {{1, 3}, {1, 2}, {1, 1}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"one step", 2, 2, 3, 3, {{2, 2}}},
        {"no length", 2, 2, 2, 2, {}},
        {"clipped at both ends", -2, -2, 9, 9, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"outside", -5, 1, -1, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(5, 5, c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

/// The line rule written directly: for each step along the longer axis, the other coordinate
/// minimising the distance to the ideal line, the smaller one on a tie.
Pixels referenceLine(int w, int h, int x0, int y0, int x1, int y1)
{
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    // Equal lengths count as x-major; on a diagonal both choices give the same pixels.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = std::llabs(xMajor ? dx : dy);
    Pixels out;
    // Stopping before steps leaves out the end point, and a line without length gives no pixels.
    for (long long i = 0; i < steps; ++i) {
        const long long major = (xMajor ? x0 : y0) + i * ((xMajor ? dx : dy) > 0 ? 1 : -1);
        // Twice the ideal minor coordinate times steps, compared in integers.
        const long long ideal2 = 2 * ((xMajor ? y0 : x0) * steps + i * (xMajor ? dy : dx));
        long long best = 0;
        long long bestDist = -1;
        // The search covers the coordinates used here, −60 to 59, with room to spare. It must run
        // upwards, since that order decides ties.
        for (long long m = -200; m <= 200; ++m) {
            const long long dist = std::llabs(2 * m * steps - ideal2);
            // The strict comparison keeps the smaller coordinate on a tie. For (0, 0) to (4, 1) at
            // i = 2, ideal2 is 4; m = 0 and m = 1 are both 4 away, and 0 stays.
            if (bestDist < 0 || dist < bestDist) {
                best = m;
                bestDist = dist;
            }
        }
        const long long x = xMajor ? major : best;
        const long long y = xMajor ? best : major;
        // Clipping comes after the choice of pixel, so an edge can drop pixels but not shift the
        // ones that remain.
        if (x >= 0 && x < w && y >= 0 && y < h) {
            out.insert({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return out;
}

TEST(CanvasTest, LinesMatchTheRuleWhereverTheyAreClipped)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. A range
        // of 120 gives −60 to 59, which puts many ends outside the 23 by 17 canvas.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range)) - range / 2;
    };
    for (int n = 0; n < 300; ++n) {
        // Separate statements fix the order of the draws; as arguments of one call they could be
        // evaluated in any order.
        const int x0 = next(120);
        const int y0 = next(120);
        const int x1 = next(120);
        const int y1 = next(120);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1);
        EXPECT_EQ(line(23, 17, x0, y0, x1, y1), referenceLine(23, 17, x0, y0, x1, y1));
    }
}

TEST(CanvasTest, LineToMovesThePen)
{
    Canvas c(5, 5);
    c.setPenColor(kInk);
    c.moveTo(0, 0);
    c.lineTo(2, 0);
    // Starts where the last line ended, so the corner (2, 0) is lit by this line, and (2, 2)
    // remains dark.
    c.lineTo(2, 2);
    EXPECT_EQ(lit(c, kInk), (Pixels{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST(CanvasTest, FillRectExcludesRightAndBottom)
{
    // Corners are left, top, right, bottom. {1, 1, 3, 2} covers columns 1 and 2 of row 1; parts
    // beyond the canvas are cut off; an empty or reversed rectangle paints nothing.
    const struct
    {
        Rect r;
        Pixels expected;
    } cases[] = {
        {{1, 1, 3, 2}, {{1, 1}, {2, 1}}},
        {{-1, 2, 1, 9}, {{0, 2}, {0, 3}}},
        {{2, 2, 2, 3}, {}},
        {{3, 1, 1, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top);
        Canvas canvas(4, 4);
        canvas.setBrushColor(kInk);
        canvas.fillRect(c.r);
        EXPECT_EQ(lit(canvas, kInk), c.expected);
    }
}

/// A canvas whose pixel (x, y) holds (x << 8) | y, so a copied pixel names its source.
Canvas coordinates(int w, int h)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The row has the low eight bits to itself, so heights must stay within 256.
            c.setBrushColor(static_cast<std::uint32_t>((x << 8) | y));
            c.fillRect(Rect{x, y, x + 1, y + 1});
        }
    }
    return c;
}

/// The source columns shown along row `y` of `c`, for columns first..last − 1.
std::vector<int> sourceColumns(const Canvas& c, int y, int first, int last)
{
    std::vector<int> out;
    for (int x = first; x < last; ++x) {
        out.push_back(static_cast<int>(c.pixel(x, y) >> 8));
    }
    return out;
}

TEST(CanvasTest, CopyRectMapsRectangleOntoRectangle)
{
    const Canvas src = coordinates(8, 4);
    // The expected columns are those under the middle of each destination pixel. At half width,
    // pixel 0 has its middle at source 1.0, so the columns are 1, 3, 5; mirrored from 7 down to 1,
    // the first middle is 6.5, hence 6. Pixels that receive nothing keep the 0 of a new canvas.
    const struct
    {
        const char* name;
        Rect to;
        Rect from;
        std::vector<int> columns; // source columns along destination row 0, columns 0..5
    } cases[] = {
        {"same size", {0, 0, 6, 1}, {1, 0, 7, 1}, {1, 2, 3, 4, 5, 6}},
        {"twice as wide", {0, 0, 6, 1}, {2, 0, 5, 1}, {2, 2, 3, 3, 4, 4}},
        {"half as wide", {0, 0, 3, 1}, {0, 0, 6, 1}, {1, 3, 5, 0, 0, 0}},
        {"mirrored", {0, 0, 6, 1}, {7, 0, 1, 1}, {6, 5, 4, 3, 2, 1}},
        {"partly outside the source", {0, 0, 4, 1}, {6, 0, 10, 1}, {6, 7, 0, 0, 0, 0}},
        {"empty source", {0, 0, 6, 1}, {3, 0, 3, 1}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dst(6, 2);
        dst.copyRect(c.to, src, c.from);
        EXPECT_EQ(sourceColumns(dst, 0, 0, 6), c.columns);
    }
}

TEST(CanvasTest, CopyRectShrinksRowsAndKeepsTheRestOfTheDestination)
{
    const Canvas src = coordinates(4, 6);
    // kInk is larger than any colour coordinates() makes at this size, so untouched pixels cannot
    // be mistaken for copied ones.
    Canvas dst(4, 4, kInk);
    // Six rows shrink to three, so row y shows source row 2y + 1, and the left edge at 1 moves the
    // columns by one.
    dst.copyRect(Rect{1, 0, 3, 3}, src, Rect{0, 0, 2, 6});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (x >= 1 && x < 3 && y < 3) {
                EXPECT_EQ(dst.pixel(x, y),
                          static_cast<std::uint32_t>(((x - 1) << 8) | (2 * y + 1)));
            } else {
                EXPECT_EQ(dst.pixel(x, y), kInk);
            }
        }
    }
}

TEST(CanvasTest, DrawsBitmapThroughItsColoursAtAnyPoint)
{
    TBitmapSection b;
    // Entry 5 gets red 1, green 2, blue 3, which the canvas shows as 0x010203.
    b.SetColor(5, 1, 2, 3);
    b.SetWidth(3);
    b.SetHeight(2);
    b.Bits()[static_cast<std::size_t>(b.pixelIndex(1, 1))] = 5;
    // Entry 2 is not set in this test, so 0x008000 comes from the colours a new bitmap starts
    // with.
    b.Bits()[static_cast<std::size_t>(b.pixelIndex(2, 1))] = 2;

    Canvas c(3, 3, kInk);
    c.draw(-1, -1, b);
    // Bitmap pixel (x, y) lands on (x − 1, y − 1); the last column and row keep their colour.
    EXPECT_EQ(c.pixel(0, 0), 0x010203u);
    EXPECT_EQ(c.pixel(1, 0), 0x008000u);
    EXPECT_EQ(c.pixel(2, 0), kInk);
    EXPECT_EQ(c.pixel(0, 1), kInk);

    Canvas far(3, 3, kInk);
    // Column 3 is the first one past the right edge; the next call tries a position extremely far
    // to the left. Neither may change one of the 9 pixels.
    far.draw(3, 0, b);
    far.draw(-2000000000, 0, b);
    EXPECT_EQ(lit(far, kInk).size(), 9u);
}

} // namespace
} // namespace purmok
