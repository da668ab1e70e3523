// Where a window goes so that the user can reach all of it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace purmok {

/// The top-left corner for a frame of `frame` size wanted at `wanted`: `wanted` when the frame
/// fits inside `available` there; otherwise moved the least along each axis to fit, and to the
/// area's left or top edge when it is larger than the area.
constexpr QPoint placeWithin(QPoint wanted, QSize frame, QRect available)
{
    const auto axis = [](int at, int length, int low, int size) {
        if (at + length > low + size) {
            at = low + size - length;
        }
        return at < low ? low : at;
    };
    return {axis(wanted.x(), frame.width(), available.x(), available.width()),
            axis(wanted.y(), frame.height(), available.y(), available.height())};
}

} // namespace purmok
