// A scroll bar whose arrow keys move the thumb the way they point.
#include "ui/ScrollBar.h"

#include <QKeyEvent>

namespace purmok {

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const bool towardsMaximum = (key == Qt::Key_Right) != isRightToLeft();
        triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

} // namespace purmok
