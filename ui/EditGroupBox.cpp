// The edit group's box.
#include "ui/EditGroupBox.h"

#include <QMouseEvent>

namespace purmok {

// No override of the double click: Qt's default passes it on as a press, as a fast second click
// must act.
void EditGroupBox::mousePressEvent(QMouseEvent* event)
{
    if (childAt(event->position().toPoint())) {
        event->ignore(); // came up from a child
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = true;
    }
    emit surfacePressed();
}

void EditGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool captured = m_leftHeld && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = false;
    }
    if (!captured && childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    emit surfaceReleased();
}

} // namespace purmok
