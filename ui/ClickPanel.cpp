// The mixing-file panel.
#include "ui/ClickPanel.h"

#include <QMouseEvent>

#include <utility>

namespace purmok {

ClickPanel::ClickPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

void ClickPanel::mousePressEvent(QMouseEvent* event)
{
    // Any other button pressed while the left one is held clears the flag, which cancels the
    // click.
    m_down = event->button() == Qt::LeftButton;
}

void ClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The exchange stands first so that every release ends the wait, even one that gives no click.
    if (std::exchange(m_down, false) && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace purmok
