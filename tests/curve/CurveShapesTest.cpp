// The curve menu's built-in shapes: levels worked out by hand for small counts and checked
// points at 40 and 255, the truncation the sine fill uses, and the seeded random steps.
#include "curve/CurveShapes.h"

#include "curve/CurveShape.h"
#include "tests/curve/CurveLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace purmok {
namespace {

using test::curveOf;
using test::expectTailUntouched;
using test::levelsOf;

/// A curve of `count` points whose entries beyond the count no fill may touch.
EditCurve curveOfCount(int count)
{
    return curveOf(std::vector<int>(static_cast<std::size_t>(count)));
}

// Each level is trunc(49.5 × v + 50): v = 1 gives 99.5 → 99, v = −1 gives 0.5 → 0, and a value
// that lands on a whole number (49.5 × 2/3 + 50 = 83) is that number, not one below it.
TEST(CurveShapesTest, SmallCountsMatchTheLevelsWorkedOutByHand)
{
    struct Case
    {
        ShapeKind shape;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {ShapeKind::Triangle, {50, 50}},
        {ShapeKind::Triangle, {50, 83, 17}},
        {ShapeKind::Triangle, {50, 99, 50, 0}},
        {ShapeKind::Triangle, {50, 89, 69, 30, 10}},
        {ShapeKind::SawUp, {0, 99}},
        {ShapeKind::SawUp, {0, 50, 99}},
        {ShapeKind::SawUp, {0, 33, 66, 99}},
        {ShapeKind::SawUp, {0, 25, 50, 74, 99}},
        {ShapeKind::SawDown, {99, 0}},
        {ShapeKind::SawDown, {99, 50, 0}},
        {ShapeKind::SawDown, {99, 66, 33, 0}},
        {ShapeKind::SawDown, {99, 74, 50, 25, 0}},
        {ShapeKind::Square, {99, 0}},
        {ShapeKind::Square, {99, 99, 0}},
        {ShapeKind::Square, {99, 99, 0, 0}},
        {ShapeKind::Square, {99, 99, 99, 0, 0}},
        // 99 × e^(−4i/N) + 0.5, truncated: e^−2 = 0.1353 gives 13.9.
        {ShapeKind::Decay, {99, 13}},
        {ShapeKind::Decay, {99, 26, 7}},
        {ShapeKind::Decay, {99, 36, 13, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << ", "
                                        << c.levels.size() << " points");
        EditCurve curve = curveOfCount(static_cast<int>(c.levels.size()));
        fillShape(curve, c.shape);
        EXPECT_EQ(levelsOf(curve), c.levels);
        expectTailUntouched(curve);
    }
}

TEST(CurveShapesTest, LargeCountsHitTheirCornersAndStayInRange)
{
    struct Point
    {
        int index;
        int level;
    };
    struct Case
    {
        ShapeKind shape;
        int count;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {ShapeKind::Triangle,
         40,
         {{0, 50}, {1, 54}, {5, 74}, {10, 99}, {20, 50}, {25, 25}, {30, 0}, {35, 25}}},
        // 63 and 64 lie either side of the peak at 63.75; 127 and 128 either side of 50.
        {ShapeKind::Triangle, 255, {{63, 98}, {64, 99}, {127, 50}, {128, 49}, {191, 0}, {254, 49}}},
        {ShapeKind::SawUp, 40, {{0, 0}, {19, 48}, {20, 51}, {39, 99}}},
        {ShapeKind::SawUp, 255, {{0, 0}, {1, 0}, {127, 50}, {254, 99}}},
        {ShapeKind::SawDown, 255, {{0, 99}, {127, 50}, {253, 0}, {254, 0}}},
        {ShapeKind::Square, 40, {{0, 99}, {19, 99}, {20, 0}, {39, 0}}},
        {ShapeKind::Square, 255, {{127, 99}, {128, 0}, {254, 0}}},
        {ShapeKind::Decay, 40, {{0, 99}, {1, 90}, {10, 36}, {20, 13}, {30, 5}, {39, 2}}},
        {ShapeKind::Decay, 255, {{0, 99}, {1, 97}, {254, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << static_cast<int>(c.shape) << ", " << c.count << " points");
        EditCurve curve = curveOfCount(c.count);
        fillShape(curve, c.shape);
        for (const Point& p : c.points) {
            EXPECT_EQ(curve.Points[static_cast<std::size_t>(p.index)], p.level) << p.index;
        }
        const std::vector<int> levels = levelsOf(curve);
        EXPECT_GE(*std::min_element(levels.begin(), levels.end()), 0);
        EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 99);
        expectTailUntouched(curve);
    }
}

// Shapes that are mirror images of each other by their definitions are exact mirrors at every
// count: the ramp down is the ramp up read backwards, and the decay never rises.
TEST(CurveShapesTest, RampsMirrorEachOtherAndTheDecayNeverRises)
{
    for (int n = kMinPointCount; n <= kMaxPointCount; ++n) {
        SCOPED_TRACE(n);
        EditCurve up = curveOfCount(n);
        fillShape(up, ShapeKind::SawUp);
        flipCurveLeftRight(up);
        EditCurve down = curveOfCount(n);
        fillShape(down, ShapeKind::SawDown);
        ASSERT_EQ(levelsOf(up), levelsOf(down));
        EditCurve decay = curveOfCount(n);
        fillShape(decay, ShapeKind::Decay);
        const std::vector<int> levels = levelsOf(decay);
        ASSERT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
    }
}

// The eight levels of seeds 1 and 1234, from a separate implementation of the mixer.
TEST(CurveShapesTest, RandomStepsAreTheSeedsEightLevelsAtEveryCount)
{
    const std::map<std::uint32_t, std::array<int, 8>> steps = {
        {1, {34, 82, 79, 89, 57, 75, 77, 67}},
        {2, {21, 31, 94, 14, 58, 50, 60, 82}},
        {1234, {43, 40, 58, 35, 59, 24, 73, 44}},
        {0xFFFFFFFF, {17, 9, 6, 45, 6, 62, 13, 51}},
    };
    for (const auto& [seed, levels] : steps) {
        SCOPED_TRACE(seed);
        for (int step = 0; step < kRandomStepsPerCycle; ++step) {
            EXPECT_EQ(randomStepLevel(seed, step), levels[static_cast<std::size_t>(step)]);
        }
        // Point i takes step 8i div N: two points are steps 0 and 4; 40 points hold each step
        // five times; 255 points run 32 points a step, the last step 31.
        EditCurve curve = curveOfCount(2);
        fillRandomSteps(curve, seed);
        EXPECT_EQ(levelsOf(curve), (std::vector<int>{levels[0], levels[4]}));
        for (const int n : {40, 255}) {
            curve = curveOfCount(n);
            fillRandomSteps(curve, seed);
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(curve.Points[static_cast<std::size_t>(i)],
                          levels[static_cast<std::size_t>(8 * i / n)])
                    << n << " points, point " << i;
            }
            expectTailUntouched(curve);
        }
        EXPECT_EQ(curve.Points[31], levels[0]);
        EXPECT_EQ(curve.Points[32], levels[1]);
        EXPECT_EQ(curve.Points[254], levels[7]);
    }
}

// Every level 0..99 comes up about equally often over many seeds: a scaling that lost the top
// level or folded the range would show here.
TEST(CurveShapesTest, RandomStepLevelsSpreadOverTheWholeRange)
{
    std::array<int, 100> seen{};
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
        for (int step = 0; step < kRandomStepsPerCycle; ++step) {
            const int level = randomStepLevel(seed, step);
            ASSERT_GE(level, 0);
            ASSERT_LE(level, 99);
            ++seen[static_cast<std::size_t>(level)];
        }
    }
    // 1600 expected per level; the bounds lie more than six standard deviations out.
    for (std::size_t level = 0; level < seen.size(); ++level) {
        EXPECT_GT(seen[level], 1350) << level;
        EXPECT_LT(seen[level], 1850) << level;
    }
}

} // namespace
} // namespace purmok
