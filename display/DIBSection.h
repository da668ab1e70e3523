// TBitmapSection: an 8-bit indexed bitmap whose pixel bytes the painters write directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace purmok {

#pragma pack(push, 1)
/// The 40-byte header of a device-independent bitmap, fields in their on-disk order.
struct BITMAPINFOHEADER
{
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0; ///< positive: rows stored bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 8;
    std::uint32_t biCompression = 0; ///< 0 = uncompressed
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0; ///< colour-table entries; 0 = as many as biBitCount allows
    std::uint32_t biClrImportant = 0;
};

/// One colour-table entry, in table order: blue, green, red, reserved.
struct RGBQUAD
{
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

/// A header followed by a colour table of 256 entries: 1064 bytes.
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    std::array<RGBQUAD, 256> bmiColors{};
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 packed bytes");
static_assert(sizeof(BITMAPINFO) == 1064, "BITMAPINFO is 1064 packed bytes");

/// One palette colour, 0..255 a channel.
struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The header block every new bitmap starts from: an 8-bit uncompressed header of size 0 and
/// our own 256-colour halftone table, built as follows.
///   0..7     the corners of the colour cube at level 128: index bit 1 red, bit 2 green, bit 4
///            blue (0 black, 2 dark green (0, 128, 0), 6 teal (0, 128, 128), 7 grey 128);
///   8        light grey (192, 192, 192);
///   9..15    the corners at level 255, the same bits of index − 8 (15 white);
///   16..231  the 6 x 6 x 6 cube of levels 0, 51, 102, 153, 204, 255: 16 + 36 r + 6 g + b;
///   232..255 greys 8, 18, .., 238.
BITMAPINFO defaultBitmapInfo();

/// An 8-bit indexed bitmap. Pixel (x, y), y = 0 the top row, is byte
/// TopRowOffset() + y * RowStep() + x of Bits(): rows are stored bottom-up, each RowBytes() long.
/// The colour table in BitmapInfo is copied into the pixel storage when the storage is made, so
/// colours must be set before the size; drawing uses the storage's copy.
class TBitmapSection
{
public:
    /// "Create": the default colours, no pixel storage, size 0 x 0.
    TBitmapSection();

    BITMAPINFO BitmapInfo; ///< the header and the colour table of new storage

    /// Writes colour-table entry Index of BitmapInfo (blue, green, red, reserved 0).
    void SetColor(std::uint8_t Index, std::uint8_t R, std::uint8_t G, std::uint8_t B);
    /// Stores W as the width; resizes the storage (keeping the picture) when W and the height
    /// are both non-zero, and releases it otherwise.
    void SetWidth(std::int32_t W);
    /// Stores H as the height; resizes or releases the storage as SetWidth does.
    void SetHeight(std::int32_t H);
    /// Makes storage of W x H; when storage exists, copies the old picture into the new one with
    /// its top-left corner at (0, 0), clipped. Does not store Width and Height.
    void SetSize(std::int32_t W, std::int32_t H);
    /// New zeroed storage of W x H with BitmapInfo's colours; does not store Width and Height.
    /// A dimension below 1 makes no storage, as the platform would refuse it.
    void CreateSection(std::int32_t W, std::int32_t H);

    /// Copies Source with its top-left pixel at (X, Y), clipped to this bitmap.
    void CopyFrom(std::int32_t X, std::int32_t Y, const TBitmapSection& Source);

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    std::int32_t RowBytes() const { return m_rowBytes; }         ///< (width + 3) & ~3
    std::int32_t RowStep() const { return m_rowStep; }           ///< −RowBytes: one row down
    std::int32_t TopRowOffset() const { return m_topRowOffset; } ///< (height − 1) * RowBytes
    /// The pixel storage, bottom row first; empty when there is none.
    std::span<std::uint8_t> Bits()
    {
        return m_bits ? std::span(*m_bits) : std::span<std::uint8_t>();
    }
    std::span<const std::uint8_t> Bits() const
    {
        return m_bits ? std::span(*m_bits) : std::span<const std::uint8_t>();
    }
    bool hasPixels() const { return m_bits.has_value(); }
    /// The part of Width() x Height() that has storage: the stored size limited by the storage
    /// made (CreateSection and SetSize can be called without storing the size); 0 without it.
    std::int32_t pixelWidth() const { return m_bits ? std::min(m_width, m_storageWidth) : 0; }
    std::int32_t pixelHeight() const { return m_bits ? std::min(m_height, m_storageHeight) : 0; }
    /// The index in Bits() of pixel (x, y); valid for 0 <= x < width, 0 <= y < height.
    std::ptrdiff_t pixelIndex(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::ptrdiff_t>(m_topRowOffset) +
               static_cast<std::ptrdiff_t>(y) * m_rowStep + x;
    }
    /// The colours the storage was made with, as 0xRRGGBB; all black without storage.
    const std::array<std::uint32_t, 256>& sectionColors() const { return m_sectionColors; }

private:
    std::optional<std::vector<std::uint8_t>> m_bits;
    std::int32_t m_topRowOffset = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_rowBytes = 0;
    std::int32_t m_rowStep = 0;
    std::array<std::uint32_t, 256> m_sectionColors{};
    /// The dimensions the storage was made with; CreateSection does not touch Width and Height,
    /// so the clipping of a resize copy needs them.
    std::int32_t m_storageWidth = 0;
    std::int32_t m_storageHeight = 0;

    void releaseStorage();
    /// Copies Rows rows of Count bytes, from src[srcIndex] to dst[dstIndex], stepping each index
    /// by Count + skip after a row. One block move a row.
    static void CopyRows(std::span<const std::uint8_t> src, std::ptrdiff_t srcIndex,
                         std::span<std::uint8_t> dst, std::ptrdiff_t dstIndex, std::int32_t SrcSkip,
                         std::int32_t DstSkip, std::int32_t Count, std::int32_t Rows);
};

} // namespace purmok
