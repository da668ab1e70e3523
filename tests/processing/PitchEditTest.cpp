// The pitch edit: the read position, its step by the curve, the length rule and the ten-second
// buffer.
#include "tests/processing/EditTestSupport.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

/// S0..S9 of the pitch examples: distinct 8-bit values, odd steps so midpoints truncate.
const Samples kTen = {10, 21, 30, 43, 50, 61, 70, 83, 90, 101};

/// h(x, y) = trunc((y − x) × 0.5 + x).
int half(int x, int y)
{
    return static_cast<int>(static_cast<double>(y - x) * 0.5 + x);
}

struct PitchCase
{
    const char* what;
    int level;
    std::int32_t selStart;
    std::int32_t selEnd;
    Samples expected;
};

TEST(PitchEditTest, ReplaysTheSelectionAtTheCurvesSpeed)
{
    const Samples& S = kTen;
    const PitchCase cases[] = {
        {"step 1 over 3..7", 50, 3, 7, {S[0], S[1], S[4], S[5], S[6], S[7], S[7], S[8]}},
        {"step 1 over the whole sound",
         50,
         1,
         10,
         {S[2], S[3], S[4], S[5], S[6], S[7], S[8], S[9]}},
        {"step 1 over 1..1", 50, 1, 1, {S[1], S[2], S[3], S[4], S[5], S[6], S[7], S[8]}},
        {"step 0.5 over 3..7",
         0,
         3,
         7,
         {S[0], S[1], half(S[3], S[4]), S[4], half(S[4], S[5]), S[5], half(S[5], S[6]), S[6],
          half(S[6], S[7]), S[7], S[7], S[8]}},
        // The read position passes the end: the last sample is held, never memory beyond it.
        {"step 0.5 up to the end",
         0,
         3,
         10,
         {S[0], S[1], half(S[3], S[4]), S[4], half(S[4], S[5]), S[5], half(S[5], S[6]), S[6],
          half(S[6], S[7]), S[7], half(S[7], S[8]), S[8], half(S[8], S[9]), S[9], S[9]}},
        {"crossed markers",
         50,
         7,
         3,
         {S[0], S[1], S[2], S[3], S[4], S[5], S[3], S[4], S[5], S[6], S[7], S[8]}},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveSlot out =
            build(soundOf(S, 1), flat(EditKind::emPitch, c.level, c.selStart, c.selEnd));
        EXPECT_EQ(samplesOf(out), c.expected);
        const auto count = static_cast<std::int32_t>(c.expected.size());
        EXPECT_EQ(out.SampleCount, count);
        EXPECT_EQ(out.ByteCount, count);
        EXPECT_EQ(out.Seconds, static_cast<float>(Extended(count) / 11025));
    }
}

TEST(PitchEditTest, StepFollowsTheLevel)
{
    // f32((0.0001 × V) × V + 0.005 × V + 0.5), each worked out from the exact rational value
    // and rounded to the nearest float.
    const struct
    {
        float V;
        float step;
    } cases[] = {
        {0.0f, 0x1p-1f},          {1.0f, 0x1.029c78p-1f},  {10.0f, 0x1.1eb852p-1f},
        {12.34f, 0x1.27630cp-1f}, {25.0f, 0x1.6p-1f},      {33.3f, 0x1.8e05eep-1f},
        {49.5f, 0x1.fc2c3cp-1f},  {50.0f, 1.0f},           {75.0f, 0x1.7p+0f},
        {98.0f, 0x1.f34d6ap+0f},  {99.0f, 0x1.f9a028p+0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.V);
        EXPECT_EQ(pitchStep(c.V), c.step);
    }
}

/// A 16-bit ramp steep enough that a slightly different read position changes the sample.
Samples steepRamp(int count)
{
    Samples ramp;
    for (int i = 0; i < count; ++i) {
        ramp.push_back(5 * i - 32768);
    }
    return ramp;
}

TEST(PitchEditTest, AVaryingCurveIsReadAtTheUnroundedTimeAlongTheSource)
{
    // A short period makes t ÷ Period large, so a time rounded to a float reads other levels.
    const Samples ramp = steepRamp(4000);
    EditSettings settings = flat(EditKind::emPitch, 0, 101, 3900);
    settings.Curve = firstSineCurve();
    settings.Period = static_cast<float>(0.00001L);
    const Samples result = samplesOf(build(soundOf(ramp, 2), settings));
    EXPECT_EQ(result, pitchByTheRule(ramp, 11025, settings.Curve, settings.Period, 101, 3900));
}

TEST(PitchEditTest, APeriodAsLongAsTheSelectionRunsTheCurveOnceAlongTheSource)
{
    // The curve rises from 0 to 99 and falls back once over the 2000 selected source samples:
    // half speed at both ends, nearly double speed in the middle.
    const Samples ramp = steepRamp(2400);
    EditSettings settings = flat(EditKind::emPitch, 0, 201, 2200);
    settings.Curve.PointCount = 2;
    settings.Curve.Points[0] = 0;
    settings.Curve.Points[1] = 99;
    settings.Period = static_cast<float>(Extended(2000) / 11025);
    const Samples result = samplesOf(build(soundOf(ramp, 2), settings));
    EXPECT_EQ(result, pitchByTheRule(ramp, 11025, settings.Curve, settings.Period, 201, 2200));
    // Slow at both ends outweighs fast in the middle: the 2000 samples become 2195.
    EXPECT_EQ(result.size(), 200u + 2195u + 200u - 1u);
}

TEST(PitchEditTest, SixteenBitMidpointsTruncateTowardZero)
{
    const WaveSlot out =
        build(soundOf({0, -100, -101, -101, 7}, 2), flat(EditKind::emPitch, 0, 1, 2));
    // R = 1.5 reads halfway between S1 = −100 and S2 = −101.
    EXPECT_EQ(samplesOf(out)[0], -100);
}

/// The pitch output at read position R of `ramp`: the difference taken as an integer, the
/// fraction as a float, truncated toward zero.
int readAt(const Samples& ramp, Extended R)
{
    const auto j = static_cast<std::size_t>(R);
    const auto f = static_cast<float>(R - static_cast<Extended>(j));
    return static_cast<int>(Extended(ramp[j + 1] - ramp[j]) * f + ramp[j]);
}

TEST(PitchEditTest, TheReadPositionIsRoundedToAFloatAfterEveryStep)
{
    // A one-second 16-bit ramp read at level 99 over the whole sound. The float position, summed
    // in float, gives the output; a position kept in double would drift from it.
    Samples ramp;
    for (int i = 0; i < 11025; ++i) {
        ramp.push_back(5 * i - 32768);
    }
    const Samples result =
        samplesOf(build(soundOf(ramp, 2), flat(EditKind::emPitch, 99, 1, 11025)));
    float R = 1.0f;
    double inDouble = 1.0;
    int firstDrift = 0;
    for (std::size_t w = 0; R + 1.9751f < 11024.0f; ++w) {
        R += 1.9751f;
        inDouble += static_cast<double>(1.9751f);
        ASSERT_EQ(result[w], readAt(ramp, R)) << w;
        if (firstDrift == 0 && readAt(ramp, inDouble) != result[w]) {
            firstDrift = static_cast<int>(w) + 1;
        }
    }
    // The ramp is steep enough to show it: a double position changes the output.
    EXPECT_GT(firstDrift, 0);
}

TEST(PitchEditTest, AShortResultHoldsNoMoreThanItsLength)
{
    // The ten-second buffer at 44100 Hz is 882000 bytes; the result keeps only its eight.
    const WaveSlot out = build(soundOf(kTen, 1, 44100), flat(EditKind::emPitch, 50, 3, 7));
    ASSERT_EQ(out.Data->size(), 8u);
    EXPECT_EQ(out.Data->capacity(), 8u);
}

TEST(PitchEditTest, AFullBufferGivesTenSecondsLessTwoSamples)
{
    // At 10 samples a second the buffer holds 100. Half speed over 60 samples would give 120.
    Samples in(80, 100);
    std::fill(in.begin() + 70, in.end(), 255);
    const WaveSlot out = build(soundOf(in, 1, 10), flat(EditKind::emPitch, 0, 5, 70));
    EXPECT_EQ(out.SampleCount, 98);
    const Samples result = samplesOf(out);
    EXPECT_EQ(std::count(result.begin(), result.end(), 255), 0);
}

TEST(PitchEditTest, MoreSamplesBeforeTheSelectionThanTheBufferHoldsGiveItsFirstPart)
{
    Samples in;
    for (int i = 0; i < 150; ++i) {
        in.push_back(i);
    }
    const WaveSlot out = build(soundOf(in, 1, 10), flat(EditKind::emPitch, 0, 120, 130));
    EXPECT_EQ(samplesOf(out), Samples(in.begin(), in.begin() + 98));
}

TEST(PitchEditTest, ASoundOfAtMostTwoSamplesCanGiveOneSampleOfSilence)
{
    struct Case
    {
        std::uint16_t blockAlign;
        Samples in;
        std::int32_t selEnd;
        int silence;
    };
    const Case cases[] = {{1, {40, 50}, 2, 128}, {1, {40}, 1, 128}, {2, {-4, 9}, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.size());
        const WaveSlot out =
            build(soundOf(c.in, c.blockAlign), flat(EditKind::emPitch, 50, 1, c.selEnd));
        EXPECT_EQ(samplesOf(out), Samples{c.silence});
        EXPECT_EQ(out.ByteCount, c.blockAlign);
        EXPECT_EQ(out.Seconds, static_cast<float>(1.0L / 11025));
    }
}

TEST(PitchEditTest, AnotherBlockAlignLeavesZerosWhereTheLoopWouldWrite)
{
    WaveSlot current;
    current.Format = pcmFormat(11025, 1);
    current.Format.nBlockAlign = 3;
    current.SampleCount = 10;
    current.ByteCount = 30;
    current.Data = SampleBuffer(30);
    for (std::size_t i = 0; i < 30; ++i) {
        (*current.Data)[i] = static_cast<std::uint8_t>(100 + i);
    }
    const WaveSlot out = build(current, flat(EditKind::emPitch, 50, 3, 7));
    // S0 S1, four unfilled samples, S7 S8.
    SampleBuffer expected(current.Data->begin(), current.Data->begin() + 6);
    expected.resize(18, 0);
    expected.insert(expected.end(), current.Data->begin() + 21, current.Data->begin() + 27);
    EXPECT_EQ(out.Data, expected);
}

TEST(PitchEditTest, ABufferBeyondWhatASoundHoldsIsRefused)
{
    // A file can declare any rate: ten seconds at 300 MHz do not fit a sound's byte count.
    const WaveSlot current = soundOf({1, 2, 3}, 1, 300000000);
    std::uint32_t seed = 0;
    EXPECT_THROW(buildEdit(current, flat(EditKind::emPitch, 50, 1, 3), seed, nullptr), SizeError);
}

} // namespace
} // namespace purmok
