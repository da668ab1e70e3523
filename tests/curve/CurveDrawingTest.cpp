// Drawing the curve: the point and row under the pointer, and the line fill.
#include "curve/CurveDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace purmok {
namespace {

// Checks how pointer positions become points and rows, how points become pixel columns, and how a
// drawn line becomes levels. Rows count down from the top and levels up from the bottom, so a
// level is 99 − row. Two helpers serve the line tests: flatCurve() sets the whole array to one
// level, which makes untouched points recognisable, and levels() copies out a range, both ends
// included, to compare.
struct PointerCase
{
    int pointCount;
    int x;
    int y;
    int index;
    int row;
};

TEST(CurveDrawingTest, PointerPositionGivesPointAndRow)
{
    // The column is the low 8 bits of x, so −250 and 262 both give 6; then N × column ÷ 255 is
    // rounded to the nearest point, with N itself wrapping to 0. Rows are clamped to 0..99 instead
    // of wrapped.
    const PointerCase cases[] = {
        {40, 0, 0, 0, 0},       {40, 251, 10, 39, 10}, // 40 × 251 ÷ 255 ≈ 39.37
        {40, 252, 10, 0, 10}, // ≈ 39.53: nearest is 40, which is point 0 again
        {40, 254, 10, 0, 10},   {40, 255, 10, 0, 10},  {40, -1, 10, 0, 10}, // column 255
        {40, 256, 10, 0, 10},                                               // column 0
        {40, 262, 10, 1, 10},                                               // column 6: 0.94
        {40, -250, 10, 1, 10},                                              // column 6
        {40, 3, 10, 0, 10},                                                 // 0.47
        {40, 4, 10, 1, 10},                                                 // 0.63
        {40, 100, -5, 16, 0},   // above the window: row 0, level 99
        {40, 100, 500, 16, 99}, // below: row 99, level 0
        {2, 64, 50, 1, 50},     // 2 × 64 ÷ 255 ≈ 0.502
        {2, 63, 50, 0, 50},     // ≈ 0.494
        {255, 254, 0, 254, 0},  {255, 255, 0, 0, 0},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.pointCount << " at " << c.x << ", " << c.y);
        const CurvePointer p = curvePointerAt(c.pointCount, c.x, c.y);
        EXPECT_EQ(p.index, c.index);
        EXPECT_EQ(p.row, c.row);
    }
}

TEST(CurveDrawingTest, PointColumnTruncates)
{
    EXPECT_EQ(curvePointColumn(1, 40), 6); // 6.375
    // 39 × 255 ÷ 40 is 248.6, which rounding would make 249.
    EXPECT_EQ(curvePointColumn(39, 40), 248);
    EXPECT_EQ(curvePointColumn(1, 255), 1);
}

std::vector<int> levels(const EditCurve& curve, int from, int to)
{
    std::vector<int> out;
    for (int j = from; j <= to; ++j) {
        out.push_back(curve.Points[static_cast<std::size_t>(j)]);
    }
    return out;
}

EditCurve flatCurve(std::uint8_t level)
{
    EditCurve curve;
    curve.PointCount = 40;
    curve.Points.fill(level);
    return curve;
}

TEST(CurveDrawingTest, LineFillDividesTowardZeroFromTheLowerIndex)
{
    struct Case
    {
        int startIndex, startRow, endIndex, endRow;
        std::vector<int> expected; // levels of points 2..5
    };
    // From 89 down to 49 in three steps the offsets are −40 ÷ 3 = −13 and −80 ÷ 3 = −26, giving 76
    // and 63; rounding down would give 75 and 62. Rising from 49, offsets 13 and 26 give 62 and
    // 75.
    const Case cases[] = {
        {2, 10, 5, 50, {89, 76, 63, 49}},
        {5, 50, 2, 10, {89, 76, 63, 49}}, // drawn the other way: the same points
        {2, 50, 5, 10, {49, 62, 75, 89}},
        {5, 10, 2, 50, {49, 62, 75, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startIndex << "," << c.startRow << " to " << c.endIndex
                                        << "," << c.endRow);
        EditCurve curve = flatCurve(7);
        fillCurveLine(curve, c.startIndex, c.startRow, c.endIndex, c.endRow);
        EXPECT_EQ(levels(curve, 2, 5), c.expected);
        EXPECT_EQ(curve.Points[1], 7); // outside the line: untouched
        EXPECT_EQ(curve.Points[6], 7);
    }
}

TEST(CurveDrawingTest, AClickWithoutMovementFillsToTheLastPoint)
{
    EditCurve curve = flatCurve(7);
    // With equal indices the end row decides: 99 − 30 = 69 goes to points 37 to 39, and the start
    // row's 79 appears nowhere.
    fillCurveLine(curve, 37, 20, 37, 30);
    EXPECT_EQ(levels(curve, 35, 39), (std::vector<int>{7, 7, 69, 69, 69}));
    EXPECT_EQ(curve.Points[40], 7); // beyond PointCount: never written
}

TEST(CurveDrawingTest, OutOfRangeEndsWriteNothing)
{
    const EditCurve before = flatCurve(7);
    // One value is out of range in each case: index −1, index 40 (equal to PointCount), row −1 and
    // row 100. Rows are refused here, not clamped as they are for the pointer.
    for (const auto& [si, sr, ei, er] : {std::array{-1, 0, 3, 0}, std::array{0, 0, 40, 0},
                                         std::array{0, -1, 3, 0}, std::array{0, 0, 3, 100}}) {
        EditCurve curve = before;
        fillCurveLine(curve, si, sr, ei, er);
        EXPECT_EQ(curve.Points, before.Points);
    }
}

} // namespace
} // namespace purmok
