// The edit window's picture: the background (black, or the selected stretch of the overview),
// the grid and the curve.
#pragma once

#include "curve/EditCurve.h"
#include "display/Canvas.h"
#include "document/Markers.h"

#include <cstdint>
#include <optional>

namespace purmok {

/// The edit window's size in pixels. Its drawing frame is 100 rows: value v on row 99 − v, so
/// row 99 (value 0) lies just below the visible rows.
constexpr std::int32_t kEditWidth = 255;
constexpr std::int32_t kEditHeight = 99;

/// The sound side of the overlay: the overview image it copies from, the markers over that image
/// and the current sound's length and rate.
struct OverlaySource
{
    const Canvas& Image1;
    MarkerPositions Markers;
    std::int32_t SampleCount;     ///< N of the current sound
    std::uint32_t nSamplesPerSec; ///< its rate
};

/// "scale marks": the teal grid. Horizontal lines on rows −1, 24, 49 and 74 (values
/// 100, 75, 50, 25) across the fixed width 255, and a vertical line over all 100 rows at the
/// start of every point's share of the width, or of every tenth point's from 80 points up.
void PutMemori(Canvas& Image2, std::int32_t PointCount);

/// "edit display": repaints the whole edit window. With Overlay on, the selection is recomputed
/// from the markers and its first period of sound (or all of it, scaled to its share of a period
/// when shorter) is stretched from the overview over the background; crossed markers leave it
/// black. Then the grid and the red curve, one cycle from the left edge to the right edge.
/// Returns the selection it computed, for the caller to keep as SelStart and SelEnd; none with
/// Overlay off, when the selection is not touched.
std::optional<Selection> HensyuuHyouji(Canvas& Image2, const EditCurve& Curve, float Period,
                                       bool Overlay, const OverlaySource& source);

} // namespace purmok
