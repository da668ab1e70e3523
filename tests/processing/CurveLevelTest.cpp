// The curve read over time, the noise generator, and the fast forms of the exact arithmetic the
// edits use, proved against their straightforward forms.
#include "processing/CurveLevel.h"
#include "document/Numeric.h"
#include "processing/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace purmok {
namespace {

EditCurve curveOf(std::initializer_list<int> points)
{
    EditCurve curve;
    curve.PointCount = static_cast<std::uint8_t>(points.size());
    std::size_t i = 0;
    for (int level : points) {
        curve.Points[i++] = static_cast<std::uint8_t>(level);
    }
    return curve;
}

TEST(RandomIntTest, StartsFromSeedZeroWithZeroThen2056)
{
    std::uint32_t seed = 0;
    EXPECT_EQ(RandomInt(seed, 65536), 0u);
    EXPECT_EQ(RandomInt(seed, 65536), 2056u);
}

TEST(RandomIntTest, AdvancesTheSeedAlsoForAnEmptyRange)
{
    std::uint32_t seed = 0;
    EXPECT_EQ(RandomInt(seed, 0), 0u);
    EXPECT_EQ(seed, 1u);
    EXPECT_EQ(RandomInt(seed, 65536), 2056u);
}

TEST(RandomIntTest, StaysBelowTheRange)
{
    std::uint32_t seed = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t n = static_cast<std::uint32_t>(i % 300);
        const std::uint32_t r = RandomInt(seed, n);
        EXPECT_TRUE(n == 0 ? r == 0 : r < n) << i;
    }
}

struct LevelCase
{
    const char* what;
    std::initializer_list<int> points;
    float period;
    Extended t;
    Extended level;
};

TEST(CurveLevelTest, ReadsThePeriodicCurve)
{
    const LevelCase cases[] = {
        {"time 0 is point 0 exactly", {37, 80, 5}, 0.001f, 0, 37},
        // Two points: up from point 0 to point 1 in the first half, back down in the second.
        {"two points, quarter", {10, 90}, 1.0f, 0.25L, 50},
        {"two points, half", {10, 90}, 1.0f, 0.5L, 90},
        {"two points, back to point 0", {10, 90}, 1.0f, 0.75L, 50},
        {"two points, next period", {10, 90}, 1.0f, 1.125L, 30},
        {"after the last point towards point 0", {0, 0, 0, 60}, 1.0f, 0.875L, 30},
        {"period shorter than the time step", {0, 30, 60}, 0.1875f, 0.25L, 30},
        {"period shorter than the time step, next", {0, 30, 60}, 0.1875f, 0.5L, 60},
        {"period shorter than the time step, wraps", {0, 30, 60}, 0.1875f, 0.75L, 0},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CurveLevel(curveOf(c.points), c.period, c.t), c.level);
    }
}

TEST(CurveLevelTest, APositionRoundingUpToTheCountTakesPointZero)
{
    // Just below a whole period u × 3 rounds to the float 3: point 0, then towards point 1.
    const EditCurve curve = curveOf({20, 70, 99});
    EXPECT_EQ(CurveLevel(curve, 1.0f, 1.0L - 0x1p-40L), 20);
}

/// Bit-for-bit equality of two extended values (−0 and +0 differ).
bool sameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

/// Random extended values spread over many magnitudes and both signs, with exact halves mixed in.
class ExtendedSource
{
public:
    Extended next()
    {
        const int kind = static_cast<int>(m_gen() % 4);
        const Extended sign = (m_gen() & 1) ? -1 : 1;
        if (kind == 0) {
            // An exact half or whole number.
            return sign * Extended(static_cast<std::int64_t>(m_gen() % 2000000)) / 2;
        }
        const int exponent = static_cast<int>(m_gen() % 140) - 70;
        const Extended mantissa = Extended(m_gen()) / Extended(0x1p64L);
        return sign * std::ldexp(mantissa, exponent);
    }

private:
    std::mt19937_64 m_gen{20261215};
};

TEST(FastArithmeticTest, RoundHalfEvenMatchesNearbyintOnAMillionValues)
{
    ExtendedSource source;
    for (int i = 0; i < 1000000; ++i) {
        const Extended x = source.next();
        ASSERT_EQ(roundHalfEven(x), truncToInt32(std::nearbyint(x))) << static_cast<double>(x);
    }
    EXPECT_EQ(roundHalfEven(2.5L), 2);
    EXPECT_EQ(roundHalfEven(-126.5L), -126);
    EXPECT_EQ(roundHalfEven(1e30L), std::numeric_limits<std::int32_t>::max());
}

TEST(FastArithmeticTest, FracMatchesTheTruncatingFormOnAMillionValues)
{
    ExtendedSource source;
    for (int i = 0; i < 1000000; ++i) {
        const Extended x = source.next();
        ASSERT_TRUE(sameBits(frac(x), x - std::trunc(x))) << static_cast<double>(x);
    }
    for (Extended x : {-0.0L, 0.0L, -1.0L, 0x1p63L, -0x1p63L, 0x1p70L + 1}) {
        EXPECT_TRUE(sameBits(frac(x), x - std::trunc(x))) << static_cast<double>(x);
    }
}

} // namespace
} // namespace purmok
