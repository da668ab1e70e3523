// The curve-driven edits: the sample rule of each mode at its rounding points, the selection,
// delete, pitch and mixing, and CreateWave's frame around them with the scratch file.
#include "processing/CreateWave.h"

#include "curve/CurveShape.h"
#include "document/Errors.h"
#include "document/Numeric.h"
#include "document/Texts.h"
#include "document/WavFile.h"
#include "processing/Random.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace purmok {
namespace {

using Samples = std::vector<int>;

/// A sound of `samples` in mono PCM at `rate` with `blockAlign` bytes a sample (1 or 2).
WaveSlot soundOf(const Samples& samples, std::uint16_t blockAlign, std::uint32_t rate = 11025)
{
    WaveSlot sound;
    sound.Format = pcmFormat(rate, blockAlign);
    sound.SampleCount = static_cast<std::int32_t>(samples.size());
    sound.ByteCount = sound.SampleCount * blockAlign;
    sound.Seconds = static_cast<float>(Extended(sound.SampleCount) / rate);
    sound.Data = allocateBuffer(sound.ByteCount);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (blockAlign == 1) {
            (*sound.Data)[i] = static_cast<std::uint8_t>(samples[i]);
        } else {
            writeSample16(sound.Data->data(), static_cast<std::int64_t>(i), samples[i]);
        }
    }
    return sound;
}

/// The samples of a sound of block align 1 or 2.
Samples samplesOf(const WaveSlot& sound)
{
    Samples out;
    for (std::int32_t i = 0; i < sound.SampleCount; ++i) {
        out.push_back(sound.Format.nBlockAlign == 1 ? (*sound.Data)[static_cast<std::size_t>(i)]
                                                    : readSample16(sound.Data->data(), i));
    }
    return out;
}

/// Settings of a flat curve at `level` over SelStart..SelEnd.
EditSettings flat(EditKind mode, int level, std::int32_t selStart, std::int32_t selEnd)
{
    EditSettings settings;
    settings.EditMode = mode;
    settings.SelStart = selStart;
    settings.SelEnd = selEnd;
    settings.Curve.PointCount = 40;
    settings.Curve.Points.fill(static_cast<std::uint8_t>(level));
    settings.Period = 0.001f;
    return settings;
}

/// The first sine curve of a run: the sine fill at 99 on 40 points.
EditCurve firstSineCurve()
{
    EditCurve curve;
    curve.PointCount = 40;
    sineFill(curve, 99);
    return curve;
}

WaveSlot build(const WaveSlot& current, const EditSettings& settings,
               const WaveSlot* mixSource = nullptr)
{
    std::uint32_t seed = 0;
    return buildEdit(current, settings, seed, mixSource);
}

// ---- The sample rules, each at its rounding points, on one selected sample -------------------

struct RuleCase
{
    const char* what;
    EditKind mode;
    std::uint16_t blockAlign;
    int level;
    int amplitude;
    int s;
    int expected;
};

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
    EXPECT_EQ(samplesOf(out)[1969], 183);
}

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
    settings.Period = 0.1875f;
    const WaveSlot out = build(soundOf(Samples(6, 228), 1, 4), settings);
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
    EXPECT_EQ(samplesOf(out), (Samples{138, 158, 178, 197, 217, 197, 178, 158}));
}

// ---- The selection loop ----------------------------------------------------------------------

/// 40 samples of 8-bit or 16-bit noise.
Samples noiseSamples(std::uint16_t blockAlign)
{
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
            settings.Curve = firstSineCurve();
            const WaveSlot current = soundOf(in, blockAlign);
            const WaveSlot out = build(current, settings);
            const Samples result = samplesOf(out);
            EXPECT_EQ(out.Format, current.Format);
            EXPECT_EQ(out.SampleCount, current.SampleCount);
            EXPECT_EQ(out.ByteCount, current.ByteCount);
            EXPECT_EQ(out.Seconds, current.Seconds);
            EXPECT_TRUE(std::equal(in.begin(), in.begin() + 10, result.begin()));
            EXPECT_TRUE(std::equal(in.begin() + 30, in.end(), result.begin() + 30));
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
        const WaveSlot out = buildEdit(soundOf(in, 1), flat(mode, 99, 30, 11), seed, nullptr);
        EXPECT_EQ(samplesOf(out), in);
        EXPECT_EQ(seed, 0u);
    }
}

TEST(SelectionLoopTest, KeepsATrailingPartSample)
{
    WaveSlot current = soundOf({1000, -1000}, 2);
    current.Data->push_back(0x5A);
    current.ByteCount = 5;
    const WaveSlot out = build(current, flat(EditKind::emVolume, 99, 1, 2));
    EXPECT_EQ(out.ByteCount, 5);
    EXPECT_EQ(out.Data->size(), 5u);
    EXPECT_EQ(out.Data->back(), 0x5A);
}

TEST(SelectionLoopTest, AnotherBlockAlignLeavesTheSamples)
{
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
    EXPECT_EQ(*std::max_element(result.begin(), result.end()), 254);
    EXPECT_LE(*std::min_element(result.begin(), result.end()), 5);
}

// ---- Delete ----------------------------------------------------------------------------------

struct DeleteCase
{
    const char* what;
    std::int32_t selStart;
    std::int32_t selEnd;
    Samples expected; ///< as indices 1..8 of the sound, 0 for silence
};

TEST(DeleteEditTest, RemovesTheSelection)
{
    const DeleteCase cases[] = {
        {"middle", 3, 5, {1, 2, 6, 7, 8}},
        {"crossed markers repeat the samples between them", 6, 3, {1, 2, 3, 4, 5, 4, 5, 6, 7, 8}},
        {"whole sound leaves one sample of silence", 1, 8, {0}},
        {"all but the last sample", 1, 7, {8}},
        {"one sample", 4, 4, {1, 2, 3, 5, 6, 7, 8}},
    };
    for (const std::uint16_t blockAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
        const int silence = blockAlign == 1 ? 128 : 0;
        const int offset = blockAlign == 1 ? 10 : -3000;
        Samples in;
        for (int i = 1; i <= 8; ++i) {
            in.push_back(offset + i);
        }
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (blockAlign == 1 ? ", 8-bit" : ", 16-bit"));
            Samples expected;
            for (int n : c.expected) {
                expected.push_back(n == 0 ? silence : offset + n);
            }
            const auto count = static_cast<std::int32_t>(expected.size());
            const WaveSlot out = build(soundOf(in, blockAlign, 8000),
                                       flat(EditKind::emDelete, 50, c.selStart, c.selEnd));
            EXPECT_EQ(samplesOf(out), expected);
            EXPECT_EQ(out.SampleCount, count);
            EXPECT_EQ(out.ByteCount, count * blockAlign);
            EXPECT_EQ(out.Seconds, static_cast<float>(Extended(count) / 8000));
            EXPECT_EQ(out.Format, pcmFormat(8000, blockAlign));
        }
    }
}

// ---- Pitch -----------------------------------------------------------------------------------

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
    EXPECT_EQ(pitchStep(0), 0.5f);
    EXPECT_EQ(pitchStep(50), 1.0f);
    EXPECT_EQ(pitchStep(99), 1.9751f);
    EXPECT_EQ(pitchStep(49.5f),
              static_cast<float>((0.0001L * 49.5L) * 49.5L + 0.005L * 49.5L + 0.5L));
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

// ---- Mixing ----------------------------------------------------------------------------------

struct MixCase
{
    const char* what;
    WaveSlot current;
    WaveSlot source;
    int level;
    std::int32_t selStart;
    std::int32_t selEnd;
    Samples expected;
};

TEST(MixingEditTest, AddsTheConvertedSourceByTheCurve)
{
    const MixCase cases[] = {
        {"level 0 keeps the sound",
         soundOf({1, 2, 3}, 1),
         soundOf({255, 0, 255}, 1),
         0,
         1,
         3,
         {1, 2, 3}},
        {"level 99 clamps", soundOf({200}, 1), soundOf({255}, 1), 99, 1, 1, {255}},
        // L = f32(0.99) lies a little above 0.99: ±100 from the source gives ±99.
        {"every second sample of a 22050 Hz source",
         soundOf({128, 128, 128}, 1),
         soundOf({228, 28, 228, 28, 228, 28}, 1, 22050),
         99,
         1,
         3,
         {227, 227, 227}},
        {"a 16-bit source is rounded to 8 bits first",
         soundOf({128, 128, 128}, 1),
         soundOf({384, 128, 32767}, 2),
         99,
         1,
         3,
         {129, 128, 253}},
        {"a source longer than the selection",
         soundOf({128, 128, 128, 128}, 1),
         soundOf({228, 28, 228}, 1),
         99,
         2,
         3,
         {128, 227, 29, 128}},
        {"a source shorter than the selection holds its last sample",
         soundOf(Samples(5, 128), 1),
         soundOf({228, 28}, 1),
         99,
         1,
         5,
         {227, 29, 29, 29, 29}},
        {"16-bit",
         soundOf({1000, -1000}, 2),
         soundOf({10000, -32768}, 2),
         99,
         1,
         2,
         {10900, -32768}},
        {"an empty source adds silence", soundOf({1, 2}, 1), soundOf({}, 1), 99, 1, 2, {1, 2}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveSlot out =
            build(c.current, flat(EditKind::emMixing, c.level, c.selStart, c.selEnd), &c.source);
        EXPECT_EQ(samplesOf(out), c.expected);
        EXPECT_EQ(out.Format, c.current.Format);
        EXPECT_EQ(out.Seconds, c.current.Seconds);
    }
}

TEST(MixingEditTest, WithoutASourceMakesAnUnchangedCopy)
{
    const WaveSlot current = soundOf({1, 2, 3}, 1);
    EXPECT_EQ(build(current, flat(EditKind::emMixing, 99, 1, 3)).Data, current.Data);
}

// ---- CreateWave: the frame with the document and the scratch file -------------------------

class CreateWaveTest : public ::testing::Test
{
protected:
    test::TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    void SetUp() override
    {
        doc.ScratchFileName = dir.file("tmp.wav");
        setCurrent(soundOf({100, 110, 120, 130, 140, 150}, 1));
        doc.Curve.PointCount = 40;
        doc.Curve.Points.fill(99);
        doc.Period = 0.001f;
    }

    void setCurrent(WaveSlot sound)
    {
        doc.CurrentWave = std::move(sound);
        doc.SelStart = 1;
        doc.SelEnd = doc.CurrentWave.SampleCount;
        doc.Dmem();
    }

    WavReadOutcome scratch() const { return readWavFile(doc.ScratchFileName, WAVEFORMATEX{}); }
};

TEST_F(CreateWaveTest, WritesTheCandidateAndThenMarksItTheEditPreview)
{
    doc.EditMode = EditKind::emVolume;
    doc.SelStart = 2;
    doc.SelEnd = 3;
    doc.PreviewState = PreviewKind::psFormat;
    const int stopsBefore = player.stops;

    CreateWave(doc, 100);

    EXPECT_EQ(player.stops, stopsBefore + 1);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psEdit);
    EXPECT_EQ(samplesOf(doc.WorkWave), (Samples{100, 93, 113, 130, 140, 150}));
    const WavReadOutcome written = scratch();
    ASSERT_EQ(written.error, WavReadError::None);
    EXPECT_EQ(written.sound.Format, doc.CurrentWave.Format);
    EXPECT_EQ(written.sound.Data, doc.WorkWave.Data);
}

TEST_F(CreateWaveTest, AFailedScratchWriteKeepsTheBuiltSoundAndNoPreview)
{
    doc.EditMode = EditKind::emDelete;
    doc.SelStart = 1;
    doc.SelEnd = 2;
    doc.ScratchFileName = dir.file("missing/tmp.wav");

    EXPECT_THROW(CreateWave(doc, 100), IoError);

    EXPECT_EQ(samplesOf(doc.WorkWave), (Samples{120, 130, 140, 150}));
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
}

TEST_F(CreateWaveTest, NoiseTestThenApplyCommitsTheSoundThatWasHeard)
{
    doc.EditMode = EditKind::emNoise;
    doc.Curve.Points.fill(60);
    auto build = [&] { CreateWave(doc, 100); };

    doc.Test(PreviewKind::psEdit, build);
    doc.Apply(PreviewKind::psEdit, build);

    ASSERT_EQ(player.playedBytes.size(), 1u);
    const std::vector<char>& heard = player.playedBytes[0];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(heard.data());
    const SampleBuffer heardSamples(bytes + 46, bytes + heard.size());
    EXPECT_EQ(doc.CurrentWave.Data, heardSamples);
    EXPECT_NE(heardSamples, soundOf({100, 110, 120, 130, 140, 150}, 1).Data);
    // Built once: one draw per sample.
    std::uint32_t seed = 0;
    for (int i = 0; i < 6; ++i) {
        RandomInt(seed, 0);
    }
    EXPECT_EQ(doc.RandSeed, seed);
    EXPECT_FALSE(doc.Saved);
}

TEST_F(CreateWaveTest, MixingReadsTheFileAfreshOnEveryBuild)
{
    doc.EditMode = EditKind::emMixing;
    doc.MixFileName = dir.file("mix.wav");
    test::WavBuilder::pcm(22050, 1, {228, 28, 228, 28, 228, 28, 228, 28, 228, 28, 228, 28})
        .writeTo(doc.MixFileName);

    const int stops = player.stops;
    CreateWave(doc, 100);
    EXPECT_EQ(player.stops, stops + 1); // the builder's own discard only
    EXPECT_EQ(samplesOf(doc.WorkWave), (Samples{199, 209, 219, 229, 239, 249}));
    EXPECT_EQ(doc.WorkWave.Format, doc.CurrentWave.Format);
    EXPECT_EQ(scratch().sound.Format, doc.CurrentWave.Format);

    test::WavBuilder::pcm(11025, 1, {28}).writeTo(doc.MixFileName);
    CreateWave(doc, 100);
    EXPECT_EQ(samplesOf(doc.WorkWave), (Samples{1, 11, 21, 31, 41, 51}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(CreateWaveTest, MixingWithoutAFileOrWithARefusedFileGivesTheUnchangedSound)
{
    doc.EditMode = EditKind::emMixing;
    CreateWave(doc, 100);
    EXPECT_EQ(doc.WorkWave.Data, doc.CurrentWave.Data);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psEdit);
    EXPECT_TRUE(messages.boxes.empty());

    doc.MixFileName = dir.file("stereo.wav");
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2, 3, 4});
    stereo.nChannels = 2;
    stereo.writeTo(doc.MixFileName);
    CreateWave(doc, 100);
    EXPECT_EQ(doc.WorkWave.Data, doc.CurrentWave.Data);
    EXPECT_EQ(doc.WorkWave.Format, doc.CurrentWave.Format);
    EXPECT_EQ(scratch().sound.Data, doc.CurrentWave.Data);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psEdit);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, texts::kUnsupportedFormat);
    EXPECT_EQ(messages.beeps, 1);
}

} // namespace
} // namespace purmok
