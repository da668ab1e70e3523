// A probe for start-up measurements: the program ends as soon as its window has been painted.
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace purmok {

namespace {

/// Watches every event of the application until a top-level window gets its first paint.
class FirstPaintQuitter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_painted = true;
            // Queued: the quit comes after this paint, its children's and the flush to the
            // screen, which all run within the event being handled now.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_painted = false;
};

} // namespace

void installStartupProbe(QApplication& app)
{
    if (qEnvironmentVariableIsSet("PURMOK_EXIT_AFTER_FIRST_PAINT")) {
        app.installEventFilter(new FirstPaintQuitter(&app));
    }
}

} // namespace purmok
