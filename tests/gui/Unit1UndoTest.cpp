// Undo and redo from the window: Ctrl+Z and Ctrl+Y through the shortcuts, the items greyed out
// when there is nothing to take back, the overview and labels redrawn.
#include "WindowFixture.h"

#include <QPushButton>
#include <QScrollBar>

using namespace purmok;
using namespace purmok::test;

class Unit1UndoTest : public QObject
{
    Q_OBJECT

private:
    static void shortcut(Window& w, Qt::Key key)
    {
        QTest::keyClick(w.form->windowHandle(), key, Qt::ControlModifier);
    }

private slots:
    void ctrlZAndCtrlYWalkTheAppliedLengths()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QVERIFY(!w.action("Undo1")->isEnabled()); // nothing applied yet
        QVERIFY(!w.action("Redo1")->isEnabled());

        w.child<QScrollBar>("SBlong")->setValue(20);
        w.child<QPushButton>("Button7")->click(); // length "適用": 2 seconds
        QCOMPARE(w.doc.CurrentWave().SampleCount, 22050);
        QVERIFY(w.action("Undo1")->isEnabled());
        QVERIFY(!w.doc.Saved());

        shortcut(w, Qt::Key_Z);
        QCOMPARE(w.doc.CurrentWave().SampleCount, 11025);
        QCOMPARE(w.child<QLabel>("Label12")->text(), u8("1.00秒"));
        QVERIFY(w.doc.Saved());                   // back at the new document
        QVERIFY(!w.action("Undo1")->isEnabled()); // the last undo
        QVERIFY(w.action("Redo1")->isEnabled());

        shortcut(w, Qt::Key_Y);
        QCOMPARE(w.doc.CurrentWave().SampleCount, 22050);
        QCOMPARE(w.child<QLabel>("Label12")->text(), u8("2.00秒"));
        QVERIFY(!w.doc.Saved());
        QVERIFY(!w.action("Redo1")->isEnabled());
    }

    void undoDiscardsTheCandidate()
    {
        Window w;
        w.child<QPushButton>("Button7")->click();
        w.child<QPushButton>("Button4")->click(); // edit "テスト"
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
        w.action("Undo1")->trigger();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psNone);
    }

    void newClearsTheHistory()
    {
        Window w;
        w.child<QPushButton>("Button7")->click();
        w.messages.confirmAnswers.push_back(ConfirmAnswer::No); // don't save
        w.action("New1")->trigger();
        QVERIFY(!w.action("Undo1")->isEnabled());
        QVERIFY(!w.action("Redo1")->isEnabled());
        QVERIFY(w.doc.Saved());
    }
};

PURMOK_GUI_TEST_MAIN(Unit1UndoTest)
#include "Unit1UndoTest.moc"
