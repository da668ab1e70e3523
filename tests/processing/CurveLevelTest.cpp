// The curve read over time, the noise generator, and the fast forms of the edit rules, proved
// against their straightforward forms.
#include "processing/CurveLevel.h"
#include "base/Numeric.h"
#include "curve/CurveShape.h"
#include "processing/Conversion.h"
#include "processing/EditRules.h"
#include "processing/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace purmok {
namespace {

// Checks the reading of a periodic curve and the random generator against known values, then
// compares each fast form with a slower one that works in extended precision. EditInputSource
// supplies curves, periods, times and samples from a fixed seed, and both forms get the same
// input. The results must be equal to the last bit, with no tolerance, because the fast forms
// stand in for the slow ones and a difference of one rounding could change a sample. curveOf
// builds the small curves written out by hand.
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
    // The same 2056 as the second draw above: a draw with range 0 moves the seed just as an
    // ordinary one does. A shortcut for 0 that skipped the step would shift all later noise.
    EXPECT_EQ(RandomInt(seed, 65536), 2056u);
}

TEST(RandomIntTest, StaysBelowTheRange)
{
    std::uint32_t seed = 0;
    for (int i = 0; i < 10000; ++i) {
        // The ranges run through 0 to 299 over and over on one running seed, so the empty range
        // also turns up between ordinary draws.
        const std::uint32_t n = static_cast<std::uint32_t>(i % 300);
        const std::uint32_t r = RandomInt(seed, n);
        EXPECT_TRUE(n == 0 ? r == 0 : r < n) << i;
    }
}

struct LevelCase
{
    const char* what;
    // Only a view of the braced list. It stays valid because the table is initialised in place; a
    // LevelCase copied out of the table must not outlive it.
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
        // The position is the fraction of t ÷ period times the point count. For {10, 90} at 1.125
        // periods that is 0.125 × 2 = 0.25, a quarter of the way from 10 to 90, so 30. With period
        // 0.1875 and t 0.25 the quotient is 1.333..., and a third of three points is point 1, so
        // 30.
        EXPECT_EQ(CurveLevel(curveOf(c.points), c.period, c.t), c.level);
    }
}

TEST(CurveLevelTest, APositionRoundingUpToTheCountTakesPointZero)
{
    // Just below a whole period u × 3 rounds to the float 3: point 0, then towards point 1.
    const EditCurve curve = curveOf({20, 70, 99});
    // The position is 3 − 3 × 2^-40, while floats just below 3 lie 2^-22 apart, so it becomes 3
    // exactly. Index 3 is past the three points in use and has to wrap to point 0.
    EXPECT_EQ(CurveLevel(curve, 1.0f, 1.0L - 0x1p-40L), 20);
}

/// Random curves, periods, times and samples for the rewrites below.
class EditInputSource
{
public:
    EditCurve curve()
    {
        EditCurve c;
        // From 2 to 255 points, the most an 8-bit count can hold.
        c.PointCount = static_cast<std::uint8_t>(2 + m_gen() % 254);
        for (std::uint8_t& level : c.Points) {
            level = static_cast<std::uint8_t>(m_gen() % 100);
        }
        return c;
    }
    /// Periods from 10 µs to 10 s, as the period control reaches them, and odd floats between.
    float period()
    {
        // The power of ten runs from 10^-5 to 10 and the factor below from 0.01 to 9.99. Draws of
        // 3 and 249, for example, give 0.01 × 2.5 = 0.025 s.
        const float decade = std::pow(10.0f, static_cast<float>(m_gen() % 7) - 5);
        return static_cast<float>(decade * static_cast<float>(1 + m_gen() % 999) / 100);
    }
    /// Sample times of up to 2^24 samples at the usual rates and at odd ones.
    float time()
    {
        static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 8000, 1, 96001};
        const std::uint32_t rate = kRates[m_gen() % 6];
        // Sample numbers below 2^24 are exact in a float. The division is done in extended
        // precision and then rounded to float, as the sample times are in the run test below.
        return static_cast<float>(Extended(m_gen() % (1u << 24)) / rate);
    }
    /// A reading with a fraction anywhere in 0..1, including tiny ones and 0.
    CurveReading reading()
    {
        const int kind = static_cast<int>(m_gen() % 8);
        // One reading in eight has fraction 0. Another one in eight is a small number scaled down
        // by 2^12 to 2^71, which reaches from 2^-71 up to 1 itself. The rest are 24-bit fractions
        // below 1.
        const float f = kind == 0   ? 0.0f
                        : kind == 1 ? std::ldexp(static_cast<float>(m_gen() % 4096) + 1,
                                                 -static_cast<int>(12 + m_gen() % 60))
                                    : static_cast<float>(m_gen() % (1u << 24)) / 0x1p24f;
        return {static_cast<int>(m_gen() % 100), static_cast<int>(m_gen() % 100), f};
    }
    // A number from 0 to n − 1; n must not be 0.
    std::int32_t below(std::uint32_t n) { return static_cast<std::int32_t>(m_gen() % n); }

private:
    // A fixed seed makes a failure come back with the same inputs on the next run.
    std::mt19937_64 m_gen{42};
};

TEST(FastArithmeticTest, CurveReaderMatchesReadCurveOnAMillionTimes)
{
    EditInputSource source;
    for (int i = 0; i < 1000; ++i) {
        const EditCurve curve = source.curve();
        const float period = source.period();
        // The reader is built once for a curve and period and then asked for many times, so
        // anything it works out in advance is tested over all of them.
        const CurveReader reader(curve, period);
        for (int n = 0; n < 1000; ++n) {
            const float t = source.time();
            const CurveReading fast = reader(t);
            const CurveReading straight = readCurve(curve, period, t);
            // The two levels and the fraction are compared one by one, since different readings
            // can give the same level.
            ASSERT_TRUE(fast.a == straight.a && fast.b == straight.b && fast.f == straight.f)
                << "t " << t << " period " << period << " points " << int{curve.PointCount};
        }
    }
}

/// The vector loops to check, each where the build and the processor have it.
std::vector<std::pair<const char*, levelkernel::Kernel>> levelKernels()
{
    std::vector<std::pair<const char*, levelkernel::Kernel>> kernels;
    if (levelkernel::baselineLevels() != nullptr) {
        kernels.emplace_back("baseline", levelkernel::baselineLevels());
    }
    if (levelkernel::avx2Levels() != nullptr) {
        kernels.emplace_back("AVX2", levelkernel::avx2Levels());
    }
    if (levelkernel::avx512Levels() != nullptr) {
        kernels.emplace_back("AVX-512", levelkernel::avx512Levels());
    }
    return kernels;
}

TEST(FastArithmeticTest, ARunOfLevelsMatchesTheExtendedLevelsAtTheRoundedTimes)
{
    // Runs at the usual rates and at odd ones, also reaching past 2^24 samples, where the times
    // can no longer come from a float division. Every fourth curve has a period the times meet
    // exactly (a power of two, 0.25 s, a whole number of samples), where the quotient lies on a
    // whole period and the vector loops must hand the sample to the scalar path.
    EditInputSource source;
    static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 8000, 3, 16777216};
    static constexpr float kExactPeriods[] = {0.25f, 0.5f, 1.0f, 0.125f, 100.0f / 44100};
    // Offset and divisor of the three uses of a level: waveform, volume, and the share for mixing
    // and noise. Level 99 is a volume of 1.98 and a share of 0.99.
    const LevelScale scales[] = {{50, 100}, {0, 50}, {0, 100}};
    std::vector<float> run(1000);
    for (const auto& [name, kernel] : levelKernels()) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 2000; ++i) {
            const EditCurve curve = source.curve();
            const float period = i % 4 == 0 ? kExactPeriods[(i / 4) % 5] : source.period();
            const CurveReader reader(curve, period);
            const std::uint32_t rate = kRates[i % 6];
            const std::int32_t first =
                i % 10 == 0 ? (1 << 24) - 500 + source.below(1000) : source.below(1 << 24);
            // At most 1000, the size of the buffer that levelRun fills.
            const std::int32_t n = 1 + source.below(1000);
            const LevelScale scale = scales[i % 3];
            reader.levelRun(first, n, rate, scale, run.data(), kernel);
            for (std::int32_t b = 0; b < n; ++b) {
                const float straight =
                    roundedLevel(readCurve(curve, period, f32(Extended(first + b) / rate)),
                                 scale.offset, scale.divisor);
                // Comparing the bits also tells 0 from −0, which == would take as equal.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(run[static_cast<std::size_t>(b)]),
                          std::bit_cast<std::uint32_t>(straight))
                    << "k " << first + b << " rate " << rate << " period " << period;
            }
        }
    }
}

TEST(FastArithmeticTest, TheLevelsOfWholeSoundsMatchTheExtendedLevels)
{
    // Whole sounds in the selection loop's runs of 256, with curves and periods as a user sets
    // them: many periods, so that runs cross the end of a period and the levels land exactly on
    // float rounding boundaries (with the 40-point sine at 0.01 s and 44.1 kHz, one sample in 150
    // does), and short periods whose positions move past a window of points within a run.
    EditCurve sine;
    sine.PointCount = 40;
    sineFill(sine, 99);
    EditCurve sine255;
    sine255.PointCount = 255;
    sineFill(sine255, 70);
    const struct
    {
        const EditCurve& curve;
        float period;
        std::uint32_t rate;
    } cases[] = {
        {sine, 0.01f, 44100},   {sine, 0.25f, 22050},     {sine255, 0.001f, 44100},
        {sine, 0.0001f, 44100}, {sine255, 0.003f, 11025}, {sine, 1.0f, 8000},
    };
    const LevelScale scales[] = {{50, 100}, {0, 50}, {0, 100}};
    std::vector<float> run(256);
    for (const auto& [name, kernel] : levelKernels()) {
        SCOPED_TRACE(name);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "period " << c.period << " rate " << c.rate);
            const CurveReader reader(c.curve, c.period);
            for (const LevelScale scale : scales) {
                for (std::int32_t first = 0; first < 200000; first += 256) {
                    reader.levelRun(first, 256, c.rate, scale, run.data(), kernel);
                    for (std::int32_t b = 0; b < 256; ++b) {
                        const float straight = roundedLevel(
                            readCurve(c.curve, c.period, f32(Extended(first + b) / c.rate)),
                            scale.offset, scale.divisor);
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(run[static_cast<std::size_t>(b)]),
                                  std::bit_cast<std::uint32_t>(straight))
                            << "k " << first + b;
                    }
                }
            }
        }
    }
}

TEST(FastArithmeticTest, ASourceInTheCurrentFormatIsReadAsTypeHenkanReadsIt)
{
    EditInputSource source;
    static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 8000};
    for (int i = 0; i < 1000; ++i) {
        const auto blockAlign = static_cast<std::uint16_t>(1 + i % 2);
        const WAVEFORMATEX format = pcmFormat(kRates[i % 4], blockAlign);
        const std::int32_t count = 1 + source.below(1000);
        SampleBuffer data(static_cast<std::size_t>(count) * blockAlign);
        for (std::uint8_t& byte : data) {
            byte = static_cast<std::uint8_t>(source.below(256));
        }
        // The shortcut may be used only where this holds, so it is checked before heldSample is
        // compared.
        ASSERT_TRUE(rules::convertsToItself(format, count, format));
        for (int n = 0; n < 1000; ++n) {
            // The first half stays near the source, which has at most 1000 samples, and so covers
            // both real samples and the held end. The second half goes far past it.
            const std::int32_t k = n < 500 ? source.below(2000) : source.below(1 << 24);
            ASSERT_EQ(rules::heldSample(data.data(), count, blockAlign, k),
                      TypeHenkan(format, data.data(), count, format, k))
                << "k " << k << " count " << count;
        }
    }
    const WAVEFORMATEX eightBit = pcmFormat(11025, 1);
    EXPECT_FALSE(rules::convertsToItself(eightBit, 10, pcmFormat(22050, 1)));
    EXPECT_FALSE(rules::convertsToItself(eightBit, 10, pcmFormat(11025, 2)));
    // An empty source has no last sample to hold, and TypeHenkan gives silence for it, so the
    // shortcut must refuse it even though the formats are equal.
    EXPECT_FALSE(rules::convertsToItself(eightBit, 0, eightBit));
}

TEST(FastArithmeticTest, TheDoubleLevelsAndRulesMatchTheExtendedOnAMillionInputs)
{
    EditInputSource source;
    struct Level
    {
        int offset;
        int divisor;
    };
    for (int i = 0; i < 1000000; ++i) {
        const CurveReading r = source.reading();
        for (const Level level : {Level{50, 100}, Level{0, 50}, Level{0, 100}}) {
            ASSERT_EQ(rules::levelFast(r, level.offset, level.divisor),
                      roundedLevel(r, level.offset, level.divisor))
                << r.a << " " << r.b << " " << r.f;
        }
        // Each level is rounded once and handed to both forms of a rule, so a mismatch below comes
        // from the rule and not from the level.
        const float wave = roundedLevel(r, 50, 100);
        const float volume = roundedLevel(r, 0, 50);
        const float share = roundedLevel(r, 0, 100);
        const std::int32_t s8 = source.below(256);
        const std::int32_t s16 = source.below(65536) - 32768;
        const std::int32_t w8 = source.below(256);
        const std::int32_t w16 = source.below(65536) - 32768;
        // Full and zero amplitude are tried on every input, as a random draw would seldom hit
        // these ends.
        for (const int amplitude : {100, 0, source.below(101)}) {
            const Extended scale = Extended(amplitude) / 100;
            ASSERT_EQ(rules::waveform8Fast(wave, amplitude, scale, s8),
                      rules::waveform8(wave, scale, s8));
            ASSERT_EQ(rules::waveform16Fast(wave, amplitude, scale, s16),
                      rules::waveform16(wave, scale, s16));
        }
        ASSERT_EQ(rules::volume8Fast(volume, s8), rules::volume8(volume, s8));
        ASSERT_EQ(rules::volume16Fast(volume, s16), rules::volume16(volume, s16));
        ASSERT_EQ(rules::mixing8Fast(share, w8, s8), rules::mixing8(share, w8, s8));
        ASSERT_EQ(rules::mixing16Fast(share, w16, s16), rules::mixing16(share, w16, s16));
        const auto seed = static_cast<std::uint32_t>(source.below(0x7FFFFFFF));
        // Each form draws from its own copy of the seed. The copies must end equal, otherwise the
        // fast form would give the right sample now and wrong noise from the next one on.
        std::uint32_t fastSeed = seed;
        std::uint32_t straightSeed = seed;
        ASSERT_EQ(rules::noise8Fast(share, fastSeed, s8), rules::noise8(share, straightSeed, s8));
        ASSERT_EQ(rules::noise16Fast(share, fastSeed, s16),
                  rules::noise16(share, straightSeed, s16));
        ASSERT_EQ(fastSeed, straightSeed);
    }
}

TEST(FastArithmeticTest, ThePitchPositionAndReadingMatchTheExtendedOnAMillionInputs)
{
    // The read position advances in float; the interpolation runs in double.
    EditInputSource source;
    for (int i = 0; i < 1000000; ++i) {
        const float R = 1 + static_cast<float>(source.below(1 << 23)) +
                        static_cast<float>(source.below(1 << 23)) / 0x1p23f;
        // The step lies between 0.5 and about 1.975: 0.0001 × 99 × 99 + 0.005 × 99 + 0.5.
        const float step = static_cast<float>((0.0001L * source.below(100)) * source.below(100) +
                                              0.005L * source.below(100) + 0.5L);
        // R and step together span at most 48 bits, so the extended sum is exact and is rounded
        // only once, just like the float sum.
        ASSERT_EQ(R + step, f32(Extended(R) + step)) << R << " " << step;
        const auto j = static_cast<std::int32_t>(R);
        const std::int32_t s0 = source.below(65536) - 32768;
        const std::int32_t s1 = source.below(65536) - 32768;
        // Exact, because taking the whole part off a float leaves only bits it already had.
        const double f = R - static_cast<float>(j);
        // The difference of two samples needs 16 bits and the fraction 23, as R is at least 1. The
        // product and sum therefore fit a double exactly, and both sides cut the same number
        // towards zero: −1.5 gives −1.
        ASSERT_EQ(static_cast<std::int32_t>((s1 - s0) * f + s0),
                  truncToInt32((s1 - s0) * Extended(f32(Extended(R) - j)) + s0));
    }
}

} // namespace
} // namespace purmok
