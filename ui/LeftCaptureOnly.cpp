// Mouse capture for the left button only.
#include "ui/LeftCaptureOnly.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace purmok {

bool LeftCaptureOnly::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event from the window system is judged: the copies Qt makes when it passes an
    // ignored event up to a parent, and the copy re-sent below, are not spontaneous, so each
    // event is judged once. Open popups (menus) keep Qt's own routing.
    if (!event->spontaneous() || !watched->isWidgetType() || QApplication::activePopupWidget() ||
        (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool leftInvolved =
        mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
    const bool hover = event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton;
    if (leftInvolved || hover) {
        return false; // the left button's capture, or a plain move over the widget
    }
    QWidget* under = QApplication::widgetAt(mouse->globalPosition().toPoint());
    if (under == watched) {
        return false;
    }
    if (under) {
        const QPointF local = under->mapFromGlobal(mouse->globalPosition());
        QMouseEvent copy(mouse->type(), local, local, mouse->globalPosition(), mouse->button(),
                         mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(under, &copy);
    }
    return true; // the grabbing widget does not see it; outside the program nobody does
}

} // namespace purmok
