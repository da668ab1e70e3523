// Where the playhead stands on the overview and the phase cursor on the edit window: the column
// that shows a sample being heard, and the column where the curve is drawn at a position.
#pragma once

#include <cstdint>

namespace purmok {

/// The column of the overview image that shows 1-based sample `sample` of a sound of N samples,
/// for an image of width W (>= 2). The bitmap is drawn one pixel up and to the left, so image
/// column X shows bitmap column X + 1, the samples from the end of bitmap column X to the end
/// of bitmap column X + 1 (overviewColumnEnd); a sample on the boundary of two columns is given
/// the left one. A sample outside 1..N is taken as the nearer end. Returns 0..W − 2.
std::int32_t overviewColumnOfSample(std::int32_t sample, std::int32_t W, std::int32_t N);

/// The overview column for a sound that is not the one the overview shows (a candidate of
/// another length): 0-based `sample` of M (>= 1) scaled to the W − 1 columns that show a sound,
/// Trunc(sample × (W − 1) ÷ M), limited to 0..W − 2.
std::int32_t scaledOverviewColumn(std::int64_t sample, std::int64_t M, std::int32_t W);

/// The playhead's column while 0-based sample `position` of a sound of `playingCount` samples is
/// heard, over the overview of the current sound of N samples in an image of width W (>= 2). A
/// sound of the current one's length is the current one or a candidate over it: the column that
/// shows its 1-based sample position + 1; a sound of another length is scaled to the width.
std::int32_t playheadColumn(std::int64_t position, std::int32_t playingCount, std::int32_t N,
                            std::int32_t W);

/// The edit window's column at `position` along a curve of `PointCount` points (0..PointCount,
/// as curvePosition gives it), in a window `W2` wide, where HensyuuHyouji draws the curve there:
/// the line from point j at Trunc(W2 × j ÷ PointCount) to point j + 1, at the fraction of the
/// way that position − j is. The position PointCount is point 0 again. Returns 0..W2 − 1.
std::int32_t curveColumnAt(float position, std::int32_t PointCount, std::int32_t W2);

} // namespace purmok
