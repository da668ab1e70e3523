// Tests of the selection markers: the drag rule, the resets and the marker-to-sample division.
#include "document/Markers.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

// A marker column c of 0 to 416 becomes sample c × (N − 1) ÷ 416, truncated, plus 1. Column 0 is
// therefore sample 1 and column 416 is sample N. Truncation shows at column 1 of 11025 samples:
// 11024 ÷ 416 is 26.5, giving 27. Crossed markers are converted independently and not swapped.
TEST(MarkersTest, SESampKeisan)
{
    const struct
    {
        const char* name;
        std::int32_t S, E, N;
        Selection expected;
    } cases[] = {
        {"start-up, one second", 0, 416, 11025, {1, 11025}},
        {"start-up, ten seconds at 44.1 kHz", 0, 416, 441000, {1, 441000}},
        {"start-up, two samples", 0, 416, 2, {1, 2}},
        // 34 × 11024 ÷ 416 is exactly 901: multiplied first, nothing is lost.
        {"exact multiple", 34, 34, 11025, {902, 902}},
        {"truncated", 1, 2, 11025, {27, 54}},
        {"one sample", 100, 300, 1, {1, 1}},
        {"one sample, crossed", 300, 0, 1, {1, 1}},
        {"end at column 0", 10, 0, 11025, {266, 1}},
        {"crossed", 300, 100, 11025, {7951, 2651}},
        // 416 × 9999999 is beyond 32 bits.
        {"long sound at a high rate", 0, 416, 10000000, {1, 10000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Selection sel = SESampKeisan(c.S, c.E, c.N, kOverviewWidth);
        EXPECT_EQ(sel.SelStart, c.expected.SelStart);
        EXPECT_EQ(sel.SelEnd, c.expected.SelEnd);
    }
}

// The pointer column is first limited to 0 to 416, then the marker at the smaller distance takes
// it. With markers at 100 and 200, column 120 is 20 from the start and 80 from the end, so the
// start moves.
TEST(MarkersTest, DragMovesTheNearerMarkerTheEndOnATie)
{
    const struct
    {
        const char* name;
        std::int32_t S, E, X;
        std::int32_t newS, newE;
    } cases[] = {
        {"nearer the start", 100, 200, 120, 120, 200},
        {"nearer the end", 100, 200, 180, 100, 180},
        {"exactly between", 100, 200, 150, 100, 150},
        {"tie on both markers, end crosses", 100, 100, 90, 100, 90},
        {"tie at column 0", 10, 10, 0, 10, 0},
        {"beyond the left edge", 5, 300, -40, 0, 300},
        {"beyond the right edge", 5, 300, 5000, 5, 416},
        {"crossed markers stay crossed", 300, 100, 250, 250, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerPositions m;
        m.Bevel1Left = c.S;
        // The end marker's left edge lies one column before the position it stands for, so end()
        // is Bevel2Left + 1.
        m.Bevel2Left = c.E - 1;
        m.moveNearer(c.X);
        EXPECT_EQ(m.start(), c.newS);
        EXPECT_EQ(m.end(), c.newE);
    }
}

TEST(MarkersTest, TieAtColumnZeroSelectsTheFirstSampleAsEnd)
{
    MarkerPositions m;
    m.Bevel1Left = 10;
    m.Bevel2Left = 9;
    m.moveNearer(0);
    // An end position of 0 is stored as −1, which must stay a legal value.
    EXPECT_EQ(m.Bevel2Left, -1);
    EXPECT_EQ(m.selection(11025).SelEnd, 1);
}

TEST(MarkersTest, StartUpAndResetsSelectTheWholeSound)
{
    MarkerPositions m;
    EXPECT_EQ(m.start(), 0);
    EXPECT_EQ(m.end(), 416);
    EXPECT_EQ(m.selection(11025), (Selection{1, 11025}));

    // Column 300 is 116 from the end at 416 but 300 from the start, so the end moves; column 100
    // is then nearer the start.
    m.moveNearer(300);
    m.moveNearer(100);
    ASSERT_EQ(m.start(), 100);
    ASSERT_EQ(m.end(), 300);
    m.resetStart();
    EXPECT_EQ(m.start(), 0);
    EXPECT_EQ(m.end(), 300);
    m.resetEnd();
    EXPECT_EQ(m.Bevel2Left, 415);
    EXPECT_EQ(m.selection(5000), (Selection{1, 5000}));
}

} // namespace
} // namespace purmok
