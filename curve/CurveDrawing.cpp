// Drawing the edit curve with the mouse.
#include "curve/CurveDrawing.h"

#include "base/Numeric.h"

#include <algorithm>

namespace purmok {

CurvePointer curvePointerAt(int pointCount, int x, int y)
{
    const int n = std::clamp(pointCount, kMinPointCount, kMaxPointCount);
    const int column = ((x % kCurveColumns) + kCurveColumns) % kCurveColumns;
    const int row = std::clamp(y, 0, kCurveLastRow);
    // n × column is formed exactly as an integer; the quotient is never a tie (255 is odd), so
    // rounding to nearest needs no tie rule.
    const int nearest = roundHalfEven(Extended(n * column) / 255);
    return {nearest % n, row};
}

void fillCurveLine(EditCurve& curve, int startIndex, int startRow, int endIndex, int endRow)
{
    const int n = curve.PointCount;
    const auto validIndex = [n](int i) { return i >= 0 && i < n; };
    const auto validRow = [](int r) { return r >= 0 && r <= kCurveLastRow; };
    if (!validIndex(startIndex) || !validIndex(endIndex) || !validRow(startRow) ||
        !validRow(endRow)) {
        return;
    }
    if (startIndex == endIndex) {
        for (int j = endIndex; j < n; ++j) {
            curve.Points[static_cast<std::size_t>(j)] =
                static_cast<std::uint8_t>(kMaxLevel - endRow);
        }
        return;
    }
    const bool forward = startIndex < endIndex;
    const int s = forward ? startIndex : endIndex;
    const int ys = forward ? startRow : endRow;
    const int e = forward ? endIndex : startIndex;
    const int ye = forward ? endRow : startRow;
    for (int j = s; j <= e; ++j) {
        // C++ integer division truncates toward zero.
        const int row = ys + ((j - s) * (ye - ys)) / (e - s);
        curve.Points[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(kMaxLevel - row);
    }
}

} // namespace purmok
