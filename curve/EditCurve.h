// The edit curve: the closed row of levels that every curve-driven edit follows.
#pragma once

#include <array>
#include <cstdint>

namespace purmok {

constexpr int kMinPointCount = 2;
constexpr int kMaxPointCount = 255;
constexpr int kMaxLevel = 99;

/// The edit curve. Entries 0..PointCount − 1 of Points are the curve, each a level 0..99 (99 at
/// the top of the edit window, 50 the middle line); it is closed, so point 0 follows the last
/// point and every reader takes an index modulo PointCount. Entries from PointCount up keep
/// whatever they last held and are never read.
struct EditCurve
{
    std::array<std::uint8_t, 256> Points{}; ///< levels 0..99
    std::uint8_t PointCount = 40;           ///< 2..255
};

} // namespace purmok
