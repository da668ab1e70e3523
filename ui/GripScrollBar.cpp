// The scroll bar that remembers where its thumb was grabbed.
#include "ui/GripScrollBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace purmok {

QRect GripScrollBar::thumbAt(int value) const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = orientation();
    if (orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = minimum();
    option.maximum = maximum();
    // The asked value stands in for the bar's current one, so the style answers for a thumb that
    // isn't there and the bar itself doesn't move.
    option.sliderPosition = value;
    option.sliderValue = value;
    option.singleStep = singleStep();
    option.pageStep = pageStep();
    option.upsideDown = invertedAppearance();
    option.subControls = QStyle::SC_All;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QPoint GripScrollBar::grabbedPointAt(int value) const
{
    // With the thumb's left edge at x 40 and a grip of 5, the point is 45 pixels into the bar.
    return mapToGlobal(QPoint(thumbAt(value).x() + m_grip, height() / 2));
}

void GripScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Measured before the base class handles the press, since that may move the slider and with it
    // the thumb.
    m_grip = event->position().toPoint().x() - thumbAt(sliderPosition()).x();
    QScrollBar::mousePressEvent(event);
}

} // namespace purmok
