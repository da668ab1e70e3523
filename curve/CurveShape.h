// The shape operations of the edit curve: plain functions of the curve and their input.
#pragma once

#include "curve/EditCurve.h"

#include <string_view>

namespace purmok {

/// The amplitude control of the sine fill (UpDown3): positions 0..99, each arrow step moving the
/// position by 5 and stopping at the limits.
constexpr int kMinAmplitude = 0;
constexpr int kMaxAmplitude = 99;
constexpr int kAmplitudeStep = 5;

/// The amount one step of the vertical shift moves every point, in levels.
constexpr int kVerticalShiftStep = 5;

/// An arrow of an up-down control that moves the curve or the amplitude.
enum class VerticalStepKind { Up, Down };
/// An arrow of the horizontal shift control.
enum class HorizontalStepKind { Right, Left };

/// The default shape of a new document: 40 points at the middle level 50.
void resetCurve(EditCurve& curve);

/// The point count a typed text stands for: a whole decimal number (optional sign) limited to
/// 2..255; any other text, the empty one included, gives 2. The window puts the result back in
/// the box when it differs from what was typed.
int limitPointCount(std::string_view text);

/// What the point-count box's text gives when the box loses the focus.
struct PointCountEntry
{
    int count;         ///< 2..255, as limitPointCount gives it
    bool replacesText; ///< a whole number outside 2..255: the box shows `count` instead
};

/// The point count of a typed text, and whether the box's text is to be replaced by it. Only a
/// whole number outside 2..255 is replaced ("1" becomes "2", "300" becomes "255"); any other
/// text that is not a whole number ("abc", "1.5", the empty text) gives 2 and stays as typed.
PointCountEntry readPointCount(std::string_view text);

/// Resamples the closed curve to `n` points (2..255; a count outside is limited to that range). The
/// new points sample the old curve at n evenly spaced places, the last ones on the closing segment
/// back to point 0. The place m × i ÷ n and its fraction are each rounded to a 4-byte float before
/// use, so 15 ÷ 9 reads just below 5 ÷ 3.
/// With n equal to PointCount the curve comes back unchanged.
void resampleCurve(EditCurve& curve, int n);

/// Moves every point up or down by 5 levels; a point that hits 0 or 99 stays there, so a shift
/// back does not restore it.
void shiftCurveVertically(EditCurve& curve, VerticalStepKind step);

/// Rotates the points one place: to the right the last point becomes point 0; to the left point 0
/// becomes the last point.
void shiftCurveHorizontally(EditCurve& curve, HorizontalStepKind step);

/// Reverses the order of the points; with an odd count the middle point stays.
void flipCurveLeftRight(EditCurve& curve);

/// Mirrors every level: 99 − level.
void flipCurveUpsideDown(EditCurve& curve);

/// One full period of a sine over the PointCount points: 50 at point 0, rising first, amplitude
/// p ÷ 2 levels (p the amplitude position, 0..99). Computed in extended precision with the
/// library's long double sine; the values at the half period depend on it (49, not 50).
void sineFill(EditCurve& curve, int p);

/// The "sin" button: the first sine fill of the run (`SinFirstUse` true, the document's flag)
/// sets the amplitude position to 99 and clears the flag; then the curve is filled with the
/// position. Returns the position the amplitude control is to show.
int applySineButton(EditCurve& curve, bool& SinFirstUse, int position);

/// One arrow step of the amplitude control: the first sine fill of the run sets the position to
/// 99 first; the position then moves by 5 within 0..99 and the curve is filled with the moved
/// position, so the curve always matches the control. Returns the moved position.
int stepSineAmplitude(EditCurve& curve, bool& SinFirstUse, int position, VerticalStepKind step);

} // namespace purmok
