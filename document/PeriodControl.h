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

/// Seconds of one cycle at a position (1..100) and scale: position ÷ 100000 × scale in extended
/// precision, rounded to a float (0.00001 .. 10 s).
float periodAt(int position, std::int32_t scale);

/// A decade step of the period bar: the scale and position it moves to, and the end of the bar
/// the pointer is sent to (the end the thumb lands near).
struct PeriodDecadeStep
{
    std::int32_t scale;
    int position;
    bool pointerToLeftEnd; ///< true for the step up (position 10), false for the step down (90)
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

} // namespace purmok
