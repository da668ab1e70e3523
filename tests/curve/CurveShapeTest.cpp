// The edit curve's shape operations: the resample's float rounding points, the limits of the
// shifts and of the typed point count, and the sine fill's extended-precision values.
#include "curve/CurveShape.h"

#include "tests/curve/CurveLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::curveOf;
using test::expectTailUntouched;
using test::levelsOf;

// Runs operations that change an EditCurve in place and compares the levels they leave. Curves
// come from curveOf with chosen levels or from randomCurve, whose seed makes them repeatable, and
// a copy taken beforehand serves where the old state is needed. Entries past the count matter too:
// many tests check them with expectTailUntouched or by comparing the whole Points array. The two
// sine controls also share a first-use flag, which the caller owns and passes to each call.
EditCurve randomCurve(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> levelDist(0, 99);
    std::vector<int> levels(static_cast<std::size_t>(n));
    for (int& v : levels) {
        v = levelDist(gen);
    }
    return curveOf(levels);
}

TEST(CurveShapeTest, ResetGivesFortyMiddlePoints)
{
    // With 200 points, entries 40 and 41 hold random levels instead of filler, so the reset has
    // real data to overwrite or keep.
    const EditCurve before = randomCurve(200, 1);
    EditCurve curve = before;
    resetCurve(curve);
    EXPECT_EQ(curve.PointCount, 40);
    EXPECT_EQ(levelsOf(curve), std::vector<int>(40, 50));
    // Entries 0..40, one more than the count, become 50; the rest keep what they held.
    EXPECT_EQ(curve.Points[40], 50);
    EXPECT_EQ(curve.Points[41], before.Points[41]);
}

// Only a whole number outside 2..255 is written back into the box; other text stays as typed.
TEST(CurveShapeTest, PointCountOfTypedText)
{
    struct Case
    {
        std::string text;
        int expected;
        // Separates two ways to reach the same count: "1" gives 2 and is replaced in the box,
        // while "1.5" also gives 2 but stays as typed.
        bool replaced;
    };
    // Text that is not a whole number counts as 2, the lowest count, and a leading blank is enough
    // for that. A sign is accepted before digits, so "-5" is a number below the range, but "-"
    // alone is no number. The long row of nines does not fit an int and still has to end at 255
    // instead of wrapping round.
    const Case cases[] = {
        {"40", 40, false},   {"2", 2, false},
        {"255", 255, false}, {"0", 2, true},
        {"1", 2, true},      {"256", 255, true},
        {"300", 255, true},  {"", 2, false},
        {"1.5", 2, false},   {"abc", 2, false},
        {"4a", 2, false},    {"-5", 2, true},
        {"+7", 7, false},    {"-", 2, false},
        {" 40", 2, false},   {"99999999999999999999", 255, true},
        {"007", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(limitPointCount(c.text), c.expected);
        // Both functions must agree on the count; this one also tells whether the box needs new
        // text.
        const PointCountEntry entry = readPointCount(c.text);
        EXPECT_EQ(entry.count, c.expected);
        EXPECT_EQ(entry.replacesText, c.replaced);
    }
}

TEST(CurveShapeTest, ResampleSamplesTheClosedCurveWithFloatRounding)
{
    struct Case
    {
        std::vector<int> before;
        int n;
        std::vector<int> after;
    };
    // New point i lies at i × old count ÷ n along the old curve, and the level between two
    // neighbours is cut to a whole number. From {0, 99} to 4 points the positions are 0, 0.5, 1
    // and 1.5, so the levels 0, 49.5, 99 and 49.5 become 0, 49, 99 and 49.
    const Case cases[] = {
        // The last new point lies halfway along the closing segment back to point 0.
        {{0, 99}, 4, {0, 49, 99, 49}},
        // Point 5: f32(15 ÷ 9) lies just below 5 ÷ 3, so 4.999... truncates to 4; point 8 is 1.
        {{0, 3, 6}, 9, {0, 1, 2, 3, 4, 4, 6, 4, 1}},
        {{10, 20, 30, 40}, 2, {10, 30}},
        {{99, 0}, 2, {99, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.size() << " points to " << c.n);
        EditCurve curve = curveOf(c.before);
        // Going from 4 points to 2 leaves 30 and 40 in entries 2 and 3. The filler check below
        // therefore starts at the former count, or at the new one where that is larger.
        resampleCurve(curve, c.n);
        EXPECT_EQ(curve.PointCount, c.n);
        EXPECT_EQ(levelsOf(curve), c.after);
        // A lowered count leaves the former points in place.
        expectTailUntouched(curve, c.before.size());
    }
}

TEST(CurveShapeTest, ResampleToTheSameCountKeepsTheCurve)
{
    // Old and new positions coincide here, so a position rounded to just below a whole number
    // would show up as a changed level.
    for (int n : {2, 3, 7, 40, 99, 254, 255}) {
        SCOPED_TRACE(n);
        const EditCurve before = randomCurve(n, static_cast<unsigned>(n));
        EditCurve curve = before;
        resampleCurve(curve, n);
        EXPECT_EQ(levelsOf(curve), levelsOf(before));
    }
}

TEST(CurveShapeTest, ResampleLimitsACountOutsideTheRange)
{
    const struct
    {
        int n;
        int limited;
    } cases[] = {{300, 255}, {256, 255}, {1, 2}, {0, 2}, {-7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EditCurve curve = randomCurve(40, 9);
        EditCurve expected = curve;
        resampleCurve(curve, c.n);
        resampleCurve(expected, c.limited);
        EXPECT_EQ(curve.PointCount, c.limited);
        // Comparing whole arrays shows that the limited call also leaves the same entries past the
        // count.
        EXPECT_EQ(curve.Points, expected.Points);
    }
}

TEST(CurveShapeTest, ResampleReadsOnlyTheCurrentPoints)
{
    // Lowered to 20 points and raised again, the curve comes from the 20 points alone: what the
    // entries from 20 up still hold plays no part.
    EditCurve curve = randomCurve(40, 5);
    // Lowering the count leaves old levels in entries 20 to 39, which a later resample could pick
    // up by mistake.
    resampleCurve(curve, 20);
    EditCurve scrambled = curve;
    std::fill(scrambled.Points.begin() + 20, scrambled.Points.end(), 3);
    // Kept because the next resample overwrites these 20 points in place.
    const EditCurve twenty = scrambled;
    resampleCurve(curve, 40);
    resampleCurve(scrambled, 40);
    EXPECT_EQ(levelsOf(curve), levelsOf(scrambled));
    // Every even new point is an old point; the odd ones lie between two neighbours.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const int a = twenty.Points[static_cast<std::size_t>(i / 2)];
        // The remainder closes the curve: for i = 39 the neighbours are point 19 and, as 20 % 20
        // is 0, point 0.
        const int b = twenty.Points[static_cast<std::size_t>((i / 2 + 1) % 20)];
        const int v = curve.Points[static_cast<std::size_t>(i)];
        EXPECT_EQ(v, i % 2 == 0 ? a : (a + b) / 2);
    }
}

TEST(CurveShapeTest, VerticalShiftStopsAtTheLimits)
{
    // A step is 5 levels and stops at 0 and 99, so up and down do not cancel near a limit: 97 goes
    // to 99 and then to 94, while 50 goes to 55 and back to 50.
    EditCurve curve = curveOf({97, 50, 2, 99, 0});
    shiftCurveVertically(curve, VerticalStepKind::Up);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{99, 55, 7, 99, 5}));
    shiftCurveVertically(curve, VerticalStepKind::Down);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{94, 50, 2, 94, 0}));
    shiftCurveVertically(curve, VerticalStepKind::Down);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{89, 45, 0, 89, 0}));
    expectTailUntouched(curve);
}

TEST(CurveShapeTest, HorizontalShiftRotatesThePoints)
{
    EditCurve curve = curveOf({1, 2, 3, 4, 5});
    shiftCurveHorizontally(curve, HorizontalStepKind::Right);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{5, 1, 2, 3, 4}));
    // The first step left undoes the step right; the second moves point 0 round to the end.
    shiftCurveHorizontally(curve, HorizontalStepKind::Left);
    shiftCurveHorizontally(curve, HorizontalStepKind::Left);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{2, 3, 4, 5, 1}));
    expectTailUntouched(curve);
}

TEST(CurveShapeTest, RepeatedShiftsAndFlipsGiveTheCurveBack)
{
    for (int n : {2, 3, 40, 255}) {
        SCOPED_TRACE(n);
        const EditCurve before = randomCurve(n, 100U + static_cast<unsigned>(n));
        for (HorizontalStepKind step : {HorizontalStepKind::Right, HorizontalStepKind::Left}) {
            EditCurve curve = before;
            // n single steps make one full turn, so each level is back at its own index.
            for (int i = 0; i < n; ++i) {
                shiftCurveHorizontally(curve, step);
            }
            EXPECT_EQ(curve.Points, before.Points);
        }
        EditCurve curve = before;
        // Each flip is its own inverse: a second swap restores the order, and 99 − (99 − v) is v.
        flipCurveLeftRight(curve);
        flipCurveLeftRight(curve);
        EXPECT_EQ(curve.Points, before.Points);
        flipCurveUpsideDown(curve);
        flipCurveUpsideDown(curve);
        EXPECT_EQ(curve.Points, before.Points);
    }
}

TEST(CurveShapeTest, FlipsMirrorThePoints)
{
    EditCurve curve = curveOf({0, 10, 20, 30, 99});
    flipCurveLeftRight(curve);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{99, 30, 20, 10, 0}));
    // Works on the curve already mirrored, turning each level v into 99 − v: 30 becomes 69.
    flipCurveUpsideDown(curve);
    EXPECT_EQ(levelsOf(curve), (std::vector<int>{0, 69, 79, 89, 99}));
    expectTailUntouched(curve);
}

TEST(CurveShapeTest, SineFillValues)
{
    struct Case
    {
        int n;
        int p;
        int point;
        int expected;
    };
    // With 40 points and amplitude 99, point 5 is an eighth of a turn: 49.5 × 0.7071 + 50 is just
    // over 85 and is cut to 85. The top at point 10 is 99.5, cut to 99, and the bottom at point 30
    // is 0.5, cut to 0.
    const Case cases[] = {
        {40, 99, 0, 50},
        {40, 99, 5, 85},
        {40, 99, 10, 99},
        // The extended angle nearest to π lies just above it: a tiny negative sine, 49.
        {40, 99, 20, 49},
        {40, 99, 30, 0},
        // The library's long double sine gives 50 here; the x87 fsin instruction would give 49.
        {40, 65, 20, 50},
        {40, 0, 10, 50},
        {4, 99, 1, 99},
        {4, 99, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << " p " << c.p << " point " << c.point);
        // Starting from zeros, a middle point that the fill skipped could not pass for 50.
        EditCurve curve = curveOf(std::vector<int>(static_cast<std::size_t>(c.n), 0));
        sineFill(curve, c.p);
        EXPECT_EQ(curve.Points[static_cast<std::size_t>(c.point)], c.expected);
        expectTailUntouched(curve);
    }
}

TEST(CurveShapeTest, SineFillStaysInRangeAndStartsAtTheMiddle)
{
    for (int n = kMinPointCount; n <= kMaxPointCount; ++n) {
        for (int p = kMinAmplitude; p <= kMaxAmplitude; ++p) {
            EditCurve curve = curveOf(std::vector<int>(static_cast<std::size_t>(n), 0));
            sineFill(curve, p);
            // ASSERT ends the test at the first bad pair, which keeps a general fault from
            // printing a message for thousands of pairs.
            ASSERT_EQ(curve.Points[0], 50) << "N " << n << " p " << p;
            for (int v : levelsOf(curve)) {
                // No lower bound is needed: a level of −1 stored in an unsigned byte would read as
                // 255 and fail here.
                ASSERT_LE(v, 99) << "N " << n << " p " << p;
            }
        }
    }
}

TEST(CurveShapeTest, SineButtonUsesFullAmplitudeOnFirstUse)
{
    EditCurve curve = curveOf(std::vector<int>(40, 0));
    bool SinFirstUse = true;
    // The first press ignores the position 0 passed in, fills at 99, returns that as the new
    // position and clears the flag.
    EXPECT_EQ(applySineButton(curve, SinFirstUse, 0), 99);
    EXPECT_FALSE(SinFirstUse);
    EXPECT_EQ(curve.Points[10], 99);

    // Later presses take the control's position as it stands.
    EXPECT_EQ(applySineButton(curve, SinFirstUse, 0), 0);
    // Amplitude 0 is a flat line at the middle level, not a curve of zeros.
    EXPECT_EQ(levelsOf(curve), std::vector<int>(40, 50));
    EXPECT_FALSE(SinFirstUse);
}

TEST(CurveShapeTest, AmplitudeStepFillsWithTheMovedPosition)
{
    struct Case
    {
        bool firstUse;
        int position;
        VerticalStepKind step;
        int expected;
    };
    // On first use the step starts from 99 whatever the position says, so down gives 94 and up
    // stays at 99. Later steps move the given position by 5 and stop at 0 and 99: 97 up gives 99,
    // 3 down gives 0.
    const Case cases[] = {
        {true, 0, VerticalStepKind::Down, 94}, {true, 0, VerticalStepKind::Up, 99},
        {false, 50, VerticalStepKind::Up, 55}, {false, 50, VerticalStepKind::Down, 45},
        {false, 97, VerticalStepKind::Up, 99}, {false, 99, VerticalStepKind::Up, 99},
        {false, 3, VerticalStepKind::Down, 0}, {false, 0, VerticalStepKind::Down, 0},
        {false, 0, VerticalStepKind::Up, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstUse << " position " << c.position
                                        << " up " << (c.step == VerticalStepKind::Up));
        EditCurve curve = curveOf(std::vector<int>(40, 0));
        bool SinFirstUse = c.firstUse;
        EXPECT_EQ(stepSineAmplitude(curve, SinFirstUse, c.position, c.step), c.expected);
        EXPECT_FALSE(SinFirstUse);
        // Built like the curve under test, filler included, so the two whole arrays can be
        // compared.
        EditCurve expected = curveOf(std::vector<int>(40, 0));
        sineFill(expected, c.expected);
        EXPECT_EQ(curve.Points, expected.Points);
    }
}

} // namespace
} // namespace purmok
