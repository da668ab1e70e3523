// The period control: the period of a position, the decade steps and the fit to a selection.
#include "document/PeriodControl.h"

#include "base/Numeric.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

TEST(PeriodControlTest, PeriodIsTheFloatOfPositionOverHundredThousandTimesScale)
{
    EXPECT_EQ(periodAt(10, 10), 0.001f);
    EXPECT_EQ(periodAt(10, 100), 0.01f);
    EXPECT_EQ(periodAt(100, 10000), 10.0f);
    EXPECT_EQ(periodAt(1, 1), 0.00001f);
    EXPECT_EQ(periodAt(90, 1), 0.0009f);
    // 33 ÷ 100000 × 10 rounded once to a float, not in double and then float.
    EXPECT_EQ(periodAt(33, 10), static_cast<float>(33.0L / 100000.0L * 10.0L));
}

TEST(PeriodControlTest, DecadeStepsAtBothEnds)
{
    struct Case
    {
        int position;
        std::int32_t scale;
        bool steps;
        std::int32_t newScale;
        int newPosition;
        bool toLeft;
    };
    const Case cases[] = {
        {100, 10, true, 100, 10, true},     {1, 10, true, 1, 90, false},
        {100, 1000, true, 10000, 10, true}, {1, 10000, true, 1000, 90, false},
        {100, 10000, false, 0, 0, false},   {1, 1, false, 0, 0, false},
        {50, 10, false, 0, 0, false},       {99, 10, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " at " << c.scale);
        const auto step = periodDecadeStep(c.position, c.scale);
        ASSERT_EQ(step.has_value(), c.steps);
        if (step) {
            EXPECT_EQ(step->scale, c.newScale);
            EXPECT_EQ(step->position, c.newPosition);
            EXPECT_EQ(step->pointer, c.toLeft ? BarEndKind::LeftEnd : BarEndKind::RightEnd);
        }
    }
    // Reaching the right end keeps the period.
    EXPECT_EQ(periodAt(100, 10), periodAt(10, 100));
}

TEST(PeriodControlTest, FitUsesTheFloatDuration)
{
    struct Case
    {
        std::int32_t count;
        std::uint32_t rate;
        float period;
        std::int32_t scale;
        int position;
    };
    const Case cases[] = {
        {22050, 11025, 2.0f, 10000, 20},
        {11025, 11025, 1.0f, 1000, 100}, // exactly one second is not above 1
        {100, 11025, static_cast<float>(100.0L / 11025.0L), 1000, 1},
        {13611, 11025, static_cast<float>(13611.0L / 11025.0L), 10000, 12},
        {50715, 44100, 1.15f, 10000, 11}, // f32(1.15) × 10 = 11.4999998
        {200, 8000, 0.025f, 1000, 3},     // f32(0.025) × 100 = 2.50000004
        {10000, 8000, 1.25f, 10000, 12},  // 12.5 exactly: halves to even
        {441000, 44100, 10.0f, 10000, 100},
        {4410000, 44100, 100.0f, 10000, 100}, // limited to the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.rate);
        const auto fit = fitPeriod(5, 5 + c.count - 1, c.rate);
        ASSERT_TRUE(fit.has_value());
        EXPECT_EQ(fit->period, c.period);
        EXPECT_EQ(fit->scale, c.scale);
        EXPECT_EQ(fit->position, c.position);
    }
}

TEST(PeriodControlTest, AnEmptySelectionOrNoRateFitsNothing)
{
    EXPECT_FALSE(fitPeriod(10, 9, 11025).has_value()); // crossed: 0 samples
    EXPECT_FALSE(fitPeriod(10, 2, 11025).has_value());
    EXPECT_FALSE(fitPeriod(1, 100, 0).has_value());
    EXPECT_TRUE(fitPeriod(10, 10, 11025).has_value()); // one sample
}

/// A period control at `scale` and `position`, its period read from the bar.
PeriodControl control(std::int32_t scale, int position)
{
    return PeriodControl{scale, position, periodAt(position, scale)};
}

TEST(PeriodControlTest, MovingTheBarSettlesInOneStep)
{
    struct Case
    {
        std::int32_t scale;
        int moveTo;
        std::int32_t newScale;
        int newPosition;
        float period;
        std::optional<BarEndKind> pointer;
    };
    const Case cases[] = {
        {10, 37, 10, 37, periodAt(37, 10), std::nullopt},
        {10, 100, 100, 10, 0.01f, BarEndKind::LeftEnd},    // the same period
        {10, 1, 1, 90, 0.0009f, BarEndKind::RightEnd},     // nine times longer
        {1000, 100, 10000, 10, 1.0f, BarEndKind::LeftEnd}, //
        {10000, 100, 10000, 100, 10.0f, std::nullopt},     // the top: no step
        {1, 1, 1, 1, 0.00001f, std::nullopt},              // the bottom: no step
        {10, 250, 100, 10, 0.01f, BarEndKind::LeftEnd},    // limited to the bar first
        {10, -4, 1, 90, 0.0009f, BarEndKind::RightEnd},    //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moveTo << " at " << c.scale);
        const PeriodChange change = movePeriodBar(control(c.scale, 50), c.moveTo);
        EXPECT_EQ(change.control.PeriodScale, c.newScale);
        EXPECT_EQ(change.control.position, c.newPosition);
        EXPECT_EQ(change.control.Period, c.period);
        EXPECT_EQ(change.pointer, c.pointer);
    }
}

TEST(PeriodControlTest, TheFitStepsOnlyWhenTheBarMoves)
{
    struct Case
    {
        const char* what;
        PeriodControl from;
        std::int32_t samples; // at 11025 Hz
        std::int32_t scale;
        int position;
        std::optional<BarEndKind> pointer;
    };
    const Case cases[] = {
        {"two seconds", control(10, 10), 22050, 10000, 20, std::nullopt},
        // Position 100 at scale 1000 steps on to scale 10000, position 10.
        {"one second", control(10, 10), 11025, 10000, 10, BarEndKind::LeftEnd},
        // Position 1 at scale 1000 steps down to scale 100, position 90.
        {"100 samples", control(10, 10), 100, 100, 90, BarEndKind::RightEnd},
        // A bar already at the fit's position reports no move, so no step either.
        {"one second, bar at 100", control(10000, 100), 11025, 1000, 100, std::nullopt},
        {"100 samples, bar at 1", control(1, 1), 100, 1000, 1, std::nullopt},
        {"13611 samples", control(10, 10), 13611, 10000, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PeriodChange change = fitPeriodToSelection(c.from, 7, 7 + c.samples - 1, 11025);
        EXPECT_EQ(change.control.PeriodScale, c.scale);
        EXPECT_EQ(change.control.position, c.position);
        // The period is the selection's duration, not the bar's.
        EXPECT_EQ(change.control.Period, f32(static_cast<long double>(c.samples) / 11025));
        EXPECT_EQ(change.pointer, c.pointer);
    }
    // Crossed markers: nothing changes.
    const PeriodControl from = control(100, 37);
    EXPECT_EQ(fitPeriodToSelection(from, 10, 5, 11025).control, from);
}

TEST(PeriodControlTest, ANewDocumentKeepsTheBarAndResetsTheScale)
{
    EXPECT_EQ(resetPeriodScale(control(1000, 33)), control(10, 33));
    EXPECT_EQ(PeriodControl{}, control(10, 10));
}

} // namespace
} // namespace purmok
