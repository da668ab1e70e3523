// The numbers of the status bar.
#include "display/StatusNumbers.h"

#include "curve/CurveDrawing.h"

#include <algorithm>

namespace purmok {

// Turns sample counts, marker positions and pointer positions into the numbers a status bar shows.
// Times go through secondsText, which works in integers so that no floating-point error reaches
// the rounding. The selection and pointer functions keep no state and leave the geometry to
// SESampKeisan and curvePointerAt.
std::string secondsText(std::int64_t samples, std::uint32_t rate)
{
    if (rate == 0) {
        return "0.000";
    }
    // Milliseconds as the integer quotient of samples × 1000 by the rate, and its remainder for
    // the one rounding: exact for every 32-bit count of samples.
    const bool negative = samples < 0;
    // Negated as unsigned, since negating the lowest 64-bit value as signed would overflow.
    const std::uint64_t magnitude =
        negative ? 0U - static_cast<std::uint64_t>(samples) : static_cast<std::uint64_t>(samples);
    const std::uint64_t scaled = magnitude * 1000U;
    std::uint64_t ms = scaled / rate;
    const std::uint64_t twice = 2 * (scaled % rate);
    // A tie goes up only from an odd millisecond: 5 samples at 2000 Hz give 2 remainder 1000,
    // which stays 2.
    if (twice > rate || (twice == rate && ms % 2 == 1)) {
        ++ms;
    }
    std::string fraction = std::to_string(ms % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    // The sign is dropped when the value rounds to zero, so "-0.000" never appears.
    return (negative && ms != 0 ? "-" : "") + std::to_string(ms / 1000) + "." + fraction;
}

SelectionNumbers selectionNumbers(Selection selection, std::uint32_t rate)
{
    const std::int32_t first = selection.SelStart;
    const std::int32_t last = selection.SelEnd;
    // Widened before subtracting so the difference can't overflow; crossed ends such as 10 and 5
    // give −4, shown as 0.
    const std::int64_t count = std::max<std::int64_t>(std::int64_t{last} - first + 1, 0);
    return {first,
            last,
            count,
            secondsText(std::int64_t{first} - 1, rate),
            secondsText(last, rate),
            secondsText(count, rate)};
}

std::optional<OverviewPointerNumbers> overviewPointerNumbers(std::int32_t X, std::int32_t N,
                                                             std::uint32_t rate, std::int32_t W)
{
    if (N < 1 || W < 2) {
        return std::nullopt;
    }
    const std::int32_t column = std::clamp(X, 0, W - 1);
    const std::int32_t sample = SESampKeisan(column, column, N, W).SelStart;
    return OverviewPointerNumbers{sample, secondsText(std::int64_t{sample} - 1, rate)};
}

CurvePointerNumbers curvePointerNumbers(int pointCount, int x, int y)
{
    const int n = std::clamp(pointCount, kMinPointCount, kMaxPointCount);
    const CurvePointer p = curvePointerAt(n, x, y);
    return {p.index + 1, n, kMaxLevel - p.row};
}

} // namespace purmok
