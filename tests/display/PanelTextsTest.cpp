// The period, length and volume texts of the edit panel.
#include "display/PanelTexts.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

TEST(PanelTextsTest, PeriodRoundsOnceAtTheFifthDecimalOrFifthSignificantDigit)
{
    struct Case
    {
        float period;
        const char* text;
    };
    const Case cases[] = {
        {0.001f, "0.00100秒"},      // the start: position 10 at scale 10
        {0.01f, "0.01000秒"},       // position 10 at scale 100
        {0.0009f, "0.00090秒"},     // position 90 at scale 1
        {0.00001f, "0.00001秒"},    // the smallest period
        {0.00907029f, "0.00907秒"}, // 100 samples at 11025 Hz
        {0.000015f, "0.00001秒"},   // the float lies just below .000015
        {0.000035f, "0.00004秒"},   // and this one just above .000035
        {1.2345578f, "1.23460秒"},  // five significant digits, then a zero
        {2.0f, "2.00000秒"},        //
        {9.99996f, "10.00000秒"},   // rounding carries into a new digit
        {10.0f, "10.00000秒"},      // the longest period
        {0.99999f, "0.99999秒"},    // below 1: five decimals
        {0.999996f, "1.00000秒"},   // below 1, rounded up to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(periodCaption(c.period), c.text);
    }
}

TEST(PanelTextsTest, LengthIsTheShortestDecimalOfTheTenths)
{
    struct Case
    {
        int position;
        const char* text;
    };
    const Case cases[] = {
        {1, "0.1秒"}, {7, "0.7秒"}, {10, "1秒"}, {14, "1.4秒"}, {25, "2.5秒"}, {100, "10秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(lengthCaption(c.position), c.text);
    }
}

TEST(PanelTextsTest, VolumeIsThePositionInPercent)
{
    EXPECT_EQ(volumeCaption(100), "100%");
    EXPECT_EQ(volumeCaption(0), "0%");
}

} // namespace
} // namespace purmok
