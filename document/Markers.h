// The two selection markers over the overview and the selection they give.
#pragma once

#include <cstdint>

namespace purmok {

/// The overview image's width in pixels, the markers' range of columns.
constexpr std::int32_t kOverviewWidth = 417;

/// A selection as 1-based sample numbers; SelEnd is below SelStart when the markers cross.
struct Selection
{
    std::int32_t SelStart = 1;
    std::int32_t SelEnd = 1;

    friend bool operator==(const Selection&, const Selection&) = default;
};

/// "start and end sample computation": the samples between the marker lines, both lines' columns
/// included, for start position S, end position E (columns 0..W − 1), N samples and image width
/// W >= 2. Each is Trunc(P × (N − 1) ÷ (W − 1)) + 1: the product exact, the division in extended
/// precision, so the markers may give one sample more than the overview's column boundary.
Selection SESampKeisan(std::int32_t S, std::int32_t E, std::int32_t N, std::int32_t W);

/// The markers' pixel positions: the left edges of the start marker Bevel1 and the end marker
/// Bevel2 within the overview's panel. The start position is S = Bevel1Left; the end marker's
/// line stands on column E − 1, where E = Bevel2Left + 1 is the end position.
struct MarkerPositions
{
    std::int32_t Bevel1Left = 0;
    std::int32_t Bevel2Left = kOverviewWidth - 2;
    std::int32_t ImageWidth = kOverviewWidth; ///< W

    /// The markers at start position S and end position E (columns of the overview).
    static MarkerPositions atPositions(std::int32_t S, std::int32_t E)
    {
        return MarkerPositions{S, E - 1, kOverviewWidth};
    }

    std::int32_t start() const { return Bevel1Left; }
    std::int32_t end() const { return Bevel2Left + 1; }

    /// A drag to column X (any value; limited to 0..W − 1): the nearer marker moves there, the
    /// end marker on a tie, so that S = X or E = X. The markers are never put in order.
    void moveNearer(std::int32_t X);
    /// The start reset button: S = 0.
    void resetStart() { Bevel1Left = 0; }
    /// The end reset button: E = W − 1.
    void resetEnd() { Bevel2Left = ImageWidth - 2; }

    /// SESampKeisan of these markers for a sound of N samples.
    Selection selection(std::int32_t N) const
    {
        return SESampKeisan(start(), end(), N, ImageWidth);
    }
};

} // namespace purmok
