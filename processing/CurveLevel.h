// The edit curve read over time: the level every curve-driven edit follows.
#pragma once

#include "base/Numeric.h"
#include "curve/EditCurve.h"
#include "processing/LevelKernel.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace purmok {

/// Where the curve stands at one time: the points a and b around it (levels 0..99) and the float
/// fraction f of the way from a to b. The level there is (b − a) × f + a.
struct CurveReading
{
    int a = 0;
    int b = 0;
    float f = 0.0f;
};

/// The reading at float position p (0..count) along a curve of `count` points.
inline CurveReading readingAt(const EditCurve& curve, int count, float p)
{
    assert(p >= 0 && p <= static_cast<float>(count));
    const int j = static_cast<int>(p);
    // j lies in 0..count, so one subtraction is the modulo.
    const int ia = j >= count ? j - count : j;
    const int ib = j + 1 >= count ? j + 1 - count : j + 1;
    // p − j is exact in float as in extended.
    return {curve.Points[static_cast<std::size_t>(ia)], curve.Points[static_cast<std::size_t>(ib)],
            p - static_cast<float>(j)};
}

/// Where along a curve of `count` points the curve stands `t` seconds after the first selected
/// sample, in points, 0..count: f32(frac(t ÷ Period) × count), one period lasting `Period`
/// seconds (> 0). Rounded to a float on purpose. Just below the end of a period it can round up
/// to `count` itself, whose point is point 0 again.
inline float curvePosition(int count, float Period, Extended t)
{
    assert(Period > 0);
    const Extended u = frac(t / Period);
    return f32(u * count);
}

/// The curve read `t` seconds after the first selected sample; one period lasts `Period` seconds
/// (> 0). Every step in extended precision, rounded to a float where noted.
inline CurveReading readCurve(const EditCurve& curve, float Period, Extended t)
{
    const int count = curve.PointCount;
    return readingAt(curve, count, curvePosition(count, Period, t));
}

/// The level of a reading, (b − a) × f + a with b − a formed as an integer. Not rounded.
inline Extended levelOf(const CurveReading& r)
{
    return Extended(r.b - r.a) * r.f + r.a;
}

/// "curve level": the level 0..99 of the periodic edit curve `t` seconds after the first selected
/// sample. The curve repeats every `Period` seconds (> 0); between two points the level is
/// interpolated linearly, and after the last point it runs back towards point 0. Not rounded:
/// each edit rounds its own level.
inline Extended CurveLevel(const EditCurve& curve, float Period, Extended t)
{
    return levelOf(readCurve(curve, Period, t));
}

/// f32(k ÷ rate), the time in seconds of sample k of the selection, rounded to a float as the
/// selection loop reads the curve. With both below 2^24 they are floats, and a float division
/// rounds their quotient as the extended one rounded again to a float does: the extended format
/// has more than 2 × 24 + 1 bits.
inline float sampleTime(std::int32_t k, std::uint32_t rate)
{
    constexpr std::int32_t kFloatWhole = 1 << 24;
    if (k < kFloatWhole && rate < static_cast<std::uint32_t>(kFloatWhole)) {
        return static_cast<float>(k) / static_cast<float>(rate);
    }
    return f32(Extended(k) / rate);
}

/// How an edit turns the curve level c into its own level: (c − offset) ÷ divisor.
struct LevelScale
{
    int offset = 0;
    int divisor = 1;
};

/// Reads the curve at float times exactly as readCurve does: at one time, or as the edit's levels
/// over a whole run of samples. It works in double, where an x87 division and truncation cost
/// several times more, and checks each time that the extended form's position lies within the
/// same float: the extended and the double quotient differ by less than x × 2^-52, so an interval
/// of that width around the double one tells. Where the check fails (rarely, next to a rounding
/// boundary) it takes readCurve.
class CurveReader
{
public:
    CurveReader(const EditCurve& curve, float Period);

    CurveReading operator()(float t) const
    {
        const double x = double{t} / m_period;
        if (x < 0x1p52) { // also false for NaN
            const double dx = x * 0x1p-51;
            const double whole = std::trunc(x);
            const double u = x - whole;
            // The extended quotient has the same whole part when it is this far from both ends.
            if (u >= dx && u + dx < 1) {
                const double y = u * m_count;
                const double dy = m_count * dx + y * 0x1p-51;
                const auto p = static_cast<float>(y);
                if (static_cast<float>(y - dy) == p && static_cast<float>(y + dy) == p) {
                    return readingAt(m_curve, m_count, p);
                }
            }
        }
        return readExtended(t);
    }

    /// The levels f32((c − offset) ÷ divisor) of the curve at sampleTime(k, rate) for
    /// k = first .. first + n − 1 into out[0 .. n − 1]: roundedLevel(readCurve(...)) to the bit.
    /// Runs of sixteen go through `kernel`, the fastest the processor has unless given (tests
    /// give each).
    void levelRun(std::int32_t first, std::int32_t n, std::uint32_t rate, LevelScale scale,
                  float* out, levelkernel::Kernel kernel = nullptr) const;

private:
    /// readCurve at `t`; out of line, so that the common path above inlines into the loop.
    CurveReading readExtended(float t) const;

    const EditCurve& m_curve;
    int m_count;
    float m_periodFloat;
    double m_period;
    // Point j and the rise to point j + 1, packed, for every whole part j = 0 .. count of a
    // position as readingAt takes them (position `count` is point 0 again), and on periodically
    // for the vector loops' window.
    std::array<std::int32_t, levelkernel::kPointTableSize> m_points{};
};

/// f32((c − offset) ÷ divisor) for the level c of `r`, as the edits round their level: every
/// step in extended precision.
inline float roundedLevel(const CurveReading& r, int offset, int divisor)
{
    return f32((levelOf(r) - offset) / divisor);
}

} // namespace purmok
