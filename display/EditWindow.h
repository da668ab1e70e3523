// The edit window's picture: the background (black, or the selected stretch of the overview),
// the grid and the curve.
#pragma once

#include "curve/EditCurve.h"
#include "display/Canvas.h"
#include "document/Markers.h"

#include <cstdint>

namespace purmok {

/// The edit window's size in pixels. Its drawing frame is 100 rows: value v on row 99 − v, so
/// row 99 (value 0) lies just below the visible rows.
constexpr std::int32_t kEditWidth = 255;
constexpr std::int32_t kEditHeight = 99;

/// The sound side of the overlay: the overview image it copies from, the markers over that image,
/// the selection they give and the current sound's rate.
struct OverlaySource
{
    const Canvas& Image1;
    MarkerPositions Markers;
    Selection selection;          ///< SelStart..SelEnd of the current sound
    std::uint32_t nSamplesPerSec; ///< its rate
};

/// "scale marks": the teal grid. Horizontal lines on rows −1, 24, 49 and 74 (values
/// 100, 75, 50, 25) across the fixed width 255, and a vertical line over all 100 rows at the
/// start of every point's share of the width, or of every tenth point's from 80 points up.
void PutMemori(Canvas& Image2, std::int32_t PointCount);

/// "edit display": repaints the whole edit window. With Overlay on, the selection's first period
/// of sound (or all of it, scaled to its share of a period when shorter) is stretched from the
/// overview over the background; a selection without samples (crossed markers) leaves it black.
/// Then the grid and the red curve, one cycle from the left edge to the right edge.
void HensyuuHyouji(Canvas& Image2, const EditCurve& Curve, float Period, bool Overlay,
                   const OverlaySource& source);

} // namespace purmok
