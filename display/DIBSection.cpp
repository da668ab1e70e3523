// TBitmapSection: storage, sizing, colours and the clipped copy between bitmaps.
#include "display/DIBSection.h"

#include <algorithm>
#include <cstring>

namespace purmok {

namespace {

// Takes the channels in red, green, blue order and stores them blue first, as the table entry is
// laid out. The casts keep only the low byte, so callers pass 0..255.
RGBQUAD quad(int r, int g, int b)
{
    return RGBQUAD{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                   static_cast<std::uint8_t>(r), 0};
}

/// A corner of the colour cube at `level`: index bit 1 red, bit 2 green, bit 4 blue.
RGBQUAD corner(int bits, int level)
{
    return quad((bits & 1) != 0 ? level : 0, (bits & 2) != 0 ? level : 0,
                (bits & 4) != 0 ? level : 0);
}

} // namespace

BITMAPINFO defaultBitmapInfo()
{
    BITMAPINFO info;
    for (int i = 0; i < 8; ++i) {
        info.bmiColors[static_cast<std::size_t>(i)] = corner(i, 128);
    }
    // Corner 0 at level 255 would only repeat the black of entry 0, so this slot holds light grey
    // and the bright corners start at 9.
    info.bmiColors[8] = quad(192, 192, 192);
    for (int i = 9; i < 16; ++i) {
        info.bmiColors[static_cast<std::size_t>(i)] = corner(i - 8, 255);
    }
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                // For r = 1, g = 2, b = 3 the index is 16 + 36 + 12 + 3 = 67 and the colour (51,
                // 102, 153); r = g = b = 5 ends the cube at 231.
                info.bmiColors[static_cast<std::size_t>(16 + 36 * r + 6 * g + b)] =
                    quad(51 * r, 51 * g, 51 * b);
            }
        }
    }
    for (int k = 0; k < 24; ++k) {
        const int grey = 8 + 10 * k;
        info.bmiColors[static_cast<std::size_t>(232 + k)] = quad(grey, grey, grey);
    }
    return info;
}

TBitmapSection::TBitmapSection() : BitmapInfo(defaultBitmapInfo()) {}

void TBitmapSection::SetColor(std::uint8_t Index, std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    // Changes only the table for the next CreateSection; storage that already exists keeps the
    // colours in m_sectionColors.
    BitmapInfo.bmiColors[Index] = RGBQUAD{B, G, R, 0};
}

void TBitmapSection::SetWidth(std::int32_t W)
{
    // With the other dimension still 0 there is nothing to allocate, so on a new bitmap the second
    // of the two setters makes the storage.
    if (W != 0 && m_height != 0) {
        SetSize(W, m_height);
    } else {
        releaseStorage();
    }
    m_width = W;
}

void TBitmapSection::SetHeight(std::int32_t H)
{
    if (m_width != 0 && H != 0) {
        SetSize(m_width, H);
    } else {
        releaseStorage();
    }
    m_height = H;
}

void TBitmapSection::SetSize(std::int32_t W, std::int32_t H)
{
    if (!m_bits) {
        CreateSection(W, H);
        return;
    }
    // CreateSection drops the pixels and overwrites the row layout, so the copy must be taken
    // first; it carries its own row step and top offset, which CopyFrom needs to read the old
    // rows.
    const TBitmapSection old = *this;
    CreateSection(W, H);
    // The old picture goes in at (0, 0), clipped to the new storage. CopyFrom also clips to the
    // stored size, which is not updated yet, but the old picture is already within it.
    CopyFrom(0, 0, old);
}

void TBitmapSection::CreateSection(std::int32_t W, std::int32_t H)
{
    // Rounds up to a multiple of 4: W = 5 gives 8, and W = 8 stays 8.
    m_rowBytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(W + 3) & ~3u);
    BitmapInfo.bmiHeader.biWidth = W;
    BitmapInfo.bmiHeader.biHeight = H;
    // With H = 3 and rows of 8 bytes the top row starts at 16, the next at 8 and the bottom one at
    // 0.
    m_topRowOffset = (H - 1) * m_rowBytes;
    m_rowStep = -m_rowBytes;
    // Comes before the size check, so a refused size leaves the bitmap without pixels, not with
    // the old ones.
    releaseStorage();
    if (W < 1 || H < 1) {
        return;
    }
    for (std::size_t i = 0; i < m_sectionColors.size(); ++i) {
        const RGBQUAD& q = BitmapInfo.bmiColors[i];
        m_sectionColors[i] = (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) |
                             std::uint32_t{q.rgbBlue};
    }
    m_bits.emplace(static_cast<std::size_t>(m_rowBytes) * static_cast<std::size_t>(H), 0);
    m_storageWidth = W;
    m_storageHeight = H;
}

void TBitmapSection::releaseStorage()
{
    m_bits.reset();
    m_sectionColors.fill(0);
    m_storageWidth = 0;
    m_storageHeight = 0;
}

void TBitmapSection::CopyFrom(std::int32_t X, std::int32_t Y, const TBitmapSection& Source)
{
    if (!m_bits || !Source.m_bits) {
        return;
    }
    const std::int32_t dstWidth = pixelWidth();
    const std::int32_t dstHeight = pixelHeight();
    // 64-bit sums: a far-off position must not wrap into range.
    if (std::int64_t{Source.pixelWidth()} + X <= 0 || X >= dstWidth ||
        std::int64_t{Source.pixelHeight()} + Y <= 0 || Y >= dstHeight) {
        return;
    }
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    std::int32_t cw = Source.pixelWidth();
    std::int32_t ch = Source.pixelHeight();
    // The left and top cuts come before the right and bottom ones, which use the moved X and Y. A
    // source 10 wide at X = -3 gives sx = 3, cw = 7, X = 0.
    if (X < 0) {
        sx = -X;
        cw += X;
        X = 0;
    }
    if (X + cw > dstWidth) {
        cw = dstWidth - X;
    }
    if (Y < 0) {
        sy = -Y;
        ch += Y;
        Y = 0;
    }
    if (Y + ch > dstHeight) {
        ch = dstHeight - Y;
    }
    if (cw <= 0 || ch <= 0) {
        return;
    }
    const std::ptrdiff_t srcIndex = Source.pixelIndex(sx, sy);
    const std::ptrdiff_t dstIndex = pixelIndex(X, Y);
    // The row step is negative, so the skip is too: a step of -8 with cw = 5 gives -13, and
    // CopyRows' Count + skip is again -8, one picture row down.
    const std::int32_t srcSkip = Source.m_rowStep - cw;
    const std::int32_t dstSkip = m_rowStep - cw;
    CopyRows(Source.Bits(), srcIndex, Bits(), dstIndex, srcSkip, dstSkip, cw, ch);
}

void TBitmapSection::CopyRows(std::span<const std::uint8_t> src, std::ptrdiff_t srcIndex,
                              std::span<std::uint8_t> dst, std::ptrdiff_t dstIndex,
                              std::int32_t SrcSkip, std::int32_t DstSkip, std::int32_t Count,
                              std::int32_t Rows)
{
    const auto count = static_cast<std::size_t>(Count);
    for (std::int32_t row = 0; row < Rows; ++row) {
        // memmove: a bitmap copied onto itself may overlap within a row.
        std::memmove(dst.subspan(static_cast<std::size_t>(dstIndex), count).data(),
                     src.subspan(static_cast<std::size_t>(srcIndex), count).data(), count);
        // After the bottom row an index can fall below 0; it is signed, and the loop ends before
        // it is used.
        srcIndex += Count + SrcSkip;
        dstIndex += Count + DstSkip;
    }
}

} // namespace purmok
