// Stop, loop and the automatic test, the keys of the menu, and the playhead and phase cursor
// drawn over the pictures while a sound plays, with a player whose status the test sets.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "display/Playhead.h"
#include "processing/CurveLevel.h"
#include "processing/CurvePhase.h"
#include "ui/ImageView.h"
#include "ui/PointCountBox.h"
#include "ui/Texts.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <vector>

using namespace purmok;
using namespace purmok::test;

namespace {

/// A shown, active window with the mouse going through it.
struct ShownWindow
{
    Window w;
    MouseThroughWindow mouse{w.form.get()};
    ImageView* image1 = w.child<ImageView>("Image1");
    ImageView* image2 = w.child<ImageView>("Image2");

    ShownWindow() { w.showActive(); }

    /// Turns the automatic test on, as the menu item does.
    void autoTest()
    {
        w.action("AutoTest1")->trigger();
        QVERIFY(w.action("AutoTest1")->isChecked());
    }
};

std::vector<std::uint32_t> pixelsOf(const Canvas& canvas)
{
    const auto pixels = canvas.pixels();
    return {pixels.begin(), pixels.end()};
}

/// The colour the widget shows at (x, y).
QRgb shown(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixel(x, y);
}

} // namespace

class TransportTest : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheirItems_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape) << "Stop1";
        QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << "New1";
        QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "Open1";
        QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "K1";
        QTest::newRow("Ctrl+Shift+S")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "SaveAs1";
        QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "Exit1";
    }

    // The key triggers its item and no other, from the window and from the point-count box,
    // whose text field takes keys of its own.
    void keysReachTheirItems()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, item);
        for (const char* focus : {"Button4", "SpinEdit1"}) {
            ShownWindow s;
            QWidget* target = s.w.child<QWidget>(focus);
            target->setFocus();
            std::vector<std::pair<QString, int>> triggered;
            for (QAction* action : s.w.form->findChildren<QAction*>()) {
                if (!action->objectName().isEmpty()) {
                    connect(action, &QAction::triggered, s.w.form.get(), [&triggered, action] {
                        triggered.push_back({action->objectName(), 1});
                    });
                }
            }
            QTest::keySequence(s.w.form->windowHandle(), key);
            QCOMPARE(triggered.size(), std::size_t{1});
            QCOMPARE(triggered[0].first, item);
        }
    }

    void stopAndLoopReachThePlayer()
    {
        Window w;
        w.child<QPushButton>("Button3")->click();
        QVERIFY(w.player.playing);
        const int stops = w.player.stops;
        w.action("Stop1")->trigger();
        QCOMPARE(w.player.stops, stops + 1);
        QVERIFY(!w.player.playing);
        QVERIFY(w.doc.PreviewState() == PreviewKind::psCurrent); // the candidate stays
        w.action("Loop1")->trigger();
        QVERIFY(w.player.looping);
        w.action("Loop1")->trigger();
        QVERIFY(!w.player.looping);
    }

    // The sound output is made ready once the window has been painted, for the current format.
    void theOutputIsPreparedAfterTheFirstPaint()
    {
        Window w;
        QVERIFY(w.player.prepared.empty());
        w.form->show();
        QTRY_COMPARE(w.player.prepared.size(), std::size_t{1});
        QCOMPARE(w.player.prepared[0], w.doc.CurrentWave().Format);
        w.form->repaint();
        QTest::qWait(50);
        QCOMPARE(w.player.prepared.size(), std::size_t{1});
    }

    // While an edit test plays: the playhead at the heard sample on the overview, the cursor at
    // the curve's phase of that sample on the edit window, both drawn over the pictures only:
    // the canvases, and so the overview's bitmap and the overlay copied from it, stay as they
    // were. Outside the selection there is no cursor; when the sound ends both go.
    void playheadAndCursorFollowTheHeardSample()
    {
        ShownWindow s;
        Window& w = s.w;
        // The start marker dragged to column 100: the selection starts about a quarter in.
        s.mouse.press(Qt::LeftButton, s.image1, {50, 49});
        s.mouse.move(s.image1, {100, 50});
        s.mouse.release(Qt::LeftButton, s.image1, {100, 50});
        QCOMPARE(w.child<QWidget>("Bevel1")->x(), 100);
        w.child<QRadioButton>("H2")->click(); // volume
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
        const std::vector<std::uint32_t> overview = pixelsOf(s.image1->canvas());
        const std::vector<std::uint32_t> edit = pixelsOf(s.image2->canvas());

        const std::int32_t N = w.doc.CurrentWave().SampleCount;
        const std::int64_t heard = w.doc.SelStart() - 1 + 1234;
        w.player.position = heard;
        w.player.sampleCount = N;
        w.player.rate = 11025;
        const int playhead = overviewColumnOfSample(static_cast<std::int32_t>(heard + 1), 417, N);
        const float position =
            curvePosition(40, w.doc.Period(), static_cast<float>(Extended(1234) / 11025));
        const int cursor = curveColumnAt(position, 40, 255);
        QTRY_COMPARE(s.image1->markColumn(), playhead);
        QTRY_COMPARE(s.image2->markColumn(), cursor);
        QCOMPARE(shown(s.image1, playhead, 50),
                 ~s.image1->canvas().pixel(playhead, 50) | 0xFF000000U);
        QCOMPARE(shown(s.image2, cursor, 10), ~s.image2->canvas().pixel(cursor, 10) | 0xFF000000U);
        QCOMPARE(pixelsOf(s.image1->canvas()), overview);
        QCOMPARE(pixelsOf(s.image2->canvas()), edit);
        // The overlay copies the overview's pictures, without the playhead.
        w.action("N3")->trigger();
        w.action("N3")->trigger();
        QCOMPARE(pixelsOf(s.image2->canvas()), edit);

        w.player.position = w.doc.SelStart() - 2; // just before the selection
        QTRY_COMPARE(s.image2->markColumn(), -1);
        QCOMPARE(s.image1->markColumn(), overviewColumnOfSample(w.doc.SelStart() - 1, 417, N));

        w.player.playing = false;
        QTRY_COMPARE(s.image1->markColumn(), -1);
        QCOMPARE(s.image2->markColumn(), -1);
    }

    // A candidate of another length than the current sound: the playhead scaled to the width.
    void playheadOfAnotherLengthIsScaled()
    {
        Window w;
        w.child<QScrollBar>("SBlong")->setValue(20); // two seconds
        w.child<QPushButton>("Button9")->click();
        w.player.sampleCount = 22050;
        w.player.position = 11025;
        auto* image1 = w.child<ImageView>("Image1");
        QTRY_COMPARE(image1->markColumn(), 208);
        QCOMPARE(w.child<ImageView>("Image2")->markColumn(), -1); // no cursor but for an edit
        w.action("Stop1")->trigger();
        QCOMPARE(image1->markColumn(), -1);
    }

    void aLostOutputIsToldOnce()
    {
        Window w;
        w.child<QPushButton>("Button3")->click();
        w.player.sampleCount = w.doc.CurrentWave().SampleCount;
        w.player.playing = false;
        w.player.deviceLost = true;
        QTRY_COMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].text, std::string(texts::kOutputLost));
        QCOMPARE(w.messages.beeps, 1);
        QTest::qWait(100); // several frames
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
    }

    // Drawing on the edit window plays the test once, at the release, never while the button
    // is down; a release that changed nothing plays nothing.
    void autoTestRunsOnceAfterADrawing()
    {
        ShownWindow s;
        s.autoTest();
        s.mouse.press(Qt::LeftButton, s.image2, {20, 20});
        s.mouse.move(s.image2, {60, 30});
        s.mouse.move(s.image2, {120, 60});
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, s.image2, {120, 60});
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
        QCOMPARE(s.w.doc.PreviewState(), PreviewKind::psEdit);
        // The same point drawn again at the same level: nothing to hear anew.
        s.mouse.press(Qt::LeftButton, s.image2, {120, 60});
        s.mouse.release(Qt::LeftButton, s.image2, {120, 60});
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
        // What is heard is what the apply commits.
        const std::vector<std::uint8_t> heard = samplesOf(s.w.player.playedBytes[0]);
        s.w.child<QPushButton>("Button5")->click();
        QCOMPARE(*s.w.doc.CurrentWave().Data, heard);
    }

    // A bar steps at the press of its arrow, and the test waits for the release.
    void autoTestWaitsForTheBarsRelease()
    {
        ShownWindow s;
        s.autoTest();
        auto* bar = s.w.child<QScrollBar>("SBHensyu");
        const QPoint rightArrow(bar->width() - 4, bar->height() / 2);
        s.mouse.press(Qt::LeftButton, bar, rightArrow);
        QCOMPARE(bar->value(), 11);
        QTest::qWait(50);
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, bar, rightArrow);
        QTRY_COMPARE(s.w.player.played.size(), std::size_t{1});
        QTest::qWait(50);
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
    }

    void autoTestRunsWhenAModeIsChosen()
    {
        ShownWindow s;
        s.autoTest();
        auto* volume = s.w.child<QRadioButton>("H2");
        s.mouse.press(Qt::LeftButton, volume, {5, 8});
        s.mouse.release(Qt::LeftButton, volume, {5, 8});
        QCOMPARE(s.w.doc.EditMode(), EditKind::emVolume);
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
    }

    // A point count typed and then left by a press on the edit window resamples the curve while
    // the button is down: the one test comes at the release and hears both changes.
    void autoTestSkipsChangesWhileTheMouseIsDown()
    {
        ShownWindow s;
        s.autoTest();
        auto* box = s.w.child<PointCountBox>("SpinEdit1");
        box->setFocus();
        box->setTypedText(QStringLiteral("10"));
        s.mouse.press(Qt::LeftButton, s.image2, {30, 10});
        QCOMPARE(s.w.doc.Curve().PointCount, 10);
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, s.image2, {30, 10});
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
    }

    void autoTestOffRunsNothing()
    {
        ShownWindow s;
        s.mouse.press(Qt::LeftButton, s.image2, {20, 20});
        s.mouse.release(Qt::LeftButton, s.image2, {20, 20});
        s.mouse.press(Qt::LeftButton, s.w.child<QRadioButton>("H3"), {5, 8});
        s.mouse.release(Qt::LeftButton, s.w.child<QRadioButton>("H3"), {5, 8});
        QTest::qWait(50);
        QVERIFY(s.w.player.played.empty());
    }
};

PURMOK_GUI_TEST_MAIN(TransportTest)
#include "TransportTest.moc"
