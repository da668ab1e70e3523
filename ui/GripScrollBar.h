// A scroll bar that remembers where its thumb was grabbed.
#pragma once

#include "ui/ScrollBar.h"

namespace purmok {

/// "SBHensyu": a horizontal scroll bar that knows, during a thumb drag, where on the screen the
/// grabbed point of the thumb would lie at another value. A program step that jumps the value
/// while the thumb is held puts the pointer there, so the drag goes on from the new value
/// instead of the pointer's next move dragging the thumb back.
class GripScrollBar : public ScrollBar
{
public:
    GripScrollBar(Qt::Orientation orientation, QWidget* parent) : ScrollBar(orientation, parent) {}

    /// The screen point of the grabbed point of the thumb at `value`, from the style's own
    /// geometry; the bar's vertical middle.
    QPoint grabbedPointAt(int value) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// The style's thumb rectangle at `value`.
    QRect thumbAt(int value) const;

    int m_grip = 0; ///< pixels from the thumb's left edge to where it was grabbed
};

} // namespace purmok
