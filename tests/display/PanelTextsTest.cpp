// The edit panel's label texts.
#include "display/PanelTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace purmok {
namespace {

// Compares the caption functions' results for fixed inputs with the exact strings the panel shows.
// Periods, lengths and modes are chosen to hit rounding ties, carries, dropped zeros and padding.
// Each function is called with a value and its result checked at once, so the tests share no state
// and need no order.
TEST(PanelTextsTest, PeriodIsRoundedOnceAtTheFirstOfFiveDigitsOrFiveDecimals)
{
    struct Case
    {
        float period;
        const char* text;
    };
    // The coarser of the two limits decides, and the result is then written with five decimals.
    // From 1 up, five significant digits are coarser: 1.2345578 becomes 1.2346, shown as 1.23460.
    // Below 1, the five decimals are: 100 / 11025 = 0.0090703 becomes 0.00907.
    const Case cases[] = {
        {0.001f, "0.00100秒"},
        {0.01f, "0.01000秒"},
        {static_cast<float>(13611.0L / 11025.0L), "1.23460秒"}, // 1.2345578: five digits
        {static_cast<float>(100.0L / 11025.0L), "0.00907秒"},
        {2.0f, "2.00000秒"},
        {10.0f, "10.00000秒"},
        {static_cast<float>(11026.0L / 11025.0L), "1.00010秒"}, // 1.00009072
        {0.015625f, "0.01562秒"},                               // an exact tie: to even
        {0.046875f, "0.04688秒"},                               // an exact tie the other way
        {0.00001f, "0.00001秒"},
        {0.0009f, "0.00090秒"},
        {9.99996f, "10.00000秒"}, // the carry adds a digit; five decimals all the same
        {0.000015f, "0.00001秒"}, // the float lies just below .000015
        {0.000035f, "0.00004秒"}, // and this one just above .000035
        {0.99999f, "0.99999秒"},
        {0.999996f, "1.00000秒"}, // below 1, rounded up to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(periodCaption(c.period), c.text);
    }
}

TEST(PanelTextsTest, LengthIsTheShortestDecimal)
{
    // The argument counts tenths of a second: 15 gives 1.5, while 10 gives 1 with neither point
    // nor zero.
    EXPECT_EQ(lengthCaption(1), "0.1秒");
    EXPECT_EQ(lengthCaption(10), "1秒");
    EXPECT_EQ(lengthCaption(15), "1.5秒");
    EXPECT_EQ(lengthCaption(100), "10秒");
    EXPECT_EQ(lengthCaption(33), "3.3秒");
}

TEST(PanelTextsTest, VolumeIsAWholePercentage)
{
    EXPECT_EQ(volumeCaption(100), "100%");
    EXPECT_EQ(volumeCaption(0), "0%");
}

TEST(PanelTextsTest, ModeTextsShowAndHideTheModesControls)
{
    struct Case
    {
        EditKind mode;
        std::string top, middle, bottom;
        bool volume, mixFile;
    };
    // Percentages are padded on the left to the four characters of "100%", and the comparison is
    // exact, so a lost space fails.
    const Case cases[] = {
        {EditKind::emWaveform, "", "", "", true, false},
        {EditKind::emVolume, "200%", "100%", "  0%", false, false},
        {EditKind::emPitch, "200%", "100%", " 50%", false, false},
        {EditKind::emNoise, "100%", " 50%", "  0%", false, false},
        {EditKind::emDelete, "", "削除", "", false, false},
        {EditKind::emMixing, "100%", " 50%", "  0%", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const ModeTexts t = modeTexts(c.mode);
        EXPECT_EQ(t.top, c.top);
        EXPECT_EQ(t.middle, c.middle);
        EXPECT_EQ(t.bottom, c.bottom);
        EXPECT_EQ(t.volumeShown, c.volume);
        EXPECT_EQ(t.mixFileShown, c.mixFile);
    }
}

} // namespace
} // namespace purmok
