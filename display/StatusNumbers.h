// The numbers of the status bar: the selection in samples and seconds, the sample under the
// pointer on the overview, and the point and level under the pointer in the edit window.
#pragma once

#include "document/Markers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace purmok {

/// `samples` at `rate` as seconds with three decimals and a point whatever the locale: the exact
/// quotient samples ÷ rate rounded once to the millisecond, halves to even. At 2000 Hz one sample
/// (0.5 ms) gives "0.000" and three (1.5 ms) "0.002". A rate of 0 (no sound format) gives
/// "0.000".
std::string secondsText(std::int64_t samples, std::uint32_t rate);

/// The selection as the status bar shows it. Samples are 1-based and both ends are selected, as
/// the edits take them; the seconds are the times of the selection's edges: where its first
/// sample begins and where its last sample ends, so that end − start is the length.
struct SelectionNumbers
{
    std::int32_t first = 1;    ///< SelStart
    std::int32_t last = 1;     ///< SelEnd; below `first` when the markers cross
    std::int64_t count = 0;    ///< the samples first..last; 0 when the markers cross
    std::string startSeconds;  ///< (first − 1) ÷ rate
    std::string endSeconds;    ///< last ÷ rate
    std::string lengthSeconds; ///< count ÷ rate

    friend bool operator==(const SelectionNumbers&, const SelectionNumbers&) = default;
};

SelectionNumbers selectionNumbers(Selection selection, std::uint32_t rate);

/// The position under the pointer on the overview: the sample a marker dragged to this column
/// would select, and where that sample begins.
struct OverviewPointerNumbers
{
    std::int32_t sample = 1; ///< 1-based, 1..N
    std::string seconds;     ///< (sample − 1) ÷ rate

    friend bool operator==(const OverviewPointerNumbers&, const OverviewPointerNumbers&) = default;
};

/// The position under the pointer at column X of the overview (any value, limited to 0..W − 1 as
/// a marker's drag is) for a sound of N samples at `rate` in an image of width W (>= 2): the
/// marker's sample SESampKeisan gives for a marker at X. None for a sound without samples.
std::optional<OverviewPointerNumbers> overviewPointerNumbers(std::int32_t X, std::int32_t N,
                                                             std::uint32_t rate,
                                                             std::int32_t W = kOverviewWidth);

/// The point and level under the pointer in the edit window, what a press there would set.
struct CurvePointerNumbers
{
    int point = 1;       ///< 1-based, 1..pointCount
    int pointCount = 40; ///< the curve's points
    int level = 0;       ///< 0..99, 99 at the top

    friend bool operator==(const CurvePointerNumbers&, const CurvePointerNumbers&) = default;
};

/// The point and level under the pointer at (x, y), pixels from the edit window's top-left
/// corner, on a curve of `pointCount` points (2..255; any other count is limited to that range):
/// curvePointerAt's point, counted from 1, and its level 99 − row.
CurvePointerNumbers curvePointerNumbers(int pointCount, int x, int y);

} // namespace purmok
