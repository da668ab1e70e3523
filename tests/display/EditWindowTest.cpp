// Tests of the edit window's picture: background, overlay, grid and curve.
#include "display/EditWindow.h"

#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace purmok {
namespace {

constexpr std::uint32_t kInk = 0x123456;

/// An overview image whose pixel (x, y) holds (x << 8) | y | 0x800000, so an overlay pixel names
/// its source and differs from black, teal and red.
Canvas namedOverview()
{
    Canvas c(kOverviewWidth, 105);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            c.setBrushColor(0x800000u | static_cast<std::uint32_t>((x << 8) | y));
            c.fillRect(Rect{x, y, x + 1, y + 1});
        }
    }
    return c;
}

bool fromOverview(std::uint32_t p)
{
    return (p & 0x800000u) != 0 && p != kClRed;
}
int sourceX(std::uint32_t p)
{
    return static_cast<int>((p >> 8) & 0x7FFF);
}
int sourceY(std::uint32_t p)
{
    return static_cast<int>(p & 0xFF);
}

EditCurve flatCurve(std::uint8_t count, std::uint8_t level = 50)
{
    EditCurve curve;
    curve.PointCount = count;
    curve.Points.fill(level);
    return curve;
}

struct Window
{
    Canvas image{kEditWidth, kEditHeight, kInk};
    Canvas overview = namedOverview();
    MarkerPositions markers;
    std::int32_t sampleCount = 11025;

    /// Draws with the selection the markers give for the sound.
    void draw(const EditCurve& curve, float period, bool overlay)
    {
        HensyuuHyouji(image, curve, period, overlay,
                      OverlaySource{overview, markers, markers.selection(sampleCount), 11025});
    }
    /// Columns of row y in `color`.
    std::vector<int> columnsOf(int y, std::uint32_t color) const
    {
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color) {
                xs.push_back(x);
            }
        }
        return xs;
    }
};

/// The duration of the markers' selection, as the window computes it.
float selectionSeconds(const MarkerPositions& m, std::int32_t n)
{
    const Selection sel = m.selection(n);
    return f32(static_cast<Extended>(sel.SelEnd - sel.SelStart + 1) / 11025);
}

TEST(EditWindowTest, OverlayOffIsBlackWithGridAndCurve)
{
    Window w;
    const EditCurve curve = flatCurve(80);
    w.draw(curve, 0.001f, false);
    const std::vector<int> gridColumns{0, 31, 63, 95, 127, 159, 191, 223};
    for (int y = 0; y < kEditHeight; ++y) {
        SCOPED_TRACE(y);
        for (int x = 0; x < kEditWidth; ++x) {
            std::uint32_t expected = kClBlack;
            if (y == 49) {
                expected = kClRed; // the flat curve at level 50, drawn last
            } else if (y == 24 || y == 74 ||
                       std::find(gridColumns.begin(), gridColumns.end(), x) != gridColumns.end()) {
                expected = kClTeal;
            }
            ASSERT_EQ(w.image.pixel(x, y), expected) << x;
        }
    }
}

TEST(EditWindowTest, VerticalGridLinesFollowThePointCount)
{
    std::vector<int> every10;
    for (int x = 0; x <= 250; x += 10) {
        every10.push_back(x);
    }
    const struct
    {
        std::uint8_t count;
        std::vector<int> columns;
    } cases[] = {
        {2, {0, 127}},  {3, {0, 85, 170}}, {79, {}}, {80, {0, 31, 63, 95, 127, 159, 191, 223}},
        {255, every10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.count});
        Window w;
        w.draw(flatCurve(c.count), 0.001f, false);
        if (c.count == 79) {
            EXPECT_EQ(w.columnsOf(10, kClTeal).size(), 79u);
        } else {
            EXPECT_EQ(w.columnsOf(10, kClTeal), c.columns);
        }
        // Vertical lines reach the last visible row.
        EXPECT_EQ(w.image.pixel(0, kEditHeight - 1), kClTeal);
    }
}

TEST(EditWindowTest, CurveRunsOneCycleAcrossTheWindow)
{
    Window w;
    EditCurve curve = flatCurve(2);
    curve.Points[0] = 99; // top row
    curve.Points[1] = 0;  // row 99, below the window
    w.draw(curve, 0.001f, false);
    EXPECT_EQ(w.image.pixel(0, 0), kClRed);
    // The line down to (127, 99) is visible to row 98; the line back up starts below the window
    // and ends short of (255, 0).
    EXPECT_EQ(w.columnsOf(98, kClRed), (std::vector<int>{126, 128}));
    EXPECT_EQ(w.columnsOf(0, kClRed), (std::vector<int>{0}));
    EXPECT_EQ(w.columnsOf(1, kClRed), (std::vector<int>{1, 254}));
}

TEST(EditWindowTest, VertexColumnsAreTruncated)
{
    // Point i stands at column Trunc(W2 × i ÷ PointCount): with W2 = 255 and 40 points 6.375,
    // 12.75 and 19.125 give 6, 12 and 19.
    const struct
    {
        int point;
        int column;
    } cases[] = {{1, 6}, {2, 12}, {3, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        Window w;
        EditCurve curve = flatCurve(40);
        curve.Points[static_cast<std::size_t>(c.point)] = 99; // the top row
        w.draw(curve, 0.001f, false);
        EXPECT_EQ(w.columnsOf(0, kClRed), std::vector<int>{c.column});
    }
}

TEST(EditWindowTest, HalfAPeriodFillsTheLeftHalfFromTheSelection)
{
    Window w;
    w.markers.Bevel1Left = 100;
    w.markers.Bevel2Left = 199; // E = 200
    const float d = selectionSeconds(w.markers, w.sampleCount);
    w.draw(flatCurve(2), 2 * d, true);
    // Row 10 holds no grid line except at columns 0 and 127, and no curve.
    std::vector<int> fromSource;
    std::vector<int> sourceColumns;
    for (int x = 0; x < kEditWidth; ++x) {
        const std::uint32_t p = w.image.pixel(x, 10);
        if (fromOverview(p)) {
            fromSource.push_back(x);
            sourceColumns.push_back(sourceX(p));
        } else if (x != 0 && x != 127) {
            EXPECT_EQ(p, kClBlack) << x;
        }
    }
    std::vector<int> expected;
    for (int x = 1; x <= 126; ++x) {
        expected.push_back(x);
    }
    EXPECT_EQ(fromSource, expected);
    // Columns S..E − 1 spread over the filled part, in order (column 0 lies under the grid).
    ASSERT_FALSE(sourceColumns.empty());
    EXPECT_TRUE(std::is_sorted(sourceColumns.begin(), sourceColumns.end()));
    EXPECT_LE(sourceColumns.front(), 101);
    EXPECT_GE(sourceColumns.front(), 100);
    EXPECT_EQ(sourceColumns.back(), 199);
}

TEST(EditWindowTest, OverlaySourceRowsAreTheBitmapsRows)
{
    Window w;
    w.draw(flatCurve(2), 0.001f, true);
    // 104 source rows (0..103) onto 99: the top row shows row 0, the bottom row shows row 103.
    EXPECT_EQ(sourceY(w.image.pixel(5, 0)), 0);
    EXPECT_EQ(sourceY(w.image.pixel(5, kEditHeight - 1)), 103);
}

TEST(EditWindowTest, PeriodWithinTheSelectionStretchesTheFirstPeriod)
{
    const struct
    {
        const char* name;
        float share; // the period as a share of the selection
        int lastSourceColumn;
    } cases[] = {
        // r = E: one column wider than the columns between the markers.
        {"exactly one period", 1.0f, 200},
        {"half the selection", 0.5f, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.markers.Bevel1Left = 100;
        w.markers.Bevel2Left = 199;
        const float d = selectionSeconds(w.markers, w.sampleCount);
        w.draw(flatCurve(2), c.share * d, true);
        EXPECT_EQ(sourceX(w.image.pixel(1, 10)), 100);
        EXPECT_EQ(sourceX(w.image.pixel(kEditWidth - 1, 10)), c.lastSourceColumn);
        for (int x = 1; x < kEditWidth; ++x) {
            if (x != 127) {
                ASSERT_TRUE(fromOverview(w.image.pixel(x, 10))) << x;
            }
        }
    }
}

TEST(EditWindowTest, CrossedMarkersLeaveTheBackgroundBlack)
{
    Window w;
    w.markers.Bevel1Left = 300;
    w.markers.Bevel2Left = 99;
    ASSERT_LT(w.markers.selection(w.sampleCount).SelEnd,
              w.markers.selection(w.sampleCount).SelStart);
    w.draw(flatCurve(2), 0.001f, true);
    for (int y = 0; y < kEditHeight; ++y) {
        for (int x = 0; x < kEditWidth; ++x) {
            const std::uint32_t p = w.image.pixel(x, y);
            ASSERT_TRUE(p == kClBlack || p == kClTeal || p == kClRed) << x << "," << y;
        }
    }
}

TEST(EditWindowTest, RedrawReplacesThePreviousPicture)
{
    Window once;
    once.draw(flatCurve(40), 0.001f, true);
    Window twice;
    twice.draw(flatCurve(40), 0.001f, false);
    twice.draw(flatCurve(40), 0.001f, true);
    EXPECT_TRUE(std::equal(once.image.pixels().begin(), once.image.pixels().end(),
                           twice.image.pixels().begin()));
}

} // namespace
} // namespace purmok
