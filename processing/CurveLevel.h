// The edit curve read over time: the level every curve-driven edit follows.
#pragma once

#include "curve/EditCurve.h"
#include "document/Numeric.h"

#include <cassert>

namespace purmok {

/// "curve level": the level 0..99 of the periodic edit curve `t` seconds after the first selected
/// sample. The curve repeats every `Period` seconds (> 0); between two points the level is
/// interpolated linearly, and after the last point it runs back towards point 0. Not rounded:
/// each edit rounds its own level.
inline Extended CurveLevel(const EditCurve& curve, float Period, Extended t)
{
    assert(Period > 0);
    const int count = curve.PointCount;
    const Extended u = frac(t / Period);
    // Rounded to a float on purpose. Just below the end of a period p can round up to `count`
    // itself, whose point is point 0 again.
    const float p = f32(u * count);
    const int j = static_cast<int>(p);
    const float f = f32(Extended(p) - j);
    // j lies in 0..count, so one subtraction is the modulo.
    const int ia = j >= count ? j - count : j;
    const int ib = j + 1 >= count ? j + 1 - count : j + 1;
    const int a = curve.Points[static_cast<std::size_t>(ia)];
    const int b = curve.Points[static_cast<std::size_t>(ib)];
    return Extended(b - a) * f + a;
}

} // namespace purmok
