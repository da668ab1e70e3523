// The mixing edit: the source converted to the current format and added by the curve.
#include "tests/processing/EditTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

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

} // namespace
} // namespace purmok
