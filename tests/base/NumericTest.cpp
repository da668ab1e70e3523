// The exact-arithmetic helpers: the float rounding point, truncation, rounding with halves to even,
// the fraction and the sample range limits.
#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace purmok {
namespace {

TEST(NumericTest, F32RoundsToTheNearestFloatTiesToEven)
{
    // 1 + 2^-24 lies halfway between 1 and the next float 1 + 2^-23: to the even one, 1. A
    // little more goes up. 1 + 3 × 2^-24 lies halfway between 1 + 2^-23 and 1 + 2^-22: up.
    EXPECT_EQ(f32(1.0L + 0x1p-24L), 1.0f);
    EXPECT_EQ(f32(1.0L + 0x1p-24L + 0x1p-60L), 1.0f + 0x1p-23f);
    EXPECT_EQ(f32(1.0L + 3 * 0x1p-24L), 1.0f + 0x1p-22f);
    // 1.4 s as a float lies below 1.4: the length rule relies on it.
    EXPECT_LT(Extended(f32(1.4L)), 1.4L);
}

TEST(NumericTest, TruncationGoesTowardZeroAndStaysInRange)
{
    const struct
    {
        Extended x;
        std::int32_t to32;
        std::int64_t to64;
    } cases[] = {
        {2.99L, 2, 2},
        {-2.99L, -2, -2},
        {-0.5L, 0, 0},
        {2147483647.9L, 2147483647, 2147483647},
        {2147483648.0L, 2147483647, 2147483648},
        {-2147483648.9L, -2147483648, -2147483648},
        {-2147483649.0L, -2147483648, -2147483649},
        {1e30L, 2147483647, std::numeric_limits<std::int64_t>::max()},
        {-1e30L, -2147483648, std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<Extended>::quiet_NaN(), -2147483648,
         std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(truncToInt32(c.x), c.to32);
        EXPECT_EQ(truncToInt64(c.x), c.to64);
    }
}

TEST(NumericTest, RoundingTakesHalvesToEven)
{
    const struct
    {
        Extended x;
        std::int32_t rounded;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.5000001L, 3},
        {2.4999999L, 2},
        {-126.5L, -126},
        {12.5L, 12},
        {0x1p62L, 2147483647},
        {-0x1p62L, -2147483648},
        {1e30L, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(roundHalfEven(c.x), c.rounded);
    }
}

TEST(NumericTest, SampleLimits)
{
    EXPECT_EQ(clamp8(-1), 0);
    EXPECT_EQ(clamp8(0), 0);
    EXPECT_EQ(clamp8(255), 255);
    EXPECT_EQ(clamp8(256), 255);
    EXPECT_EQ(clamp16(-32769), -32768);
    EXPECT_EQ(clamp16(-32768), -32768);
    EXPECT_EQ(clamp16(32767), 32767);
    EXPECT_EQ(clamp16(32768), 32767);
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

TEST(NumericTest, RoundHalfEvenMatchesNearbyintOnAMillionValues)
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

TEST(NumericTest, FracMatchesTheTruncatingFormOnAMillionValues)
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
