// The status bar's numbers: seconds rounded once to the millisecond, the selection's edges and
// length, the sample under the pointer on the overview and the point under it in the edit window.
#include "display/StatusNumbers.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

TEST(StatusNumbersTest, SecondsAreRoundedOnceToTheMillisecondHalvesToEven)
{
    struct Case
    {
        std::int64_t samples;
        std::uint32_t rate;
        const char* text;
    };
    const Case cases[] = {
        {0, 11025, "0.000"},
        {11025, 11025, "1.000"},
        {1, 2000, "0.000"}, // 0.5 ms: a tie, to the even 0
        {3, 2000, "0.002"}, // 1.5 ms: to the even 2
        {5, 2000, "0.002"}, // 2.5 ms: to the even 2, not up to 3
        {1, 11025, "0.000"},
        {6, 11025, "0.001"},     // 0.544 ms
        {5512, 11025, "0.500"},  // 499.95 ms
        {22049, 22050, "1.000"}, // 999.95 ms
        {441000, 44100, "10.000"},
        {2147483647, 44100, "48695.774"}, // the largest count: exact, no 32-bit product
        {-11025, 11025, "-1.000"},
        {5, 0, "0.000"}, // no format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " at " << c.rate);
        EXPECT_EQ(secondsText(c.samples, c.rate), c.text);
    }
}

// Both ends are selected: the length counts them both, and the seconds are the selection's
// edges, where its first sample begins and its last one ends.
TEST(StatusNumbersTest, TheSelectionShowsItsEdgesAndLength)
{
    struct Case
    {
        Selection selection;
        std::uint32_t rate;
        SelectionNumbers numbers;
    };
    const Case cases[] = {
        {{1, 11025}, 11025, {1, 11025, 11025, "0.000", "1.000", "1.000"}},
        {{11026, 22050}, 22050, {11026, 22050, 11025, "0.500", "1.000", "0.500"}},
        {{100, 100}, 44100, {100, 100, 1, "0.002", "0.002", "0.000"}},
        // Crossed markers select nothing; the markers' samples are shown as they stand.
        {{300, 200}, 11025, {300, 200, 0, "0.027", "0.018", "0.000"}},
        {{201, 200}, 11025, {201, 200, 0, "0.018", "0.018", "0.000"}},
        // A sound without samples: the end marker gives sample 0.
        {{1, 0}, 11025, {1, 0, 0, "0.000", "0.000", "0.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection.SelStart << ".." << c.selection.SelEnd);
        EXPECT_EQ(selectionNumbers(c.selection, c.rate), c.numbers);
    }
}

// The sample under the pointer is the one a marker dragged there selects: Trunc(X × (N − 1) ÷
// (W − 1)) + 1 with the product first, so column 34 of 11025 samples gives 902, where the
// overview's own column ends at 901.
TEST(StatusNumbersTest, TheOverviewPointerNamesTheMarkersSample)
{
    struct Case
    {
        std::int32_t X;
        std::int32_t N;
        std::uint32_t rate;
        std::int32_t sample;
        const char* seconds;
    };
    const Case cases[] = {
        {0, 11025, 11025, 1, "0.000"},
        {1, 11025, 11025, 27, "0.002"},
        {34, 11025, 11025, 902, "0.082"},
        {208, 11025, 11025, 5513, "0.500"},
        {416, 11025, 11025, 11025, "1.000"},
        {200, 441000, 44100, 212019, "4.808"},
        {416, 1, 11025, 1, "0.000"},
        // Beyond the image while the button holds the pointer: the nearer edge, as the marker.
        {-5, 11025, 11025, 1, "0.000"},
        {1000, 11025, 11025, 11025, "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "X " << c.X << ", N " << c.N);
        const std::optional<OverviewPointerNumbers> numbers =
            overviewPointerNumbers(c.X, c.N, c.rate);
        ASSERT_TRUE(numbers.has_value());
        EXPECT_EQ(*numbers, (OverviewPointerNumbers{c.sample, c.seconds}));
    }
    EXPECT_FALSE(overviewPointerNumbers(100, 0, 11025).has_value());
}

// The point a press would set, counted from 1, and its level: columns wrap every 256 pixels and
// rows are limited to the window, as drawing takes them.
TEST(StatusNumbersTest, TheEditPointerNamesThePointAndLevelAPressWouldSet)
{
    struct Case
    {
        int pointCount;
        int x;
        int y;
        CurvePointerNumbers numbers;
    };
    const Case cases[] = {
        {40, 0, 0, {1, 40, 99}},        {40, 3, 50, {1, 40, 49}}, // 40 × 3 ÷ 255 = 0.47: point 0
        {40, 4, 50, {2, 40, 49}},                                 // 0.63: point 1
        {40, 128, 49, {21, 40, 50}},                              // 20.08
        {40, 255, 99, {1, 40, 0}},  // rounds to 40, which is point 0 again
        {40, -1, -10, {1, 40, 99}}, // column 255, row 0
        {255, 254, 120, {255, 255, 0}}, {1, 100, 10, {2, 2, 89}}, // a count below 2 is taken as 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointCount << " points at " << c.x << "," << c.y);
        EXPECT_EQ(curvePointerNumbers(c.pointCount, c.x, c.y), c.numbers);
    }
}

} // namespace
} // namespace purmok
