// The edit window painter and its grid.
#include "display/EditWindow.h"

#include "base/Numeric.h"
#include "curve/CurveDrawing.h"

namespace purmok {

namespace {

/// The rows of the drawing frame that the background and the vertical grid lines cover.
constexpr std::int32_t kFrameRows = 100;

/// Copies the selected stretch of the overview into the edit window's background, or leaves it
/// black when the markers are crossed.
void paintOverlay(Canvas& Image2, float Period, const OverlaySource& source)
{
    const std::int32_t W2 = Image2.width();
    const std::int32_t H2 = Image2.height();
    const std::int32_t H1 = source.Image1.height();
    const std::int32_t S = source.Markers.start();
    const std::int32_t E = source.Markers.end();
    const Selection& sel = source.selection;

    // The selection's duration in seconds, kept as a float on purpose: it is compared with the
    // float period as it stands.
    const float D = f32(static_cast<Extended>(std::int64_t{sel.SelEnd} - sel.SelStart + 1) /
                        static_cast<Extended>(source.nSamplesPerSec));

    Image2.setBrushColor(kClBlack);
    if (!(D > 0.0f)) {
        Image2.fillRect(Rect{0, 0, W2, kFrameRows});
    } else if (Period > D) {
        // Shorter than one period: the selection takes its share of the width, the rest is black.
        Image2.fillRect(Rect{0, 0, W2, kFrameRows});
        const std::int32_t w = truncToInt32(
            static_cast<Extended>(D) / static_cast<Extended>(Period) * static_cast<Extended>(W2));
        Image2.copyRect(Rect{0, 0, w, H2}, source.Image1, Rect{S, 0, E, H1 - 1});
    } else {
        // The first period from the start marker on fills the window; when the selection is
        // exactly one period long, r = E and the source is one column wider than the selection.
        const std::int32_t r =
            truncToInt32(static_cast<Extended>(Period) / static_cast<Extended>(D) *
                         static_cast<Extended>(E - S)) +
            S;
        Image2.copyRect(Rect{0, 0, W2, H2}, source.Image1, Rect{S, 0, r + 1, H1 - 1});
    }
}

} // namespace

void PutMemori(Canvas& Image2, std::int32_t PointCount)
{
    Image2.setPenColor(kClTeal);
    for (std::int32_t k = 0; k <= 75; k += 25) {
        Image2.moveTo(0, k - 1);
        Image2.lineTo(255, k - 1);
    }
    const std::int32_t step = PointCount >= 80 ? 10 : 1;
    for (std::int32_t i = 0; i < PointCount; i += step) {
        const std::int32_t x = curvePointColumn(i, PointCount);
        Image2.moveTo(x, 0);
        Image2.lineTo(x, kFrameRows);
    }
}

void HensyuuHyouji(Canvas& Image2, const EditCurve& Curve, float Period, bool Overlay,
                   const OverlaySource& source)
{
    if (Overlay) {
        paintOverlay(Image2, Period, source);
    } else {
        Image2.setBrushColor(kClBlack);
        Image2.fillRect(Rect{0, 0, Image2.width(), kFrameRows});
    }
    PutMemori(Image2, Curve.PointCount);

    const std::int32_t W2 = Image2.width();
    const std::int32_t count = Curve.PointCount;
    Image2.setPenColor(kClRed);
    Image2.moveTo(0, kMaxLevel - Curve.Points[0]);
    for (std::int32_t i = 1; i <= count; ++i) {
        Image2.lineTo(W2 * i / count,
                      kMaxLevel - Curve.Points[static_cast<std::size_t>(i % count)]);
    }
}

} // namespace purmok
