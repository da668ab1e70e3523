// The start-up probe ends the event loop after the first paint of a top-level window.
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

/// A window that counts its paints.
class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class StartupProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void quitsRightAfterTheFirstPaint()
    {
        qputenv("PURMOK_EXIT_AFTER_FIRST_PAINT", "1");
        auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
        purmok::installStartupProbe(app);

        CountingWindow window;
        window.resize(464, 296);
        bool timedOut = false;
        // A guard against a loop that never ends: the probe quits long before.
        QTimer::singleShot(20000, &app, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        window.show();
        QCOMPARE(app.exec(), 0);
        QVERIFY(!timedOut);
        QCOMPARE(window.paints, 1);
    }
};

QTEST_MAIN(StartupProbeTest)
#include "StartupProbeTest.moc"
