// Mouse input sent through the window, as the window system delivers it, with the left-only
// capture filter installed as main() installs it.
#pragma once

#include "ui/LeftCaptureOnly.h"

#include <QApplication>
#include <QtTest>
#include <QtWidgets>

namespace purmok::test {

/// Presses, moves and releases at points of a control of `window`. Qt's pointer grab and routing
/// apply, so a move or release outside the pressed control goes where real input would go.
class MouseThroughWindow
{
public:
    explicit MouseThroughWindow(QWidget* window) : m_window(window)
    {
        static LeftCaptureOnly* filter = nullptr;
        if (!filter) {
            filter = new LeftCaptureOnly(qApp);
            qApp->installEventFilter(filter);
        }
    }

    /// A hover move first, as a real press at a new place comes after one.
    void press(Qt::MouseButton button, const QWidget* on, QPoint p)
    {
        move(on, p);
        QTest::mousePress(m_window->windowHandle(), button, {}, at(on, p));
    }
    void move(const QWidget* on, QPoint p)
    {
        QTest::mouseMove(m_window->windowHandle(), at(on, p));
    }
    void release(Qt::MouseButton button, const QWidget* on, QPoint p)
    {
        QTest::mouseRelease(m_window->windowHandle(), button, {}, at(on, p));
    }

private:
    QPoint at(const QWidget* on, QPoint p) const { return on->mapTo(m_window, p); }

    QWidget* m_window;
};

} // namespace purmok::test
