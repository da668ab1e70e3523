// Periods typed as text: the exact value of every unit, the refusals, the one correct rounding to
// a float, the checks against the sound, whole cycles over the selection and the bar's nearest
// place.
#include "document/PeriodText.h"

#include "document/PeriodControl.h"
#include "tests/support/Refusals.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace purmok {
namespace {

using test::kindOf;

using R = RefusalKind;
/// The tables' mark of a value taken.
constexpr std::optional<RefusalKind> kTaken;

TEST(PeriodTextTest, EachUnitGivesItsExactValue)
{
    struct Case
    {
        const char* text;
        std::uint64_t num;
        std::uint64_t den;
        bool hasUnit;
    };
    const Case cases[] = {
        {"0.25", 1, 4, false},
        {"  0.25 ", 1, 4, false},
        {"1.250", 5, 4, false},
        {".5", 1, 2, false},
        {"5.", 5, 1, false},
        {"1e-3", 1, 1000, false},
        {"2.5E1", 25, 1, false},
        {"0.000000000000000001", 1, 1000000000000000000, false},
        {"123456789012345678", 123456789012345678, 1, false},
        {"0.25s", 1, 4, true},
        {"0.25 S", 1, 4, true},
        {"120ms", 3, 25, true},
        {"2.5e1ms", 1, 40, true},
        {"8Hz", 1, 8, true},
        {"8 hz", 1, 8, true},
        {"0.3Hz", 10, 3, true},
        {"440HZ", 1, 440, true},
        // Frames at each rate of the dialog.
        {"1f@24", 1, 24, true},
        {"3f@24fps", 1, 8, true},
        {"1f@30", 1, 30, true},
        {"5f @ 30", 1, 6, true},
        {"1f@60", 1, 60, true},
        {"4f@60", 1, 15, true},
        {"1f@29.97", 100, 2997, true},
        // Note values: the beat is a quarter note, dotted × 3/2, triplet × 2/3.
        {"1/8@120bpm", 1, 4, true},
        {"1/8.@120bpm", 3, 8, true},
        {"1/8t@120bpm", 1, 6, true},
        {"1/8T@120", 1, 6, true},
        {"1/4@90bpm", 2, 3, true},
        {"1/4.@90bpm", 1, 1, true},
        {"1/4t@90bpm", 4, 9, true},
        {"1/16@140bpm", 3, 28, true},
        {"1/16.@140bpm", 9, 56, true},
        {"1/16t@140bpm", 1, 14, true},
        {"1/1@60", 4, 1, true},
        {"1/2.@100 BPM", 9, 5, true},
        {"1/32@200bpm", 3, 80, true},
        {"1/32t@120bpm", 1, 24, true},
        {"3/8@120bpm", 3, 4, true},
        {"1/8@127.5bpm", 4, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PeriodTextOutcome read = parsePeriodText(c.text);
        ASSERT_FALSE(read.refusal);
        EXPECT_EQ(read.value, (ExactSeconds{c.num, c.den}));
        EXPECT_EQ(read.hasUnit, c.hasUnit);
    }
}

TEST(PeriodTextTest, RefusesWhatIsNotAPositivePeriodWithItsReason)
{
    struct Case
    {
        const char* text;
        std::optional<RefusalKind> refusal;
    };
    const Case cases[] = {
        {"", R::PeriodEmpty},
        {" \t ", R::PeriodEmpty},
        {"abc", R::PeriodMalformed},
        {"soon", R::PeriodMalformed},
        {"1/8", R::PeriodMalformed},
        {"1/8@", R::PeriodMalformed},
        {"1/8x@120", R::PeriodMalformed},
        {"1/8.5@120", R::PeriodMalformed},
        {"1/8..@120", R::PeriodMalformed},
        {"1.5/8@120", R::PeriodMalformed},
        {"1/-8@120", R::PeriodMalformed},
        {"4f", R::PeriodMalformed},
        {"4f@", R::PeriodMalformed},
        {"4f@60fpsx", R::PeriodMalformed},
        {"8Hz Hz", R::PeriodMalformed},
        {"8Hzz", R::PeriodMalformed},
        {"0.25 s s", R::PeriodMalformed},
        {"1..2", R::PeriodMalformed},
        {"e3", R::PeriodMalformed},
        {"1e", R::PeriodMalformed},
        {"--1", R::PeriodMalformed},
        {"inf", R::PeriodMalformed},
        {"nan", R::PeriodMalformed},
        {"0x10", R::PeriodMalformed},
        {"1,5", R::PeriodMalformed},
        {"-0x", R::PeriodMalformed},
        {"1234567890123456789x", R::PeriodMalformed},
        {"0", R::PeriodNotPositive},
        {"0.000", R::PeriodNotPositive},
        {"-1", R::PeriodNotPositive},
        {"-0.5s", R::PeriodNotPositive},
        {"0ms", R::PeriodNotPositive},
        {"0Hz", R::PeriodNotPositive},
        {"0f@60", R::PeriodNotPositive},
        {"4f@0", R::PeriodNotPositive},
        {"4f@-60", R::PeriodNotPositive},
        {"0/8@120", R::PeriodNotPositive},
        {"1/0@120", R::PeriodNotPositive},
        {"1/8@0bpm", R::PeriodNotPositive},
        {"-1/8@120", R::PeriodNotPositive},
        {"1234567890123456789", R::PeriodOutOfRange},
        {"1e19", R::PeriodOutOfRange},
        {"1e-19", R::PeriodOutOfRange},
        {"1e100000", R::PeriodOutOfRange},
        {"0.0000000000000000001", R::PeriodOutOfRange},
        {"1e-19Hz", R::PeriodOutOfRange},
        {"1e18f@1e-18", R::PeriodOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kindOf(parsePeriodText(c.text).refusal), c.refusal);
    }
}

// The period dialog reads a bare number in the unit chosen beside it: the same as the number with
// that unit written after it, and a text that names its own unit keeps it.
TEST(PeriodTextTest, ABareNumberIsReadInTheUnitGivenForIt)
{
    struct Case
    {
        const char* text;
        const char* unit;
        std::uint64_t num;
        std::uint64_t den;
        bool hasUnit;
    };
    const Case cases[] = {
        {"120", "ms", 3, 25, false}, {"8", "Hz", 1, 8, false},        {"4", "f@60", 1, 15, false},
        {"0.25", "s", 1, 4, false},  {"0.25ms", "Hz", 1, 4000, true}, {"1/8@120", "ms", 1, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.unit);
        const PeriodTextOutcome read = parsePeriodText(c.text, c.unit);
        ASSERT_FALSE(read.refusal);
        EXPECT_EQ(read.value, (ExactSeconds{c.num, c.den}));
        EXPECT_EQ(read.hasUnit, c.hasUnit);
    }
    EXPECT_EQ(kindOf(parsePeriodText("", "ms").refusal), R::PeriodEmpty);
    EXPECT_EQ(kindOf(parsePeriodText("5", "x").refusal), R::PeriodMalformed);
    EXPECT_EQ(kindOf(parsePeriodText("0", "Hz").refusal), R::PeriodNotPositive);
    EXPECT_EQ(kindOf(parsePeriodText("1e-19", "Hz").refusal), R::PeriodOutOfRange);

    // Every number of every unit, against the text written out whole.
    for (const char* number : {"0", "1", "0.5", "-2", "1e-19", "1e19", "abc", "1.", "3 ", "1/8"}) {
        for (const char* unit : {"s", "ms", "Hz", "f@24", "f@30", "f@60"}) {
            SCOPED_TRACE(testing::Message() << number << " in " << unit);
            const PeriodTextOutcome bare = parsePeriodText(number, unit);
            const PeriodTextOutcome whole = parsePeriodText(std::string(number) + unit);
            EXPECT_EQ(bare.refusal, whole.refusal);
            EXPECT_EQ(bare.value, whole.value);
        }
    }
}

TEST(PeriodTextTest, RoundsOnceToTheNearestFloatHalvesToEven)
{
    struct Case
    {
        std::uint64_t num;
        std::uint64_t den;
        float expected;
    };
    const Case cases[] = {
        {1, 4, 0.25f},
        {1, 3, 0.333333343f},
        {1, 10, 0.1f},
        {3, 25, 0.12f},
        {10, 1, 10.0f},
        // Halfway between 1 and the next float: to the even one, 1; the next halfway case rounds
        // up to the even 1 + 2^-22.
        {16777217, 16777216, 1.0f},
        {16777219, 16777216, 1.00000024f},
        // Just above halfway between 0.5 and the next float, by less than the long double's
        // half step: a long double quotient lands on the halfway point and rounds down to 0.5.
        {2305843146659938881, 4611686018441970817, 0.500000060f},
        {9223372036854775807, 1, 9223372036854775808.0f},
        {1, 9223372036854775807, 1.08420217e-19f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << " / " << c.den);
        EXPECT_EQ(roundToFloat({c.num, c.den}), c.expected);
    }
    // The case above is one where the long double route goes wrong.
    EXPECT_EQ(static_cast<float>(static_cast<long double>(2305843146659938881ULL) /
                                 static_cast<long double>(4611686018441970817ULL)),
              0.5f);
}

// The standard library reads a decimal into the nearest float: every decimal the period text
// takes must round the same way through its exact value.
TEST(PeriodTextTest, DecimalsRoundAsTheLibraryReadsThem)
{
    std::mt19937_64 gen(20);
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-14, 4);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int n = digitCount(gen);
        for (int d = 0; d < n; ++d) {
            text += static_cast<char>('0' + digit(gen));
        }
        text += "e" + std::to_string(exponent(gen) - n / 2);
        const PeriodTextOutcome read = parsePeriodText(text);
        if (read.refusal) {
            continue; // zero, or beyond the exact range
        }
        float expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(roundToFloat(read.value), expected) << text;
    }
}

TEST(PeriodTextTest, ChecksTheLengthAgainstTenSecondsAndOneSample)
{
    struct Case
    {
        ExactSeconds value;
        std::uint32_t rate;
        std::optional<RefusalKind> refusal;
    };
    const Case cases[] = {
        {{10, 1}, 11025, kTaken},
        {{10000000001, 1000000000}, 11025, R::PeriodTooLong},
        {{9223372036854775807, 1}, 44100, R::PeriodTooLong},
        {{1, 11025}, 11025, kTaken},
        {{1, 11026}, 11025, R::BelowOneSample},
        {{1, 22050}, 22050, kTaken},
        {{1, 22050}, 11025, R::BelowOneSample},
        {{1, 44100}, 44100, kTaken},
        {{1, 9223372036854775807}, 44100, R::BelowOneSample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.num << " / " << c.value.den << " at " << c.rate);
        EXPECT_EQ(kindOf(checkPeriod(c.value, c.rate)), c.refusal);
    }
    // The messages name the bound: ten seconds, and one sample at the rate.
    EXPECT_EQ(checkPeriod({11, 1}, 22050)->limit, 10);
    EXPECT_EQ(checkPeriod({1, 22051}, 22050)->limit, 22050);
    // The text is checked before it is rounded: 10.0000001 s rounds to the float 10 but is
    // longer than 10 s.
    EXPECT_EQ(kindOf(enterPeriodText("10.0000001", 11025).refusal), R::PeriodTooLong);
    EXPECT_EQ(enterPeriodText("10", 11025).period, 10.0f);
    EXPECT_EQ(enterPeriodText("0.1Hz", 11025).period, 10.0f);
    EXPECT_EQ(kindOf(enterPeriodText("0.09Hz", 11025).refusal), R::PeriodTooLong);
    EXPECT_EQ(kindOf(enterPeriodText("1/1@20bpm", 11025).refusal), R::PeriodTooLong);
    EXPECT_EQ(enterPeriodText("11025Hz", 11025).period, roundToFloat({1, 11025}));
    EXPECT_EQ(kindOf(enterPeriodText("11026Hz", 11025).refusal), R::BelowOneSample);
    EXPECT_EQ(kindOf(enterPeriodText("11026Hz", 22050).refusal), kTaken);
    EXPECT_EQ(enterPeriodText("1/8@120bpm", 11025).period, 0.25f);
    EXPECT_EQ(kindOf(enterPeriodText("abc", 11025).refusal), R::PeriodMalformed);
}

TEST(PeriodTextTest, WholeCyclesOverTheSelection)
{
    struct Case
    {
        std::int32_t selStart;
        std::int32_t selEnd;
        std::uint32_t rate;
        int cycles;
        std::optional<RefusalKind> refusal;
        ExactSeconds value;
    };
    const Case cases[] = {
        {1, 11025, 11025, 1, kTaken, {1, 1}},        {1, 11025, 11025, 4, kTaken, {1, 4}},
        {101, 200, 22050, 3, kTaken, {2, 1323}},     {1, 441000, 44100, 1000, kTaken, {1, 100}},
        {7, 7, 11025, 1, kTaken, {1, 11025}},        {5, 4, 11025, 1, R::NoSelection, {}},
        {5, 2, 11025, 1, R::NoSelection, {}},        {1, 100, 0, 1, R::NoSelection, {}},
        {1, 100, 11025, 0, R::CyclesOutOfRange, {}}, {1, 100, 11025, 1001, R::CyclesOutOfRange, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selStart << ".." << c.selEnd << " at " << c.rate
                                        << ", " << c.cycles << " cycles");
        const CyclesOutcome fit = cyclesPeriod(c.selStart, c.selEnd, c.rate, c.cycles);
        EXPECT_EQ(kindOf(fit.refusal), c.refusal);
        if (!c.refusal) {
            EXPECT_EQ(fit.value, c.value);
        }
    }
    // More cycles than samples: each cycle shorter than a sample.
    EXPECT_EQ(kindOf(enterCycles(1, 100, 11025, 101).refusal), R::BelowOneSample);
    EXPECT_EQ(kindOf(enterCycles(1, 100, 11025, 100).refusal), kTaken);
}

// N periods of the float Period span the selection to within one sample, and one cycle is the
// duration the fit button sets.
TEST(PeriodTextTest, CyclesFitTheSelectionToWithinOneSample)
{
    std::mt19937 gen(3);
    std::uniform_int_distribution<std::int32_t> count(1, 441000);
    std::uniform_int_distribution<int> cycles(1, 1000);
    const std::uint32_t rates[] = {11025, 22050, 44100};
    for (int i = 0; i < 30000; ++i) {
        const std::uint32_t rate = rates[i % 3];
        const std::int32_t n = count(gen) % static_cast<std::int32_t>(10 * rate) + 1;
        const int c = i % 10 == 0 ? 1 : std::min(cycles(gen), n);
        const EnteredPeriod fit = enterCycles(1, n, rate, c);
        ASSERT_FALSE(fit.refusal);
        // c × Period × rate is exact in a long double: 10 + 24 + 16 bits.
        const long double covered = static_cast<long double>(c) * fit.period * rate;
        ASSERT_LT(std::fabs(covered - n), 1.0L) << n << " samples, " << c << " cycles";
        if (c == 1) {
            ASSERT_EQ(fit.period, fitPeriod(1, n, rate)->period) << n;
        }
    }
}

TEST(PeriodTextTest, BarPlaceNearestAPeriod)
{
    struct Case
    {
        float period;
        PeriodBarPlace place;
    };
    const Case cases[] = {
        {0.001f, {10, 10}},     {0.25f, {1000, 25}},     {2.0f, {10000, 20}},
        {1.0f / 3, {1000, 33}}, {10.0f, {10000, 100}},   {20.0f, {10000, 100}},
        {1e-7f, {1, 1}},        {0.00001f, {1, 1}},      {0.00002f, {1, 2}},
        {0.000995f, {10, 10}},  {0.00099999f, {10, 10}}, {0.0995f, {1000, 10}},
        {0.0009f, {1, 90}},     {0.09f, {100, 90}},      {0.99f, {1000, 99}},
        {0.999f, {10000, 10}},  {9.96f, {10000, 100}},   {1.0f / 15, {100, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(nearestPeriodBar(c.period), c.place);
    }
}

// Over a sweep of periods the place chosen is as near as any place of the bar at rest, and never
// one the bar steps a decade from when it is set there.
TEST(PeriodTextTest, BarPlaceIsTheNearestOfAllPlacesAndNeverSteps)
{
    for (long double p = 1e-6L; p < 12.0L; p *= 1.0031L) {
        const float period = static_cast<float>(p);
        SCOPED_TRACE(period);
        const PeriodBarPlace place = nearestPeriodBar(period);
        ASSERT_FALSE(periodDecadeStep(place.position, place.scale).has_value());
        const long double chosen = std::fabs(periodAt(place.position, place.scale) - period);
        for (std::int32_t scale = 1; scale <= 10000; scale *= 10) {
            for (int position = 1; position <= 100; ++position) {
                const long double other = std::fabs(periodAt(position, scale) - period);
                ASSERT_LE(chosen, other * (1 + 1e-6L) + 1e-12L) << position << " at " << scale;
            }
        }
    }
}

} // namespace
} // namespace purmok
