// The shape operations of the edit curve.
#include "curve/CurveShape.h"

namespace purmok {

void resetCurve(EditCurve& curve)
{
    curve.PointCount = 40;
    // One entry more than the point count, as the new-document step has always written.
    for (int i = 0; i <= curve.PointCount; ++i) {
        curve.Points[static_cast<std::size_t>(i)] = 50;
    }
}

} // namespace purmok
