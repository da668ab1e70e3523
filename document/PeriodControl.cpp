// The period control.
#include "document/PeriodControl.h"

#include "base/Numeric.h"

#include <algorithm>

namespace purmok {

float periodAt(int position, std::int32_t scale)
{
    // Rounded to a float here: the edits and the overlay reuse the rounded value.
    return f32(Extended(position) / 100000 * scale);
}

std::optional<PeriodDecadeStep> periodDecadeStep(int position, std::int32_t scale)
{
    if (position == kMaxPeriodPosition && scale < kMaxPeriodScale) {
        return PeriodDecadeStep{scale * 10, 10, BarEndKind::LeftEnd};
    }
    if (position == kMinPeriodPosition && scale > kMinPeriodScale) {
        return PeriodDecadeStep{scale / 10, 90, BarEndKind::RightEnd};
    }
    return std::nullopt;
}

std::optional<PeriodFit> fitPeriod(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate)
{
    const std::int64_t count = std::int64_t{selEnd} - selStart + 1;
    if (count <= 0 || rate == 0) {
        return std::nullopt;
    }
    // The float duration is what the bar is set from: 50715 samples at 44100 Hz give
    // f32(1.15) = 1.1499999762, position 11, where the exact quotient would give 12.
    const float d = f32(Extended(count) / Extended(rate));
    const bool aboveOneSecond = d > 1;
    const std::int32_t scale = aboveOneSecond ? 10000 : 1000;
    const Extended raw = Extended(d) * (aboveOneSecond ? 10 : 100);
    // Limited before rounding as well, so a long selection can't overflow the conversion.
    const int position = std::clamp(roundHalfEven(std::min(raw, Extended(1000))),
                                    kMinPeriodPosition, kMaxPeriodPosition);
    return PeriodFit{d, scale, position};
}

PeriodChange movePeriodBar(const PeriodControl& from, int position)
{
    PeriodChange change{from, std::nullopt};
    PeriodControl& c = change.control;
    c.position = std::clamp(position, kMinPeriodPosition, kMaxPeriodPosition);
    // A step lands at 10 or 90, where no further step is taken.
    if (const auto step = periodDecadeStep(c.position, c.PeriodScale)) {
        c.PeriodScale = step->scale;
        c.position = step->position;
        change.pointer = step->pointer;
    }
    c.Period = periodAt(c.position, c.PeriodScale);
    return change;
}

PeriodChange fitPeriodToSelection(const PeriodControl& from, std::int32_t selStart,
                                  std::int32_t selEnd, std::uint32_t rate)
{
    const std::optional<PeriodFit> fit = fitPeriod(selStart, selEnd, rate);
    if (!fit) {
        return {from, std::nullopt};
    }
    PeriodControl scaled = from;
    scaled.PeriodScale = fit->scale;
    // The bar moves, and reports the move, only when the position changes; a bar already at the
    // fit's position keeps the fit's scale even at an end.
    PeriodChange change{scaled, std::nullopt};
    if (fit->position != from.position) {
        change = movePeriodBar(scaled, fit->position);
    }
    change.control.Period = fit->period;
    return change;
}

PeriodControl resetPeriodScale(const PeriodControl& from)
{
    PeriodControl c = from;
    c.PeriodScale = kStartPeriodScale;
    c.Period = periodAt(c.position, c.PeriodScale);
    return c;
}

} // namespace purmok
