// Where the playhead and the phase cursor stand.
#include "display/Playhead.h"

#include "display/Overview.h"

#include <algorithm>

namespace purmok {

std::int32_t overviewColumnOfSample(std::int32_t sample, std::int32_t W, std::int32_t N)
{
    const std::int32_t s = std::clamp(sample, 1, std::max(N, 1));
    // The first bitmap column whose samples reach s: the ends never decrease from column to
    // column, and the last column ends at N.
    std::int32_t low = 0;
    std::int32_t high = W - 1;
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (overviewColumnEnd(mid, W, N) >= s) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return std::max(low - 1, 0);
}

std::int32_t scaledOverviewColumn(std::int64_t sample, std::int64_t M, std::int32_t W)
{
    if (M < 1 || sample < 0) {
        return 0;
    }
    const std::int64_t column = sample * (W - 1) / M;
    return static_cast<std::int32_t>(std::min<std::int64_t>(column, W - 2));
}

std::int32_t playheadColumn(std::int64_t position, std::int32_t playingCount, std::int32_t N,
                            std::int32_t W)
{
    if (playingCount != N) {
        return scaledOverviewColumn(position, playingCount, W);
    }
    const std::int64_t sample = std::clamp<std::int64_t>(position + 1, 1, std::max(N, 1));
    return overviewColumnOfSample(static_cast<std::int32_t>(sample), W, N);
}

std::int32_t curveColumnAt(float position, std::int32_t PointCount, std::int32_t W2)
{
    const float p = std::clamp(position, 0.0f, static_cast<float>(PointCount));
    const auto j = static_cast<std::int32_t>(p);
    const std::int32_t from = W2 * j / PointCount;
    const std::int32_t to = W2 * (j + 1) / PointCount;
    const auto column = from + static_cast<std::int32_t>((p - static_cast<float>(j)) *
                                                         static_cast<float>(to - from));
    // Position PointCount is drawn at the right edge, which is the left edge of the next cycle.
    return column >= W2 ? column - W2 : column;
}

} // namespace purmok
