// The period control: the period from the scroll bar's position and decade scale, the decade
// steps at the bar's ends, and fitting the period to the selection.
#pragma once

#include <cstdint>
#include <optional>

namespace purmok {

/// Positions of the period scroll bar, and the decade scales it is read at.
constexpr int kMinPeriodPosition = 1;
constexpr int kMaxPeriodPosition = 100;
constexpr std::int32_t kMinPeriodScale = 1;
constexpr std::int32_t kMaxPeriodScale = 10000;
/// The bar's position and scale at start-up and after a new document: 0.001 s.
constexpr int kStartPeriodPosition = 10;
constexpr std::int32_t kStartPeriodScale = 10;

/// Seconds of one cycle at a position (1..100) and scale: position ÷ 100000 × scale in extended
/// precision, rounded to a float (0.00001 .. 10 s).
float periodAt(int position, std::int32_t scale);

/// The end of the period bar the mouse pointer is sent to by a decade step: the end the thumb
/// lands near.
enum class BarEndKind {
    LeftEnd,  ///< the step up: the thumb lands at position 10
    RightEnd, ///< the step down: the thumb lands at position 90
};

/// A decade step of the period bar: the scale and position it moves to, and where the pointer
/// goes.
struct PeriodDecadeStep
{
    std::int32_t scale;
    int position;
    BarEndKind pointer;
};

/// The step taken when the bar reaches an end: at 100 below the largest scale, ten times the
/// scale at position 10 (the same period: 100 × s = 10 × 10 s); at 1 above the smallest scale, a
/// tenth of the scale at position 90 (nine times the period). None elsewhere.
std::optional<PeriodDecadeStep> periodDecadeStep(int position, std::int32_t scale);

/// The period bar set to the duration of a selection.
struct PeriodFit
{
    float period;       ///< the selection's duration, seconds
    std::int32_t scale; ///< 10000 above one second, else 1000
    int position;       ///< nearest tenth (or hundredth) of a second, limited to 1..100
};

/// Fits the period to the selection SelStart..SelEnd (1-based samples) at `rate` samples a
/// second: d = f32(count ÷ rate); above 1 s the scale is 10000 and the position d × 10, else
/// 1000 and d × 100, rounded halves to even and limited to the bar. None for a selection that
/// holds no samples (crossed markers) or a rate of 0: a period of 0 or less would break every
/// edit, so nothing changes then.
std::optional<PeriodFit> fitPeriod(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate);

/// The period control as a value: the decade scale, the bar's position and the period the edits
/// use. Period is the bar's value (periodAt) except after a fit, which sets the selection's
/// duration exactly while the bar shows the nearest position it can.
struct PeriodControl
{
    std::int32_t PeriodScale = kStartPeriodScale;                     ///< 1, 10, 100, 1000 or 10000
    int position = kStartPeriodPosition;                              ///< the bar SBHensyu, 1..100
    float Period = periodAt(kStartPeriodPosition, kStartPeriodScale); ///< seconds, > 0

    friend bool operator==(const PeriodControl&, const PeriodControl&) = default;
};

/// A change of the period control: its final state, and the end of the bar the pointer is sent
/// to when a decade step was taken (none: the pointer stays).
struct PeriodChange
{
    PeriodControl control;
    std::optional<BarEndKind> pointer;
};

/// The bar moved to `position` (limited to 1..100): at an end the decade step, then Period from
/// the position the bar ends at. Reaching the right end keeps the period; reaching the left end
/// makes it nine times longer.
PeriodChange movePeriodBar(const PeriodControl& from, int position);

/// The fit button: the fit's scale, then the bar at the fit's position, which takes the decade
/// step of an end only when the position changed (as a bar reports a change only then); Period
/// is the selection's duration in the end. Nothing changes for a selection without samples.
PeriodChange fitPeriodToSelection(const PeriodControl& from, std::int32_t selStart,
                                  std::int32_t selEnd, std::uint32_t rate);

/// A new document's period control: the bar stays where it is, the scale goes back to its start
/// value and Period is read from the bar.
PeriodControl resetPeriodScale(const PeriodControl& from);

} // namespace purmok
