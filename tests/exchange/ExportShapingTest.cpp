// The steps export takes on the samples: the rate mapping of a sample's place, the trim, the
// fades, the loop's crossfade and the loudness, each on samples made here.
#include "exchange/ExportShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace purmok {
namespace {

std::vector<double> sine(std::size_t count, double step, double amplitude)
{
    std::vector<double> s(count);
    for (std::size_t i = 0; i < count; ++i) {
        s[i] = amplitude * std::sin(step * static_cast<double>(i));
    }
    return s;
}

TEST(ExportShapingTest, ASamplesPlaceIsMappedToTheNearestSampleHalvesToEven)
{
    struct Case
    {
        std::int64_t index;
        std::uint32_t from;
        std::uint32_t to;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 22050, 44100, 0},           {1234, 22050, 44100, 2468}, {1, 44100, 22050, 0}, // 0.5
        {3, 44100, 22050, 2},                                                             // 1.5
        {5, 44100, 22050, 2},                                                             // 2.5
        {7, 44100, 22050, 4},                                                             // 3.5
        {100, 44100, 48000, 109},                                                         // 108.84
        {147, 44100, 48000, 160},                                                         // 160.0
        {1, 48000, 44100, 1},                                                             // 0.91875
        {11, 11025, 48000, 48},                                                           // 47.89
        {441000, 44100, 11025, 110250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " from " + std::to_string(c.from) + " to " +
                     std::to_string(c.to));
        EXPECT_EQ(mapToRate(c.index, c.from, c.to), c.expected);
    }
}

TEST(ExportShapingTest, TheTrimKeepsFromTheFirstToTheLastSampleAtTheThreshold)
{
    // −20 dBFS is 0.1 of full scale.
    const std::vector<double> s{0.0, -0.05, 0.0999, -0.1, 0.3, 0.0, 0.1, 0.02, 0.0};
    const std::optional<SampleSpan> kept = loudSpan(s, -20.0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, (SampleSpan{3, 6}));
    EXPECT_FALSE(loudSpan(std::vector<double>(5, 0.01), -20.0));
    EXPECT_FALSE(loudSpan({}, -20.0));
}

TEST(ExportShapingTest, FadesStartAndEndSilentAndRiseWithoutASlopeAtTheirEnds)
{
    std::vector<double> s(1000, 1.0);
    applyFades(s, 100, 200);
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(s[999], 0.0);
    EXPECT_EQ(s[500], 1.0);
    EXPECT_DOUBLE_EQ(s[50], 0.5); // half way in, sin²(π/4)
    EXPECT_DOUBLE_EQ(s[899], 0.5);
    // Rising all the way, by small steps at the ends (no corner to click).
    for (std::size_t i = 1; i < 100; ++i) {
        ASSERT_GT(s[i], s[i - 1]) << i;
    }
    EXPECT_LT(s[1] - s[0], 0.001);
    EXPECT_LT(s[100] - s[99], 0.001);
    // A fade longer than the sound is the sound's length.
    std::vector<double> shortSound(10, 1.0);
    applyFades(shortSound, 50, 0);
    EXPECT_EQ(shortSound[0], 0.0);
    EXPECT_GT(shortSound[9], 0.0);
}

/// The largest step between neighbouring samples as the loop plays round: across its seam
/// (last to first) and within it.
double largestLoopStep(const std::vector<double>& s, SampleSpan loop)
{
    double worst =
        std::fabs(s[static_cast<std::size_t>(loop.first)] - s[static_cast<std::size_t>(loop.last)]);
    for (std::int64_t i = loop.first + 1; i <= loop.last; ++i) {
        worst = std::max(
            worst, std::fabs(s[static_cast<std::size_t>(i)] - s[static_cast<std::size_t>(i - 1)]));
    }
    return worst;
}

TEST(ExportShapingTest, TheCrossfadeTakesTheStepOutOfTheSeam)
{
    // A sine of 0.02 rad a sample at 0.8: neighbours differ by at most 0.016. A loop whose ends
    // fall at different phases steps by far more across its seam.
    struct Case
    {
        const char* name;
        SampleSpan loop;
        SampleSpan expected; ///< the loop after its crossfade
    };
    const Case cases[] = {
        {"sound before the loop", {3000, 9000}, {3000, 9000}},
        {"loop at the first sample", {0, 9000}, {0, 8559}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> original = sine(12000, 0.02, 0.8);
        std::vector<double> s = original;
        ASSERT_GT(largestLoopStep(s, c.loop), 0.3);
        const SampleSpan loop = crossfadeLoop(s, c.loop, 441);
        EXPECT_EQ(loop, c.expected);
        EXPECT_LT(largestLoopStep(s, loop), 0.02);
        // The loop's last sample has become the one that comes before its first: played round,
        // the sound runs on as it did into the loop's start (within one 442nd of the old end).
        const auto at = [](const std::vector<double>& v, std::int64_t i) {
            return v[static_cast<std::size_t>(i)];
        };
        const double before =
            loop.first > 0 ? at(original, loop.first - 1) : at(original, c.loop.last - 441);
        EXPECT_NEAR(at(s, loop.last), before, 0.005);
    }
}

TEST(ExportShapingTest, LoudnessReachesItsTargetUnderTheCeilingOrFallsBackToThePeak)
{
    const std::uint32_t rate = 44100;
    // A second of a 1 kHz sine at −20 dBFS peak: about −23 LUFS.
    std::vector<double> s = sine(rate, 2 * std::numbers::pi * 1000 / rate, 0.1);
    LoudnessReached r = normalizeLoudness(s, rate, -16.0, -1.0);
    ASSERT_TRUE(r.measured);
    EXPECT_NEAR(*measureLoudness(s, rate).loudness, -16.0, 0.01);
    EXPECT_NEAR(*r.loudness, -16.0, 1e-9);
    EXPECT_FALSE(r.limitedByPeak);

    // A target the ceiling forbids: the peak sets the gain.
    s = sine(rate, 2 * std::numbers::pi * 1000 / rate, 0.1);
    r = normalizeLoudness(s, rate, 0.0, -1.0);
    EXPECT_TRUE(r.limitedByPeak);
    EXPECT_NEAR(measureLoudness(s, rate).truePeak, -1.0, 0.01);
    EXPECT_LT(*r.loudness, -1.0);

    // 0.3 s is too short for the gated measure: its true peak goes to the ceiling.
    std::vector<double> shortSound = sine(rate * 3 / 10, 0.05, 0.25);
    r = normalizeLoudness(shortSound, rate, -16.0, -3.0);
    EXPECT_FALSE(r.measured);
    EXPECT_FALSE(r.loudness);
    EXPECT_NEAR(r.truePeak, -3.0, 1e-9);
    EXPECT_NEAR(measureLoudness(shortSound, rate).truePeak, -3.0, 0.01);

    // Silence stays silence.
    std::vector<double> silence(rate, 0.0);
    r = normalizeLoudness(silence, rate, -16.0, -1.0);
    EXPECT_EQ(silence, std::vector<double>(rate, 0.0));
}

} // namespace
} // namespace purmok
