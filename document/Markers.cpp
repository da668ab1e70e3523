// The selection markers: the drag rule and the marker-to-sample computation.
#include "document/Markers.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace purmok {

namespace {

/// Trunc(P × (N − 1) ÷ (W − 1)) + 1. The product is formed in 64 bits: a long sound at a high
/// rate times a column number can exceed 32 bits, and a wrapped product would select nonsense.
std::int32_t markerSample(std::int32_t P, std::int32_t N, std::int32_t W)
{
    const std::int64_t product = std::int64_t{P} * (std::int64_t{N} - 1);
    const std::int64_t sample =
        std::int64_t{truncToInt32(static_cast<Extended>(product) / static_cast<Extended>(W - 1))} +
        1;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sample, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace

Selection SESampKeisan(std::int32_t S, std::int32_t E, std::int32_t N, std::int32_t W)
{
    assert(W >= 2);
    return Selection{markerSample(S, N, W), markerSample(E, N, W)};
}

void MarkerPositions::moveNearer(std::int32_t X)
{
    if (X > ImageWidth - 1) {
        X = ImageWidth - 1;
    }
    if (X < 0) {
        X = 0;
    }
    const std::int64_t d1 = std::llabs(std::int64_t{start()} - X);
    const std::int64_t d2 = std::llabs(std::int64_t{end()} - X);
    if (d1 < d2) {
        Bevel1Left = X;
    } else {
        Bevel2Left = X - 1;
    }
}

} // namespace purmok
