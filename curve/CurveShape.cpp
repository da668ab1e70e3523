// The shape operations of the edit curve.
#include "curve/CurveShape.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace purmok {

namespace {

/// π ÷ 180 as the nearest 80-bit extended value: degrees to radians.
constexpr Extended kRadiansPerDegree = 0.017453292519943295769L;

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

std::uint8_t level(int value)
{
    return static_cast<std::uint8_t>(value);
}

} // namespace

void resetCurve(EditCurve& curve)
{
    curve.PointCount = 40;
    // Entries 0..PointCount become 50: 41 entries, one more than the point count; the entries
    // after them keep what they held.
    for (int i = 0; i <= curve.PointCount; ++i) {
        curve.Points[at(i)] = 50;
    }
}

int limitPointCount(std::string_view text)
{
    return readPointCount(text).count;
}

PointCountEntry readPointCount(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return {kMinPointCount, false};
    }
    // Saturates instead of overflowing: every number beyond the limit gives the same result.
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return {kMinPointCount, false};
        }
        value = std::min(value * 10 + (c - '0'), 1000LL);
    }
    if (negative) {
        value = -value;
    }
    const int count =
        static_cast<int>(std::clamp<long long>(value, kMinPointCount, kMaxPointCount));
    return {count, count != value};
}

void resampleCurve(EditCurve& curve, int n)
{
    // The count comes from the caller: limited here, so no point is written past the array.
    n = std::clamp(n, kMinPointCount, kMaxPointCount);
    const int m = curve.PointCount;
    assert(m >= kMinPointCount);
    const std::array<std::uint8_t, 256> old = curve.Points;
    curve.PointCount = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        // The place and its fraction are rounded to 4-byte floats: 15 ÷ 9 becomes a float just
        // below 5 ÷ 3, so the point between 3 and 6 comes out 4, not 5.
        const float x = f32(Extended(m * i) / n);
        const int c = truncToInt32(x);
        const float f = f32(Extended(x) - c);
        const int a = old[at(c % m)];
        const int b = old[at((c + 1) % m)];
        curve.Points[at(i)] = level(truncToInt32(Extended(b - a) * f + a));
    }
}

void shiftCurveVertically(EditCurve& curve, VerticalStepKind step)
{
    const int d = step == VerticalStepKind::Up ? kVerticalShiftStep : -kVerticalShiftStep;
    for (int i = 0; i < curve.PointCount; ++i) {
        curve.Points[at(i)] = level(std::clamp(curve.Points[at(i)] + d, 0, kMaxLevel));
    }
}

void shiftCurveHorizontally(EditCurve& curve, HorizontalStepKind step)
{
    const int n = curve.PointCount;
    const auto first = curve.Points.begin();
    if (step == HorizontalStepKind::Right) {
        std::rotate(first, first + n - 1, first + n);
    } else {
        std::rotate(first, first + 1, first + n);
    }
}

void flipCurveLeftRight(EditCurve& curve)
{
    std::reverse(curve.Points.begin(), curve.Points.begin() + curve.PointCount);
}

void flipCurveUpsideDown(EditCurve& curve)
{
    for (int i = 0; i < curve.PointCount; ++i) {
        curve.Points[at(i)] = level(kMaxLevel - curve.Points[at(i)]);
    }
}

void sineFill(EditCurve& curve, int p)
{
    assert(p >= kMinAmplitude && p <= kMaxAmplitude);
    const int n = curve.PointCount;
    const Extended amplitude = (Extended(p) / 100) * 50;
    for (int i = 0; i < n; ++i) {
        // std::sin on a long double is the library's sinl. The x87 fsin instruction differs near
        // π: at the half period of 40 points with p = 65 the library gives 50 and fsin 49.
        const Extended angle = ((Extended(i) / n) * 360) * kRadiansPerDegree;
        curve.Points[at(i)] = level(truncToInt32(amplitude * std::sin(angle) + 50));
    }
}

int applySineButton(EditCurve& curve, bool& SinFirstUse, int position)
{
    if (SinFirstUse) {
        SinFirstUse = false;
        position = kMaxAmplitude;
    }
    sineFill(curve, position);
    return position;
}

int stepSineAmplitude(EditCurve& curve, bool& SinFirstUse, int position, VerticalStepKind step)
{
    if (SinFirstUse) {
        SinFirstUse = false;
        position = kMaxAmplitude;
    }
    const int d = step == VerticalStepKind::Up ? kAmplitudeStep : -kAmplitudeStep;
    position = std::clamp(position + d, kMinAmplitude, kMaxAmplitude);
    sineFill(curve, position);
    return position;
}

} // namespace purmok
