// Tests of the overview: the bitmap's set-up, the column painter and the status texts.
#include "display/Overview.h"

#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace purmok {
namespace {

// Fills the image before painting, so a pixel that still holds this value counts as not drawn on.
constexpr std::uint32_t kInk = 0x123456;
constexpr std::int32_t kW = kOverviewWidth;
constexpr std::int32_t kH = kOverviewHeight;

WaveSlot sound8(std::vector<std::uint8_t> samples, std::uint32_t rate = 11025)
{
    WaveSlot w;
    w.Format = pcmFormat(rate, 1);
    w.SampleCount = static_cast<std::int32_t>(samples.size());
    w.ByteCount = w.SampleCount;
    w.Seconds = f32(static_cast<Extended>(w.ByteCount) / rate);
    // Moved last, because the counts above come from the vector, which no longer holds its samples
    // afterwards.
    w.Data = std::move(samples);
    return w;
}

WaveSlot sound16(const std::vector<std::int16_t>& values, std::uint32_t rate = 11025)
{
    WaveSlot w;
    w.Format = pcmFormat(rate, 2);
    w.SampleCount = static_cast<std::int32_t>(values.size());
    w.ByteCount = 2 * w.SampleCount;
    w.Seconds = f32(static_cast<Extended>(w.SampleCount) / rate);
    w.Data = SampleBuffer(static_cast<std::size_t>(w.ByteCount));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The index counts samples from 0, not bytes, which is why the buffer has two bytes for
        // each value.
        writeSample16(w.Data->data(), static_cast<std::int64_t>(i), values[i]);
    }
    return w;
}

struct Overview
{
    TBitmapSection section;
    Canvas image{kW, kH, kInk};

    Overview() { setUpOverviewSection(section, kW, kH); }
    // Delegating to the default constructor gives the section its palette and size before the
    // painter draws into it.
    explicit Overview(const WaveSlot& wave) : Overview() { HakeiHyouji(wave, section, image); }

    std::uint8_t at(std::int32_t x, std::int32_t y) const
    {
        return section.Bits()[static_cast<std::size_t>(section.pixelIndex(x, y))];
    }
    /// Rows of column x that hold `index`.
    std::vector<std::int32_t> rowsOf(std::int32_t x, std::uint8_t index) const
    {
        std::vector<std::int32_t> rows;
        for (std::int32_t y = 0; y < kH; ++y) {
            if (at(x, y) == index) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    /// The colour index of column x's bar: the one index other than 0 and 2 in the column.
    int barIndex(std::int32_t x) const
    {
        // Stays -1 for a column with only background and centre dot. Two different bar indexes in
        // one column fail the test, but the scan goes on and returns the last one found.
        int found = -1;
        for (std::int32_t y = 0; y < kH; ++y) {
            const int v = at(x, y);
            if (v != kBackgroundIndex && v != kCentreDotIndex) {
                EXPECT_TRUE(found == -1 || found == v) << "column " << x;
                found = v;
            }
        }
        return found;
    }
};

std::vector<std::int32_t> rowRange(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> rows;
    for (std::int32_t y = first; y <= last; ++y) {
        rows.push_back(y);
    }
    return rows;
}

TEST(OverviewTest, SetUpGivesTurnColoursAndTheImageSize)
{
    TBitmapSection s;
    setUpOverviewSection(s, kW, kH);
    EXPECT_EQ(s.Width(), 417);
    EXPECT_EQ(s.Height(), 105);
    EXPECT_EQ(s.RowBytes(), 420);
    // From index 16 red and green rise by 8 from 128: index 31 gives 128 + 15 x 8 = 248, 0xF8. At
    // 32 both reach 255, and from there blue rises by 16, so 47 gives 240, 0xF0.
    const struct
    {
        int index;
        std::uint32_t color;
    } cases[] = {{0, 0x000000},  {2, 0x008000},  {16, 0x808000}, {17, 0x888800},
                 {31, 0xF8F800}, {32, 0xFFFF00}, {33, 0xFFFF10}, {47, 0xFFFFF0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(s.sectionColors()[static_cast<std::size_t>(c.index)], c.color);
    }
}

TEST(OverviewTest, ColumnEndDividesFirst)
{
    // The ends fit 1 + trunc(x * (N - 1) / 416): x = 30 gives 795 + 1 = 796. For x = 34 the exact
    // value is 901 + 1 = 902, but with the division done first the rounded result falls just short
    // of 901 and truncation loses one. A single sample gives end 1 in each column.
    const struct
    {
        std::int32_t x, N, end;
    } cases[] = {
        // In double, or multiplied first, 34 gives 902.
        {34, 11025, 901}, {30, 11025, 796},    {38, 11025, 1008},     {1, 11025, 27},
        {0, 11025, 1},    {416, 11025, 11025}, {416, 441000, 441000}, {416, 2, 2},
        {416, 1, 1},      {200, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", N " << c.N);
        EXPECT_EQ(overviewColumnEnd(c.x, kW, c.N), c.end);
    }
}

TEST(OverviewTest, SampleRowsEqualTheFormula)
{
    for (const std::int32_t H : {1, 2, 3, 50, 99, 104, 105, 106, 255, 1000}) {
        SCOPED_TRACE(H);
        // The template argument is the largest sample value, so the loops check each table entry
        // against the direct formula.
        const SampleRows<255> rows8(H);
        for (std::int32_t v = 0; v <= 255; ++v) {
            ASSERT_EQ(rows8.row(v), sampleRow8(v, H)) << v;
        }
        const SampleRows<65535> rows16(H);
        for (std::int32_t v = 0; v <= 65535; ++v) {
            ASSERT_EQ(rows16.row(v), sampleRow16(v, H)) << v;
        }
    }
    // Rows count down from the top, so the largest value gives row 0 and zero gives row 104.
    // 16-bit samples are passed with 32768 added, which makes silence 32768.
    EXPECT_EQ(sampleRow8(128, 105), 52);
    EXPECT_EQ(sampleRow16(32768, 105), 52);
    EXPECT_EQ(sampleRow8(255, 105), 0);
    EXPECT_EQ(sampleRow8(0, 105), 104);
    EXPECT_EQ(sampleRow16(65535, 105), 0);
    EXPECT_EQ(sampleRow16(0, 105), 104);
}

TEST(OverviewTest, SilenceIsOnePixelOnTheCentreRow)
{
    const struct
    {
        const char* name;
        WaveSlot wave;
    } cases[] = {
        {"8-bit", sound8(std::vector<std::uint8_t>(11025, 128))},
        {"16-bit", sound16(std::vector<std::int16_t>(11025, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Overview o(c.wave);
        // Column 0 is sample 1 alone with the starting turn: 48, lowered to 47.
        EXPECT_EQ(o.rowsOf(0, kLastTurnIndex), std::vector<std::int32_t>{52});
        for (std::int32_t x = 1; x < kW; ++x) {
            SCOPED_TRACE(x);
            ASSERT_EQ(o.rowsOf(x, kFirstTurnIndex), std::vector<std::int32_t>{52});
            // The bar covers the centre dot on row 52, so the other 104 rows are all background.
            ASSERT_EQ(o.rowsOf(x, kBackgroundIndex).size(), static_cast<std::size_t>(kH - 1));
        }
    }
}

TEST(OverviewTest, OneSampleFillsEveryColumnWithoutTurns)
{
    const Overview o(sound8({200}));
    const std::int32_t y = sampleRow8(200, kH);
    // This fits 104 - trunc(200 * 104 / 255) = 104 - 81 = 23.
    ASSERT_EQ(y, 23);
    EXPECT_EQ(o.rowsOf(0, kLastTurnIndex), std::vector<std::int32_t>{y});
    // With one sample, each column ends at sample 1 and shows it again. The starting turn counts
    // in column 0 alone, so later columns stay at the first index, and a bar on row 23 leaves the
    // centre dot visible.
    for (std::int32_t x = 1; x < kW; ++x) {
        SCOPED_TRACE(x);
        ASSERT_EQ(o.rowsOf(x, kFirstTurnIndex), std::vector<std::int32_t>{y});
        ASSERT_EQ(o.rowsOf(x, kCentreDotIndex), std::vector<std::int32_t>{52});
    }
}

std::vector<std::uint8_t> alternating(std::size_t n, std::uint8_t first, std::uint8_t second)
{
    std::vector<std::uint8_t> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = i % 2 == 0 ? first : second;
    }
    return s;
}

TEST(OverviewTest, AlternatingWaveColoursByTurnsPerSample)
{
    // 2049 samples: column 1 covers samples 1..5.
    constexpr std::int32_t N = 2049;
    // Column 1 takes four steps over five samples. From 50 the first step goes up and is no turn,
    // so 3 turns give 16 + 32 * 3 / 5 = 35. From 200 the first step goes down and is one, so 4
    // turns give 16 + 25 = 41.
    const struct
    {
        std::uint8_t first, second;
        int column1;
    } cases[] = {{50, 200, 35}, {200, 50, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.first} << ", " << int{c.second});
        const Overview o(sound8(alternating(N, c.first, c.second)));
        EXPECT_EQ(o.barIndex(0), kLastTurnIndex);
        ASSERT_EQ(overviewColumnEnd(1, kW, N), 5);
        EXPECT_EQ(o.barIndex(1), c.column1);
        for (std::int32_t x = 2; x < kW; ++x) {
            SCOPED_TRACE(x);
            // A column starts at the sample where the previous one ended, so that sample counts in
            // both, hence the + 1. The direction carries over between columns, which makes each of
            // the n - 1 steps a turn: n = 6 gives 16 + 160 / 6 = 42.
            const std::int32_t n =
                overviewColumnEnd(x, kW, N) - overviewColumnEnd(x - 1, kW, N) + 1;
            ASSERT_EQ(o.barIndex(x), 16 + 32 * (n - 1) / n);
            ASSERT_EQ(o.rowsOf(x, static_cast<std::uint8_t>(o.barIndex(x))),
                      rowRange(sampleRow8(200, kH), sampleRow8(50, kH)));
        }
    }
}

TEST(OverviewTest, SixteenBitExtremesSpanTheBitmap)
{
    // The sign bit must be inverted, not dropped: −32768 is the bottom row, 32767 the top.
    std::vector<std::int16_t> values(2049);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = i % 2 == 0 ? std::int16_t{32767} : std::int16_t{-32768};
    }
    const Overview o(sound16(values));
    // Column 0 is left out because it holds sample 1 alone; later columns cover several samples
    // and so meet both extremes.
    for (std::int32_t x = 1; x < kW; ++x) {
        SCOPED_TRACE(x);
        ASSERT_EQ(o.rowsOf(x, static_cast<std::uint8_t>(o.barIndex(x))), rowRange(0, kH - 1));
    }
}

TEST(OverviewTest, ColumnBoundariesFollowTheDivisionFirstRule)
{
    // Sample 902 (at the bottom) lies past column 34's end, 901, so only column 35 shows it;
    // the last sample (at the top) is shown in the last column only.
    std::vector<std::uint8_t> samples(11025, 128);
    // Samples count from 1, so sample 902 has index 901. Column 35 begins with sample 901 on row
    // 52 and then meets 902 on row 104, so its bar spans both.
    samples[902 - 1] = 0;
    samples[11025 - 1] = 255;
    const Overview o(sound8(samples));
    EXPECT_EQ(o.rowsOf(34, kFirstTurnIndex), std::vector<std::int32_t>{52});
    EXPECT_EQ(o.rowsOf(35, static_cast<std::uint8_t>(o.barIndex(35))), rowRange(52, 104));
    EXPECT_EQ(o.rowsOf(415, kFirstTurnIndex), std::vector<std::int32_t>{52});
    EXPECT_EQ(o.rowsOf(416, static_cast<std::uint8_t>(o.barIndex(416))), rowRange(0, 52));
}

TEST(OverviewTest, ImageShowsBitmapShiftedUpLeftOverTheTealLine)
{
    std::vector<std::uint8_t> samples(11025);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Steps of 7 modulo 256 reach every byte value, so the bars vary and a wrongly shifted
        // copy would show.
        samples[i] = static_cast<std::uint8_t>((i * 7) % 256);
    }
    const Overview o(sound8(samples));
    const auto& colors = o.section.sectionColors();
    for (std::int32_t y = 0; y < kH; ++y) {
        for (std::int32_t x = 0; x < kW; ++x) {
            std::uint32_t expected = kInk;
            // The bitmap's first row and column are cut off, and the image's last row and column
            // stay uncovered. The teal line lies on row 53, and only its pixel in column 416 is
            // outside the copy.
            if (x < kW - 1 && y < kH - 1) {
                expected = colors[o.at(x + 1, y + 1)];
            } else if (x == kW - 1 && y == kH / 2 + 1) {
                expected = kClTeal;
            }
            ASSERT_EQ(o.image.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(OverviewTest, ZeroDurationLeavesBothPictures)
{
    Overview o;
    // Index 9 is neither background, centre dot nor a bar colour, so a repaint or a clearing would
    // change it.
    std::fill(o.section.Bits().begin(), o.section.Bits().end(), std::uint8_t{9});
    WaveSlot empty = sound8({});
    HakeiHyouji(empty, o.section, o.image);
    for (const std::uint8_t v : o.section.Bits()) {
        ASSERT_EQ(v, 9);
    }
    for (const std::uint32_t p : o.image.pixels()) {
        ASSERT_EQ(p, kInk);
    }
}

TEST(OverviewTest, ASoundWithoutAWholeSampleShowsOnlyTheCentreLine)
{
    // One byte of a 16-bit sound: a duration, but no sample to read.
    WaveSlot w = sound16({});
    w.Data = SampleBuffer{0x7F};
    w.ByteCount = 1;
    // The duration is above zero while SampleCount is 0, so the zero-duration exit does not apply:
    // the painter must still draw background and centre dots without reading a sample.
    w.Seconds = f32(1.0L / 22050);
    const Overview o(w);
    for (std::int32_t x = 0; x < kW; ++x) {
        ASSERT_EQ(o.rowsOf(x, kCentreDotIndex), std::vector<std::int32_t>{52});
        ASSERT_EQ(o.rowsOf(x, kBackgroundIndex).size(), static_cast<std::size_t>(kH - 1));
    }
}

TEST(OverviewTest, TinySoundsAsTheReaderGivesThem)
{
    // Seconds counts whole samples only, so a sound without one keeps both pictures; one whole
    // sample, with or without a part-sample after it, fills every column at its row.
    const auto raw = [](std::uint16_t blockAlign, SampleBuffer bytes) {
        WaveSlot w;
        w.Format = pcmFormat(11025, blockAlign);
        w.ByteCount = static_cast<std::int32_t>(bytes.size());
        // Integer division drops a part-sample, while ByteCount keeps it: three bytes of 16-bit
        // sound make one sample, captioned 3Byte.
        w.SampleCount = w.ByteCount / blockAlign;
        w.Seconds = f32(static_cast<Extended>(w.SampleCount) / 11025);
        if (!bytes.empty()) {
            w.Data = std::move(bytes);
        }
        return w;
    };
    // The bytes E8 03 are 1000 in little-endian order; with 32768 added, the row is 104 -
    // trunc(33768 * 104 / 65535) = 104 - 53 = 51.
    const struct
    {
        const char* what;
        WaveSlot wave;
        int row; ///< the row of the one sample, or −1 when nothing is painted
        const char* bytes;
    } cases[] = {
        {"an empty 8-bit data chunk", raw(1, {}), -1, "0Byte"},
        {"an empty 16-bit data chunk", raw(2, {}), -1, "0Byte"},
        {"one byte of a 16-bit sound", raw(2, {0x5A}), -1, "1Byte"},
        {"one 8-bit sample of 200", raw(1, {200}), 23, "1Byte"},
        {"one 16-bit sample of 1000", raw(2, {0xE8, 0x03}), 51, "2Byte"},
        {"one 16-bit sample and a part-sample", raw(2, {0xE8, 0x03, 0x5A}), 51, "3Byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Overview o(c.wave);
        if (c.row < 0) {
            EXPECT_TRUE(std::all_of(o.image.pixels().begin(), o.image.pixels().end(),
                                    [](std::uint32_t p) { return p == kInk; }));
        } else {
            // Column 0 is skipped because it shows the last turn index, not the first.
            for (std::int32_t x = 1; x < kW; ++x) {
                ASSERT_EQ(o.rowsOf(x, kFirstTurnIndex), std::vector<std::int32_t>{c.row}) << x;
            }
        }
        const OverviewTexts t = overviewTexts(c.wave);
        EXPECT_EQ(t.Label12, "0.00秒");
        EXPECT_EQ(t.Label6, c.bytes);
    }
}

TEST(OverviewTest, StatusTexts)
{
    // 5512 samples at 44100 Hz last 0.12499 seconds, shown as 0.12. A 16-bit sound has two bytes
    // per sample, so 11025 samples give 22050Byte and, at 22050 Hz, half a second.
    const struct
    {
        const char* name;
        WaveSlot wave;
        OverviewTexts expected;
    } cases[] = {
        {"one second, 8-bit, 11025 Hz",
         sound8(std::vector<std::uint8_t>(11025, 128)),
         {"11kHz", "8Bit", "1.00秒", "11025Byte"}},
        {"half a second, 16-bit, 22050 Hz",
         sound16(std::vector<std::int16_t>(11025, 0), 22050),
         {"22kHz", "16Bit", "0.50秒", "22050Byte"}},
        {"an eighth, 44100 Hz",
         sound8(std::vector<std::uint8_t>(5512, 128), 44100),
         {"44kHz", "8Bit", "0.12秒", "5512Byte"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OverviewTexts t = overviewTexts(c.wave);
        EXPECT_EQ(t.Label5, c.expected.Label5);
        EXPECT_EQ(t.Label7, c.expected.Label7);
        EXPECT_EQ(t.Label12, c.expected.Label12);
        EXPECT_EQ(t.Label6, c.expected.Label6);
    }
}

// 0.125 lies midway between 0.12 and 0.13 and takes the even digit, as 0.375 takes 0.38. From 10
// up, three significant digits remain and zeros fill the two decimals: 12.75 becomes 12.80 and
// 1234.5 becomes 1230.00.
TEST(OverviewTest, SecondsCaptionRoundsHalvesToEven)
{
    // Beyond three significant digits the extended k ÷ 100 is rounded once from its binary
    // value: 12.85, 10.15 and 10.95 are not exact in binary, 12.75 is.
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "0.00秒"},    {0.125f, "0.12秒"},   {0.375f, "0.38秒"},    {0.5f, "0.50秒"},
        {1.25f, "1.25秒"},   {9.999f, "10.00秒"},  {10.0f, "10.00秒"},    {12.85f, "12.90秒"},
        {10.15f, "10.10秒"}, {10.95f, "10.90秒"},  {12.75f, "12.80秒"},   {12.8605f, "12.90秒"},
        {12.95f, "12.90秒"}, {99.96f, "100.00秒"}, {123.45f, "123.00秒"}, {1234.5f, "1230.00秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(secondsCaption(c.seconds), c.text);
    }
}

} // namespace
} // namespace purmok
