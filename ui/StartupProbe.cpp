// A probe for start-up measurements: the program ends as soon as its window has been painted.
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace purmok {

namespace {

/// The peak resident memory of this process so far, KiB: VmHWM of /proc/self/status.
long peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

/// Writes the report line of the first paint when PURMOK_STARTUP_T0 gives the start.
void reportFirstPaint()
{
    bool ok = false;
    const double start = qEnvironmentVariable("PURMOK_STARTUP_T0").toDouble(&ok);
    if (!ok) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double elapsed =
        static_cast<double>(now.tv_sec) - start + static_cast<double>(now.tv_nsec) / 1e9;
    std::fprintf(stderr, "purmok-first-paint %.0f %ld\n", elapsed * 1e6, peakResidentKib());
}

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
                QCoreApplication::instance(),
                [] {
                    reportFirstPaint();
                    QCoreApplication::quit();
                },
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
