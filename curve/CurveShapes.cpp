// The built-in shapes of the curve menu.
#include "curve/CurveShapes.h"

#include "base/Numeric.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace purmok {

namespace {

/// trunc(49.5 × num ÷ den + 50) for num ÷ den in −1..1, den > 0, exactly: (99 × num + 100 × den)
/// ÷ (2 × den) is at least den ÷ (2 × den) > 0, so the integer division is the truncation.
int levelOfFraction(int num, int den)
{
    assert(den > 0 && num >= -den && num <= den);
    return (99 * num + 100 * den) / (2 * den);
}

/// The shape's value at point i of n as num ÷ den.
struct Fraction
{
    int num;
    int den;
};

Fraction shapeValue(ShapeKind shape, int i, int n)
{
    switch (shape) {
    case ShapeKind::Triangle:
        // Rises 4 per cycle to 1 at a quarter, falls to −1 at three quarters, rises to 0.
        if (4 * i <= n) {
            return {4 * i, n};
        }
        if (4 * i <= 3 * n) {
            return {2 * n - 4 * i, n};
        }
        return {4 * i - 4 * n, n};
    case ShapeKind::SawUp:
        return {2 * i - (n - 1), n - 1};
    case ShapeKind::SawDown:
        return {(n - 1) - 2 * i, n - 1};
    case ShapeKind::Square:
        return {2 * i < n ? 1 : -1, 1};
    case ShapeKind::Decay:
        break;
    }
    assert(false);
    return {0, 1};
}

/// A 32-bit integer hash whose output bits each depend on every input bit (the "lowbias32"
/// mixer: two multiply and xor-shift rounds). Plain unsigned arithmetic, so every machine gives
/// the same values.
std::uint32_t mix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

void fillShape(EditCurve& curve, ShapeKind shape)
{
    const int n = curve.PointCount;
    assert(n >= kMinPointCount);
    for (int i = 0; i < n; ++i) {
        int level = 0;
        if (shape == ShapeKind::Decay) {
            const Extended v = 2 * std::exp(-4 * (Extended(i) / n)) - 1;
            level = truncToInt32(49.5L * v + 50);
        } else {
            const Fraction v = shapeValue(shape, i, n);
            level = levelOfFraction(v.num, v.den);
        }
        curve.Points[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(level);
    }
}

int randomStepLevel(std::uint32_t seed, int step)
{
    const std::uint32_t h = mix(mix(seed) + static_cast<std::uint32_t>(step));
    // The high bits scaled to 0..99: each level comes up 42949672 or 42949673 times in 2^32.
    return static_cast<int>((std::uint64_t{h} * (kMaxLevel + 1)) >> 32);
}

void fillRandomSteps(EditCurve& curve, std::uint32_t seed)
{
    const int n = curve.PointCount;
    assert(n >= kMinPointCount);
    for (int i = 0; i < n; ++i) {
        curve.Points[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(randomStepLevel(seed, kRandomStepsPerCycle * i / n));
    }
}

} // namespace purmok
