// Drawing the edit curve with the mouse: the point and level under the pointer, and the straight
// line written between two points.
#pragma once

#include "curve/EditCurve.h"

#include <cstdint>

namespace purmok {

/// Width of the edit window in columns and the highest row: the columns 0..255 span one period
/// of the curve, the rows 0..99 run from level 99 at the top down to level 0.
constexpr int kCurveColumns = 256;
constexpr int kCurveLastRow = 99;

/// Where the pointer falls on the curve.
struct CurvePointer
{
    int index; ///< the point under the pointer, 0..PointCount − 1
    int row;   ///< the pointer row limited to 0..99; the level is 99 − row
};

/// The point and row under the pointer at (x, y), pixels from the edit window's top-left corner;
/// either may lie outside the window while the left button holds the pointer. The column is x
/// modulo 256 (x = −1 is column 255, x = 256 column 0), so a stroke beyond an edge goes on at the
/// other end; the row is y limited to 0..99. The point is the column's position N × column ÷ 255
/// rounded to the nearest point, modulo N: the last columns round to N and give point 0 again.
/// The quotient never lies halfway between two points, since 255 is odd. `pointCount` is 2..255.
CurvePointer curvePointerAt(int pointCount, int x, int y);

/// The column at which the edit window draws point `index`: index × 255 div N.
constexpr int curvePointColumn(int index, int pointCount)
{
    return index * 255 / pointCount;
}

/// Writes the straight line from the point (startIndex, startRow) to (endIndex, endRow), rows as
/// curvePointerAt gives them. The same index at both ends fills from that point to the last point
/// with the end's level. Otherwise every point from the lower index to the higher takes the row
/// ys + (j − s) × (ye − ys) ÷ (e − s), divided toward zero from the lower-index end (s, ys), so
/// the line drawn either way gives the same points and both ends get their own levels. Indices
/// out of 0..PointCount − 1 or rows out of 0..99 write nothing.
void fillCurveLine(EditCurve& curve, int startIndex, int startRow, int endIndex, int endRow);

} // namespace purmok
