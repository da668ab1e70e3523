// Tests of TBitmapSection: row layout, colours, sizing and the clipped copy.
#include "display/DIBSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace purmok {
namespace {

/// A bitmap of w x h whose pixel (x, y) holds `first` + y * w + x.
TBitmapSection numbered(std::int32_t w, std::int32_t h, int first)
{
    // Storage exists only with both dimensions set, so the pixels are written after both setters.
    // The cast would wrap values past 255; the largest used here is 119 (5 x 4 from 100), so pixel
    // values stay distinct.
    TBitmapSection b;
    b.SetWidth(w);
    b.SetHeight(h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            b.Bits()[static_cast<std::size_t>(b.pixelIndex(x, y))] =
                static_cast<std::uint8_t>(first + y * w + x);
        }
    }
    return b;
}

// Callers give picture coordinates, row 0 on top; pixelIndex() deals with bottom-up rows and
// padding. x and y must lie inside the picture, as nothing here checks them.
std::uint8_t at(const TBitmapSection& b, std::int32_t x, std::int32_t y)
{
    return b.Bits()[static_cast<std::size_t>(b.pixelIndex(x, y))];
}

TEST(DIBSectionTest, RowBytesRoundsWidthUpToWholeWords)
{
    const struct
    {
        std::int32_t width;
        std::int32_t rowBytes;
    } cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {417, 420}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TBitmapSection b;
        b.SetWidth(c.width);
        // With three rows the top one starts two rows into the buffer: for width 5 the rows start
        // at 16, 8 and 0, in 24 bytes.
        b.SetHeight(3);
        EXPECT_EQ(b.RowBytes(), c.rowBytes);
        EXPECT_EQ(b.RowStep(), -c.rowBytes);
        EXPECT_EQ(b.TopRowOffset(), 2 * c.rowBytes);
        EXPECT_EQ(b.Bits().size(), static_cast<std::size_t>(3 * c.rowBytes));
    }
}

TEST(DIBSectionTest, RowsAreStoredBottomUp)
{
    const TBitmapSection b = numbered(3, 2, 1);
    // The bottom row (y = 1) comes first in memory, padded to 4 bytes.
    const std::vector<std::uint8_t> expected{4, 5, 6, 0, 1, 2, 3, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.Bits().begin(), b.Bits().end()), expected);
}

TEST(DIBSectionTest, SetColorWritesBlueGreenRedReserved)
{
    TBitmapSection b;
    b.SetColor(20, 160, 160, 0);
    b.SetColor(21, 1, 2, 3);
    // Eight bytes span two neighbouring four-byte entries, 20 and 21.
    std::uint8_t bytes[8];
    std::memcpy(bytes, &b.BitmapInfo.bmiColors[20], sizeof bytes);
    const std::uint8_t expected[8]{0, 160, 160, 0, 3, 2, 1, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

TEST(DIBSectionTest, DefaultTableStartsBlackThenDarkGreenAtTwo)
{
    const TBitmapSection b;
    const auto& colors = b.BitmapInfo.bmiColors;
    EXPECT_EQ(colors[0].rgbRed + colors[0].rgbGreen + colors[0].rgbBlue, 0);
    EXPECT_EQ(colors[2].rgbRed, 0);
    EXPECT_EQ(colors[2].rgbGreen, 128);
    EXPECT_EQ(colors[2].rgbBlue, 0);
    EXPECT_EQ(b.BitmapInfo.bmiHeader.biBitCount, 8);
    // In a Windows bitmap header, zero here means the full table, 256 entries at 8 bits per pixel.
    EXPECT_EQ(b.BitmapInfo.bmiHeader.biClrUsed, 0u);
    EXPECT_FALSE(b.hasPixels());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
}

TEST(DIBSectionTest, StorageExistsOnlyWhileBothDimensionsAreSet)
{
    TBitmapSection b;
    b.SetWidth(5);
    EXPECT_FALSE(b.hasPixels());
    EXPECT_EQ(b.Width(), 5);
    b.SetHeight(4);
    ASSERT_TRUE(b.hasPixels());
    EXPECT_EQ(b.BitmapInfo.bmiHeader.biWidth, 5);
    EXPECT_EQ(b.BitmapInfo.bmiHeader.biHeight, 4);
    b.SetHeight(0);
    EXPECT_FALSE(b.hasPixels());
    EXPECT_TRUE(b.Bits().empty());

    // The same rule with the height first: whichever setter comes second creates the storage.
    TBitmapSection c;
    c.SetHeight(4);
    EXPECT_FALSE(c.hasPixels());
    c.SetWidth(2);
    EXPECT_TRUE(c.hasPixels());
    EXPECT_EQ(c.pixelWidth(), 2);
    EXPECT_EQ(c.pixelHeight(), 4);
}

TEST(DIBSectionTest, ResizeKeepsThePictureAtTheTopLeft)
{
    TBitmapSection b = numbered(3, 2, 1);
    // The row size grows from 4 to 8 bytes, so bytes left where they were would land in the wrong
    // rows.
    b.SetWidth(5);
    ASSERT_EQ(b.pixelWidth(), 5);
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(at(b, x, y), x < 3 ? 1 + y * 3 + x : 0);
        }
    }
    // The top row is the last one in memory, so keeping the first bytes of the old buffer would
    // leave 4, 5, 6 here in place of 1, 2, 3.
    b.SetHeight(1);
    ASSERT_EQ(b.pixelHeight(), 1);
    EXPECT_EQ(at(b, 0, 0), 1);
    EXPECT_EQ(at(b, 2, 0), 3);
}

TEST(DIBSectionTest, SetSizeKeepsTheOverlapAndLeavesTheStoredSize)
{
    // From a 4 x 3 picture; the stored size stays 4 x 3, so only its overlap with the new
    // storage is visible through pixelWidth() and pixelHeight().
    const struct
    {
        std::int32_t w, h;
        std::int32_t visibleW, visibleH;
    } cases[] = {{6, 5, 4, 3}, {2, 2, 2, 2}, {6, 2, 4, 2}, {1, 7, 1, 3}, {4, 3, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        TBitmapSection b = numbered(4, 3, 1);
        b.SetSize(c.w, c.h);
        EXPECT_EQ(b.Width(), 4);
        EXPECT_EQ(b.Height(), 3);
        EXPECT_EQ(b.RowBytes(), (c.w + 3) / 4 * 4);
        // For 6 x 5 a row takes 8 bytes and the buffer 40, although Width() and Height() still say
        // 4 and 3.
        ASSERT_EQ(b.Bits().size(), static_cast<std::size_t>(b.RowBytes() * c.h));
        ASSERT_EQ(b.pixelWidth(), c.visibleW);
        ASSERT_EQ(b.pixelHeight(), c.visibleH);
        for (std::int32_t y = 0; y < c.visibleH; ++y) {
            for (std::int32_t x = 0; x < c.visibleW; ++x) {
                EXPECT_EQ(at(b, x, y), 1 + y * 4 + x);
            }
        }
        // Storage beyond the old picture starts zeroed.
        std::size_t nonZero = 0;
        // The old values 1 to 12 are all nonzero, so the count equals the overlap only if padding
        // and added pixels are zero: 2 x 2 gives 4, 1 x 7 gives 3.
        for (const std::uint8_t v : b.Bits()) {
            nonZero += v != 0 ? 1 : 0;
        }
        EXPECT_EQ(nonZero, static_cast<std::size_t>(c.visibleW * c.visibleH));
    }
}

TEST(DIBSectionTest, ColoursAreTakenIntoStorageWhenItIsMade)
{
    TBitmapSection b;
    b.SetColor(16, 10, 20, 30);
    b.SetWidth(1);
    b.SetHeight(1);
    // The storage was made by SetHeight() above, so the section keeps 10, 20, 30, which is 0x0A,
    // 0x14, 0x1E.
    b.SetColor(16, 40, 50, 60);
    EXPECT_EQ(b.sectionColors()[16], 0x0A141Eu);
}

// A reference copy: each source pixel lands at (X + sx, Y + sy) if that lies inside.
std::vector<std::uint8_t> referenceCopy(const TBitmapSection& dst, std::int32_t X, std::int32_t Y,
                                        const TBitmapSection& src)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t y = 0; y < dst.Height(); ++y) {
        for (std::int32_t x = 0; x < dst.Width(); ++x) {
            // With X = -2 and a source 3 wide, column 0 takes source column 2, while column 1
            // would need column 3 and keeps its own pixel. The far-off case gives at most
            // 2000000004, which still fits in 32 bits.
            const std::int32_t sx = x - X;
            const std::int32_t sy = y - Y;
            const bool inside = sx >= 0 && sx < src.Width() && sy >= 0 && sy < src.Height();
            out.push_back(inside ? at(src, sx, sy) : at(dst, x, y));
        }
    }
    return out;
}

std::vector<std::uint8_t> picture(const TBitmapSection& b)
{
    // Rows run top to bottom without padding, the same order as referenceCopy(), so the two
    // vectors compare element by element.
    std::vector<std::uint8_t> out;
    for (std::int32_t y = 0; y < b.Height(); ++y) {
        for (std::int32_t x = 0; x < b.Width(); ++x) {
            out.push_back(at(b, x, y));
        }
    }
    return out;
}

TEST(DIBSectionTest, CopyFromClipsOnEverySide)
{
    // Source values (1 to 63) never meet those of the destination (100 to 119), so a misplaced
    // pixel shows. "just left" covers columns -3 to -1 and "at the right edge" starts at 5: the
    // nearest positions without overlap.
    const struct
    {
        const char* name;
        std::int32_t srcW, srcH, x, y;
    } cases[] = {
        {"inside", 3, 2, 1, 1},
        {"overhangs left", 3, 2, -2, 1},
        {"overhangs right", 3, 2, 4, 1},
        {"overhangs top", 3, 2, 1, -1},
        {"overhangs bottom", 3, 2, 1, 3},
        {"covers all sides", 9, 7, -2, -2},
        {"just left", 3, 2, -3, 1},
        {"just above", 3, 2, 1, -2},
        {"at the right edge", 3, 2, 5, 1},
        {"at the bottom edge", 3, 2, 1, 4},
        {"far off", 3, 2, -2000000000, 2000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmapSection dst = numbered(5, 4, 100);
        const TBitmapSection src = numbered(c.srcW, c.srcH, 1);
        // Taken before the copy, since it needs the destination's old pixels wherever the source
        // does not reach.
        const std::vector<std::uint8_t> expected = referenceCopy(dst, c.x, c.y, src);
        dst.CopyFrom(c.x, c.y, src);
        EXPECT_EQ(picture(dst), expected);
    }
}

TEST(DIBSectionTest, EmptySourceCopiesNothing)
{
    for (const auto& [w, h] : {std::pair{0, 3}, std::pair{3, 0}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        TBitmapSection dst = numbered(5, 4, 100);
        const std::vector<std::uint8_t> before = picture(dst);
        // The source has no storage, yet its other dimension still reads 3, so checking only one
        // of them would not be enough.
        TBitmapSection src;
        src.SetWidth(w);
        src.SetHeight(h);
        dst.CopyFrom(0, 0, src);
        EXPECT_EQ(picture(dst), before);
    }
}

} // namespace
} // namespace purmok
