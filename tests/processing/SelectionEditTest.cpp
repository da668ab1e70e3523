// The waveform, volume and noise edits: each sample rule at its rounding points, the curve read
// at the selected samples, and the selection loop they share.
#include "tests/processing/EditTestSupport.h"

#include "processing/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

// Small sounds are built in memory, run through an edit and compared with exact integers, so a
// change in rounding order or float width shows up as an off-by-one. The rule tests fix a level
// curve and check the arithmetic on it; the loop tests check what surrounds that arithmetic:
// untouched neighbours, crossed markers, odd bytes and random draws. Selections are 1-based and
// include both ends. Tests that watch the random seed call buildEdit directly and hold the seed
// themselves.
struct RuleCase
{
    const char* what;
    EditKind mode;
    // 1 means unsigned 8-bit samples with silence at 128; 2 means signed 16-bit samples with
    // silence at 0.
    std::uint16_t blockAlign;
    // The curve's constant value: 50 is neutral for waveform and volume, 0 is neutral for noise.
    int level;
    int amplitude;
    int s;
    int expected;
};

// Two rows pin the order of the 8-bit steps. Waveform on 2 at level 0, amplitude 1 adds −0.5 ·
// 0.01 · 255 = −1.275, and 0.725 truncates to 0; adding 128 after truncating would give 1. Volume
// on 0 at level 1 truncates −128 / 50 = −2.56 to −2, giving 126; truncating after the +128 would
// give 125.
TEST(EditRuleTest, EachModeRoundsWhereItsRuleSays)
{
    using enum EditKind;
    const RuleCase cases[] = {
        // Waveform: the 8-bit +128 is inside the truncation; the scales are 255 and 65535.
        {"waveform 8-bit, +128 inside the truncation", emWaveform, 1, 0, 1, 2, 0},
        {"waveform 8-bit, level 49", emWaveform, 1, 49, 100, 128, 125},
        {"waveform 8-bit, level 99 on 255 clamps", emWaveform, 1, 99, 100, 255, 255},
        {"waveform 8-bit, level 0 on 0 clamps", emWaveform, 1, 0, 100, 0, 0},
        {"waveform 8-bit, level 50 keeps", emWaveform, 1, 50, 100, 77, 77},
        {"waveform 8-bit, amplitude 0 keeps", emWaveform, 1, 99, 0, 77, 77},
        {"waveform 16-bit, truncation toward zero", emWaveform, 2, 0, 100, 0, -32767},
        {"waveform 16-bit, level 99 on 0", emWaveform, 2, 99, 100, 0, 32112},
        {"waveform 16-bit, clamps high", emWaveform, 2, 99, 100, 32767, 32767},
        {"waveform 16-bit, clamps low", emWaveform, 2, 0, 100, -32768, -32768},
        {"waveform 16-bit, amplitude 30", emWaveform, 2, 0, 30, 0, -9830},
        // Volume: the 8-bit truncation comes before the +128.
        {"volume 8-bit, truncation before +128", emVolume, 1, 1, 100, 0, 126},
        {"volume 8-bit, level 99 on 200 clamps", emVolume, 1, 99, 100, 200, 255},
        {"volume 8-bit, level 50 keeps", emVolume, 1, 50, 100, 3, 3},
        {"volume 8-bit, level 0 silences", emVolume, 1, 0, 100, 250, 128},
        {"volume 16-bit, truncation toward zero", emVolume, 2, 1, 100, -100, -1},
        {"volume 16-bit, clamps high", emVolume, 2, 99, 100, 20000, 32767},
        {"volume 16-bit, clamps low", emVolume, 2, 99, 100, -20000, -32768},
        // Noise, first draw from seed 0 (r = 0): the 8-bit rule rounds halves to even.
        {"noise 8-bit, halves to even", emNoise, 1, 25, 100, 2, 2},
        {"noise 8-bit, level 0 keeps", emNoise, 1, 0, 100, 201, 201},
        {"noise 16-bit, truncation toward zero", emNoise, 2, 50, 100, 1001, -15883},
        {"noise 16-bit, level 0 keeps", emNoise, 2, 0, 100, -1234, -1234},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting 1 to 1 covers the whole one-sample sound.
        EditSettings settings = flat(c.mode, c.level, 1, 1);
        settings.amplitude = c.amplitude;
        const WaveSlot out = build(soundOf({c.s}, c.blockAlign), settings);
        EXPECT_EQ(samplesOf(out), Samples{c.expected});
    }
}

TEST(EditRuleTest, TheSelectionLoopRoundsTheTimeToAFloat)
{
    // Without the float time, sample index 1969 gives 182.
    EditSettings settings = flat(EditKind::emVolume, 0, 1, 1970);
    settings.Curve = firstSineCurve();
    settings.Period = static_cast<float>(0.001L);
    const WaveSlot out = build(soundOf(Samples(1970, 255), 1), settings);
    // 1969 is the last selected sample, counted from 0.
    EXPECT_EQ(samplesOf(out)[1969], 183);
}

// The last of many samples is checked because time divided by a tiny period is a large number,
// which leaves fewer bits for the position within the period.
TEST(EditRuleTest, TheCurveIsReadInExtendedPrecision)
{
    // Dividing the time by the period in double gives 23194.
    EditSettings settings = flat(EditKind::emVolume, 0, 1, 64721);
    settings.Curve = firstSineCurve();
    settings.Period = static_cast<float>(0.00001L);
    const WaveSlot out = build(soundOf(Samples(64721, 20000), 2), settings);
    EXPECT_EQ(samplesOf(out).back(), 23193);
}

TEST(EditRuleTest, ACurveWithAPeriodBelowOneSampleIsSampledNotAveraged)
{
    // At 4 samples a second and a period of 0.1875 s, the samples fall on thirds of the period.
    EditSettings settings = flat(EditKind::emVolume, 0, 1, 6);
    settings.Curve.PointCount = 3;
    settings.Curve.Points[0] = 0;
    settings.Curve.Points[1] = 30;
    settings.Curve.Points[2] = 60;
    // Samples are 0.25 s apart, so the second falls at 0.25 / 0.1875 = 1.333 periods, a third of
    // the way in, and reads point 1.
    settings.Period = 0.1875f;
    const WaveSlot out = build(soundOf(Samples(6, 228), 1, 4), settings);
    // 228 is 100 above silence, so levels 0, 30 and 60 scale it to 0, 60 and 120 above 128.
    EXPECT_EQ(samplesOf(out), (Samples{128, 188, 248, 128, 188, 248}));
}

TEST(EditRuleTest, TwoPointsRunUpAndBackDownInEachPeriod)
{
    // 8 samples a period: levels 10 30 50 70 90 70 50 30 scale 50 above silence by f32(c / 50),
    // which is a little below 1.4 and 1.8.
    EditSettings settings = flat(EditKind::emVolume, 0, 1, 8);
    settings.Curve.PointCount = 2;
    settings.Curve.Points[0] = 10;
    settings.Curve.Points[1] = 90;
    settings.Period = 1.0f;
    const WaveSlot out = build(soundOf(Samples(8, 178), 1, 8), settings);
    // 178 is 50 above silence, so level c ideally gives 128 + c. At 70 and 90 the factor falls
    // just short, and truncation gives 197 and 217 instead of 198 and 218.
    EXPECT_EQ(samplesOf(out), (Samples{138, 158, 178, 197, 217, 197, 178, 158}));
}

/// 40 samples of 8-bit or 16-bit noise.
Samples noiseSamples(std::uint16_t blockAlign)
{
    // The fixed seed repeats the same samples on each run, and plain remainders avoid the standard
    // distributions, whose results differ between libraries.
    std::mt19937 gen(7);
    Samples out;
    for (int i = 0; i < 40; ++i) {
        out.push_back(blockAlign == 1 ? static_cast<int>(gen() % 256)
                                      : static_cast<int>(gen() % 65536) - 32768);
    }
    return out;
}

TEST(SelectionLoopTest, ChangesOnlyTheSelectedSamples)
{
    for (EditKind mode : {EditKind::emWaveform, EditKind::emVolume, EditKind::emNoise}) {
        for (const std::uint16_t blockAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
            SCOPED_TRACE(static_cast<int>(mode) * 10 + blockAlign);
            const Samples in = noiseSamples(blockAlign);
            EditSettings settings = flat(mode, 0, 11, 30);
            // The sine curve replaces the flat level 0, at which noise would keep its input and
            // the inequality below would fail.
            settings.Curve = firstSineCurve();
            const WaveSlot current = soundOf(in, blockAlign);
            const WaveSlot out = build(current, settings);
            const Samples result = samplesOf(out);
            EXPECT_EQ(out.Format, current.Format);
            EXPECT_EQ(out.SampleCount, current.SampleCount);
            EXPECT_EQ(out.ByteCount, current.ByteCount);
            EXPECT_EQ(out.Seconds, current.Seconds);
            // Selection 11 to 30 is indices 10 to 29, so the first ten samples and those from
            // index 30 on must match the input.
            EXPECT_TRUE(std::equal(in.begin(), in.begin() + 10, result.begin()));
            EXPECT_TRUE(std::equal(in.begin() + 30, in.end(), result.begin() + 30));
            // This compares the ranges as a whole: one changed sample is enough, since a rule may
            // map some samples to themselves.
            EXPECT_NE(Samples(in.begin() + 10, in.begin() + 30),
                      Samples(result.begin() + 10, result.begin() + 30));
        }
    }
}

TEST(SelectionLoopTest, CrossedMarkersLeaveTheSoundAndDrawNothing)
{
    for (EditKind mode : {EditKind::emWaveform, EditKind::emVolume, EditKind::emNoise}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Samples in = noiseSamples(1);
        std::uint32_t seed = 0;
        // Level 99 would show on samples the loop touched by mistake, and the caller's own seed
        // reveals a draw even when no sample changes.
        const WaveSlot out = buildEdit(soundOf(in, 1), flat(mode, 99, 30, 11), seed, nullptr);
        EXPECT_EQ(samplesOf(out), in);
        EXPECT_EQ(seed, 0u);
    }
}

TEST(SelectionLoopTest, KeepsATrailingPartSample)
{
    WaveSlot current = soundOf({1000, -1000}, 2);
    // Two 16-bit samples take four bytes; the fifth belongs to no sample, so ByteCount grows and
    // SampleCount stays 2.
    current.Data->push_back(0x5A);
    current.ByteCount = 5;
    const WaveSlot out = build(current, flat(EditKind::emVolume, 99, 1, 2));
    EXPECT_EQ(out.ByteCount, 5);
    EXPECT_EQ(out.Data->size(), 5u);
    EXPECT_EQ(out.Data->back(), 0x5A);
}

TEST(SelectionLoopTest, AnotherBlockAlignLeavesTheSamples)
{
    // The sound is filled in by hand: six bytes at three per sample make two samples, both
    // selected below.
    WaveSlot current = soundOf({}, 1);
    current.Format.nBlockAlign = 3;
    current.Data = SampleBuffer{1, 2, 3, 4, 5, 6};
    current.ByteCount = 6;
    current.SampleCount = 2;
    const WaveSlot out = build(current, flat(EditKind::emWaveform, 99, 1, 2));
    EXPECT_EQ(out.Data, current.Data);
}

TEST(NoiseEditTest, DrawsOneNumberPerSelectedSampleEvenAtLevelZero)
{
    const Samples in = noiseSamples(1);
    std::uint32_t seed = 0;
    const WaveSlot out = buildEdit(soundOf(in, 1), flat(EditKind::emNoise, 0, 5, 9), seed, nullptr);
    EXPECT_EQ(samplesOf(out), in);
    std::uint32_t expected = 0;
    // Samples 5 to 9 inclusive are five draws. Replaying them with range 0 relies on the seed
    // advancing the same way whatever the range.
    for (int i = 0; i < 5; ++i) {
        RandomInt(expected, 0);
    }
    EXPECT_EQ(seed, expected);
}

TEST(NoiseEditTest, EightBitAtLevel99StaysWithin0To254)
{
    const WaveSlot current = soundOf(Samples(2000, 255), 1);
    const WaveSlot out = build(current, flat(EditKind::emNoise, 99, 1, 2000));
    const Samples result = samplesOf(out);
    // The maximum must be exactly 254, so the 2000 draws have to reach the top as well as stay
    // under it; the minimum only has to come near the bottom.
    EXPECT_EQ(*std::max_element(result.begin(), result.end()), 254);
    EXPECT_LE(*std::min_element(result.begin(), result.end()), 5);
}

} // namespace
} // namespace purmok
