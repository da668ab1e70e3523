// The keyboard through the window: the arrow keys on the horizontal bars, and Alt in the
// point-count box.
#include "WindowFixture.h"

#include "ui/PointCountBox.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

using namespace purmok;
using namespace purmok::test;

namespace {

/// Presses `key` in the window, as the keyboard does: to the widget with the focus.
void press(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w.form->windowHandle(), key, modifiers);
}

} // namespace

class Unit1KeysTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowKeysMoveTheHorizontalBarsTheWayTheyPoint_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("afterLeftTwice");
        QTest::addColumn<QString>("afterRight");
        QTest::newRow("length") << "SBlong"
                                << "Label9" << u8("0.8秒") << u8("0.9秒");
        QTest::newRow("period") << "SBHensyu"
                                << "Label14" << u8("0.00080秒") << u8("0.00090秒");
    }
    void arrowKeysMoveTheHorizontalBarsTheWayTheyPoint()
    {
        QFETCH(QString, bar);
        QFETCH(QString, label);
        QFETCH(QString, afterLeftTwice);
        QFETCH(QString, afterRight);
        Window w;
        w.showActive();
        auto* scrollBar = w.child<QScrollBar>(qPrintable(bar));
        scrollBar->setFocus(Qt::TabFocusReason);
        QVERIFY(scrollBar->hasFocus());
        press(w, Qt::Key_Left);
        press(w, Qt::Key_Left);
        QCOMPARE(scrollBar->value(), 8);
        QCOMPARE(w.child<QLabel>(qPrintable(label))->text(), afterLeftTwice);
        press(w, Qt::Key_Right);
        QCOMPARE(scrollBar->value(), 9);
        QCOMPARE(w.child<QLabel>(qPrintable(label))->text(), afterRight);
        // The other keys keep what they did: End to the right end, Home to the left end.
        press(w, Qt::Key_End);
        QCOMPARE(scrollBar->value(), bar == "SBlong" ? 100 : 10); // the period bar steps on
        press(w, Qt::Key_Home);
        QCOMPARE(scrollBar->value(), bar == "SBlong" ? 1 : 90);
    }

    // Alt alone takes the focus to the menu bar: that is not leaving the box for another control,
    // so the typed count waits; a click elsewhere then takes it.
    void altInThePointCountBoxIsNoExit()
    {
        Window w;
        w.showActive();
        auto* box = w.child<PointCountBox>("SpinEdit1");
        box->setFocus(Qt::MouseFocusReason);
        QVERIFY(box->hasFocus());
        box->setTypedText(QStringLiteral("7"));
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
        box->setFocus(Qt::MouseFocusReason);

        press(w, Qt::Key_Alt);
        QVERIFY(w.form->menuBar()->hasFocus());
        QCOMPARE(int{w.doc.Curve().PointCount}, 40);
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);

        press(w, Qt::Key_Escape); // back from the menu bar
        w.child<QPushButton>("Button5")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(int{w.doc.Curve().PointCount}, 7);
    }
};

PURMOK_GUI_TEST_MAIN(Unit1KeysTest)
#include "Unit1KeysTest.moc"
