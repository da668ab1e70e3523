// Test curves written and read as lists of levels, with entries past the count that no
// operation may touch.
#pragma once

#include "curve/EditCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace purmok::test {

/// What the entries past the count of a test curve hold.
constexpr std::uint8_t kTailFiller = 77;

/// A curve of `levels`, its count their number, the entries after them kTailFiller.
inline EditCurve curveOf(const std::vector<int>& levels)
{
    EditCurve curve;
    curve.Points.fill(kTailFiller);
    curve.PointCount = static_cast<std::uint8_t>(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        curve.Points[i] = static_cast<std::uint8_t>(levels[i]);
    }
    return curve;
}

/// The levels of points 0..PointCount − 1.
inline std::vector<int> levelsOf(const EditCurve& curve)
{
    return {curve.Points.begin(), curve.Points.begin() + curve.PointCount};
}

/// Entries from `from` (by default the point count) up must still hold kTailFiller.
inline void expectTailUntouched(const EditCurve& curve, std::size_t from = 0)
{
    for (std::size_t i = std::max<std::size_t>(from, curve.PointCount); i < curve.Points.size();
         ++i) {
        ASSERT_EQ(curve.Points[i], kTailFiller) << "entry " << i;
    }
}

} // namespace purmok::test
