// The playhead's column on the overview and the phase cursor's on the edit window.
#include "display/Playhead.h"

#include "display/Overview.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

constexpr std::int32_t W = 417;

// Every sample lands on the leftmost image column that shows it: image column X shows the
// samples from the end of bitmap column X to the end of bitmap column X + 1.
TEST(PlayheadTest, TheOverviewColumnShowsTheSample)
{
    for (const std::int32_t N : {1, 2, 100, 416, 417, 418, 11025, 441000}) {
        SCOPED_TRACE(N);
        std::int32_t previous = 0;
        for (std::int32_t s = 1; s <= N; ++s) {
            const std::int32_t X = overviewColumnOfSample(s, W, N);
            ASSERT_GE(X, 0);
            ASSERT_LE(X, W - 2);
            ASSERT_LE(overviewColumnEnd(X, W, N), s) << s;
            ASSERT_GE(overviewColumnEnd(X + 1, W, N), s) << s;
            if (X > 0) {
                ASSERT_LT(overviewColumnEnd(X, W, N), s) << "column " << X - 1 << " shows " << s;
            }
            ASSERT_GE(X, previous);
            previous = X;
        }
    }
    // Outside the sound: the nearer end.
    EXPECT_EQ(overviewColumnOfSample(0, W, 11025), 0);
    EXPECT_EQ(overviewColumnOfSample(20000, W, 11025), overviewColumnOfSample(11025, W, 11025));
}

TEST(PlayheadTest, AnotherLengthIsScaledToTheWidth)
{
    struct Case
    {
        std::int64_t sample;
        std::int64_t M;
        std::int32_t column;
    };
    const Case cases[] = {
        {0, 22050, 0},       {11025, 22050, 208}, // halfway: 416 columns, the middle one
        {22049, 22050, 415}, {22050, 22050, 415}, // the last column that shows a sound
        {1, 1, 415},         {-5, 100, 0},        {5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(scaledOverviewColumn(c.sample, c.M, W), c.column);
    }
}

// The player tells the heard sample 0-based; the overview's columns show 1-based samples. With
// W = 3 and N = 5 the bitmap's columns end at samples 1, 3 and 5, so image column 0 shows
// samples 1 to 3 and column 1 samples 4 and 5.
TEST(PlayheadTest, ThePlayheadStandsOnTheHeardSample)
{
    struct Case
    {
        std::int64_t position;
        std::int32_t playingCount;
        std::int32_t N;
        std::int32_t W;
        std::int32_t column;
    };
    const Case cases[] = {
        {0, 5, 5, 3, 0},
        {2, 5, 5, 3, 0}, // samples 1 and 3
        {3, 5, 5, 3, 1},
        {4, 5, 5, 3, 1}, // samples 4 and 5
        {9, 5, 5, 3, 1}, // past the end: the last column
        {4, 10, 5, 3, 0},
        {5, 10, 5, 3, 1}, // another length: 4 × 2 ÷ 10, 5 × 2 ÷ 10
        {0, 11025, 11025, W, 0},
        {11024, 11025, 11025, W, 415},
        {11025, 22050, 11025, W, 208}, // two seconds over one: halfway along
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.playingCount);
        EXPECT_EQ(playheadColumn(c.position, c.playingCount, c.N, c.W), c.column);
    }
}

// The cursor stands on the drawn line between the two points the level comes from, at the
// fraction of the way between them.
TEST(PlayheadTest, TheCursorSitsWhereTheCurveIsDrawn)
{
    struct Case
    {
        float position;
        std::int32_t PointCount;
        std::int32_t column;
    };
    const Case cases[] = {
        {0.0f, 40, 0},       {1.0f, 40, 6}, // point 1 at 255 ÷ 40 = 6.375, truncated
        {39.0f, 40, 248},                   // the last point
        {39.5f, 40, 251},                   // halfway from 248 to 255
        {40.0f, 40, 0},                     // a whole cycle: point 0 again
        {0.5f, 2, 63},                      // halfway from 0 to 127
        {1.5f, 2, 191},                     // halfway from 127 to 255
        {254.99f, 255, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(curveColumnAt(c.position, c.PointCount, 255), c.column);
    }
    for (const std::int32_t count : {2, 3, 40, 80, 255}) {
        for (float p = 0; p < static_cast<float>(count); p += 0.01f) {
            const std::int32_t x = curveColumnAt(p, count, 255);
            const auto j = static_cast<std::int32_t>(p);
            ASSERT_GE(x, 255 * j / count) << count << " " << p;
            ASSERT_LE(x, 255 * (j + 1) / count) << count << " " << p;
            ASSERT_LT(x, 255);
        }
    }
}

} // namespace
} // namespace purmok
