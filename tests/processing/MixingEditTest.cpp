// The mixing edit: the source converted to the current format and added by the curve.
#include "tests/processing/EditTestSupport.h"

#include "processing/Conversion.h"
#include "processing/EditRules.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

// Checks the mixing edit in three ways: small tables worked out by hand, a long run compared with
// the conversion and mixing rules applied one sample at a time, and a build with no source. The
// source's first converted sample lands on the first selected sample, whatever the selection's
// place in the sound. Samples outside the selection must come through unchanged.
struct MixCase
{
    const char* what;
    WaveSlot current;
    WaveSlot source;
    // Flat curve level, divided by 100 to scale the source: 99 adds about 0.99 of it.
    int level;
    std::int32_t selStart;
    std::int32_t selEnd;
    Samples expected;
};

TEST(MixingEditTest, AddsTheConvertedSourceByTheCurve)
{
    // In 8-bit the source's distance from 128 is what gets added: 228 at level 99 gives 128 + 99 =
    // 227, and 28 gives 29. In the 16-bit row 1000 + 9900 is 10900, while -1000 - 32440 falls
    // below the range and stops at -32768.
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
        // The result keeps the current sound's format and duration even where the source has
        // another rate or width.
        EXPECT_EQ(out.Format, c.current.Format);
        EXPECT_EQ(out.Seconds, c.current.Seconds);
    }
}

TEST(MixingEditTest, ALongSelectionReadsTheSourceAtAnotherRateSampleBySample)
{
    // Longer than the blocks the source is converted in, with a curve that moves: each selected
    // sample is the extended rule on TypeHenkan's source sample and the curve at its own time.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> any16(-32768, 32767);
    std::uniform_int_distribution<int> any8(0, 255);
    Samples currentSamples(1000);
    for (int& sample : currentSamples) {
        sample = any16(gen);
    }
    Samples sourceSamples(300);
    for (int& sample : sourceSamples) {
        sample = any8(gen);
    }
    // At twice the source's rate, its 300 samples last for about 600 of the 986 selected, so the
    // rest of the selection runs past the source's end.
    const WaveSlot current = soundOf(currentSamples, 2, 44100);
    const WaveSlot source = soundOf(sourceSamples, 1, 22050);
    EditSettings settings = flat(EditKind::emMixing, 0, 5, 990);
    settings.Curve = firstSineCurve();
    settings.Period = 0.003f;

    const Samples out = samplesOf(build(current, settings, &source));
    ASSERT_EQ(out.size(), currentSamples.size());
    for (std::int32_t i = 0; i < 1000; ++i) {
        int expected = currentSamples[static_cast<std::size_t>(i)];
        // Markers 5..990 are indices 4..989 here; outside them the expected value stays the input
        // sample.
        if (i >= 4 && i < 990) {
            const std::int32_t k = i - 4;
            // The time counts from the selection's start and is rounded to a float before the
            // curve is read, so an unrounded time could give another level.
            const float L = roundedLevel(
                readCurve(settings.Curve, settings.Period, f32(Extended(k) / 44100)), 0, 100);
            // k counts samples at the current sound's rate; the conversion finds the matching
            // source position.
            const std::int32_t w = TypeHenkan(source.Format, source.Data->data(),
                                              source.SampleCount, current.Format, k);
            expected = rules::mixing16(L, w, expected);
        }
        ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << "sample " << i;
    }
}

// The mix source defaults to null in the helper. Level 99 would make an added sample show.
TEST(MixingEditTest, WithoutASourceMakesAnUnchangedCopy)
{
    const WaveSlot current = soundOf({1, 2, 3}, 1);
    EXPECT_EQ(build(current, flat(EditKind::emMixing, 99, 1, 3)).Data, current.Data);
}

} // namespace
} // namespace purmok
