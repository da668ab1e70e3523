// The built-in shapes of the curve menu: each fills the curve's current points with one cycle.
#pragma once

#include "curve/EditCurve.h"

#include <cstdint>

namespace purmok {

/// The shapes that need no input beyond the point count.
enum class ShapeKind {
    Triangle, ///< in phase with the sine: 50 at point 0, 99 at a quarter, 0 at three quarters
    SawUp,    ///< a ramp from 0 at point 0 to 99 at the last point
    SawDown,  ///< the ramp the other way: 99 at point 0 to 0 at the last point
    Square,   ///< 99 over the first half of the points, 0 over the rest
    Decay,    ///< from 99 at point 0 exponentially down, to 1/e^4 of the height after one cycle
};

/// Random steps: this many stretches of one level each per cycle.
constexpr int kRandomStepsPerCycle = 8;

/// Fills points 0..PointCount − 1 with one cycle of `shape`. Like the sine fill at its largest
/// amplitude, each point is trunc(49.5 × v + 50) for the shape's value v in −1..1 at the point's
/// place i ÷ N in the cycle, so v = 1 gives 99, v = 0 gives 50 and v = −1 gives 0. The
/// triangle, the ramps and the square take v as an exact fraction, so the truncation is exact;
/// the decay takes v = 2 × e^(−4 × i ÷ N) − 1 in extended precision. Entries from PointCount up
/// are left alone.
void fillShape(EditCurve& curve, ShapeKind shape);

/// The level 0..99 of step `step` (0..7) of the random steps from `seed`: the same on every
/// machine, from a hash of the seed and the step.
int randomStepLevel(std::uint32_t seed, int step);

/// Fills points 0..PointCount − 1 with kRandomStepsPerCycle steps: point i takes the level of
/// step 8 × i div N. The same seed gives the same eight levels at every point count.
void fillRandomSteps(EditCurve& curve, std::uint32_t seed);

} // namespace purmok
