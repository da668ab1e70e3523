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

    /// Opens `menu` by a click on its title in the window's menu bar `bar` and clicks `item` in
    /// it, or in `submenu` (an item of `menu`) once a click has opened that.
    static void chooseFromMenu(QMenuBar* bar, QMenu* menu, QAction* item, QMenu* submenu = nullptr)
    {
        QWindow* window = bar->window()->windowHandle();
        const QPoint title =
            bar->mapTo(bar->window(), bar->actionGeometry(menu->menuAction()).center());
        QTest::mouseMove(window, title);
        QTest::mouseClick(window, Qt::LeftButton, {}, title);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QMenu* holder = menu;
        if (submenu) {
            const QPoint opener = menu->actionGeometry(submenu->menuAction()).center();
            QTest::mouseMove(menu->windowHandle(), opener);
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, opener);
            QTRY_VERIFY(submenu->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(submenu));
            holder = submenu;
        }
        const QPoint at = holder->actionGeometry(item).center();
        QTest::mouseMove(holder->windowHandle(), at);
        QTest::mouseClick(holder->windowHandle(), Qt::LeftButton, {}, at);
    }

private:
    QPoint at(const QWidget* on, QPoint p) const { return on->mapTo(m_window, p); }

    QWidget* m_window;
};

} // namespace purmok::test
