// Stop, loop and the automatic test, the keys of the menu, and the playhead and phase cursor
// drawn over the pictures while a sound plays, with a player whose status the test sets.
#include "ModalDialogs.h"
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "curve/CurveFile.h"
#include "display/Playhead.h"
#include "processing/CurveLevel.h"
#include "processing/CurvePhase.h"
#include "ui/ImageView.h"
#include "ui/PointCountBox.h"
#include "ui/Texts.h"
#include "ui/UpDown.h"

#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>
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

    /// A click at the middle of `widget`.
    void click(const QWidget* widget)
    {
        const QPoint middle(widget->width() / 2, widget->height() / 2);
        mouse.press(Qt::LeftButton, widget, middle);
        mouse.release(Qt::LeftButton, widget, middle);
    }

    /// Opens the menu `menuName` from the menu bar and clicks its item `itemName`, all by mouse.
    void chooseFromMenu(const char* menuName, const char* itemName)
    {
        QMenuBar* bar = w.form->menuBar();
        auto* menu = w.child<QMenu>(menuName);
        const QPoint title = bar->actionGeometry(menu->menuAction()).center();
        mouse.press(Qt::LeftButton, bar, title);
        mouse.release(Qt::LeftButton, bar, title);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QPoint item = menu->actionGeometry(w.action(itemName)).center();
        QTest::mouseMove(menu->windowHandle(), item);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, item);
    }
};

/// Runs the event loop until it has nothing left to do: every release handled and the window
/// idle, so that what follows a gesture has happened or never will. False when it is still busy
/// after a few seconds.
bool settle()
{
    QEventLoop idle;
    bool wentIdle = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &idle, [&] {
                         wentIdle = true;
                         idle.quit();
                     });
    QTimer::singleShot(5000, &idle, &QEventLoop::quit);
    // Posted first, so that whatever the last input posted has run before the loop goes idle.
    QTimer::singleShot(0, &idle, [] {});
    idle.exec();
    return wentIdle;
}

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
        QVERIFY(settle());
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
        QVERIFY(settle()); // the frames have stopped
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
        QVERIFY(settle());
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, s.image2, {120, 60});
        QVERIFY(settle());
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
        QCOMPARE(s.w.doc.PreviewState(), PreviewKind::psEdit);
        // The same point drawn again at the same level: nothing to hear anew.
        s.mouse.press(Qt::LeftButton, s.image2, {120, 60});
        s.mouse.release(Qt::LeftButton, s.image2, {120, 60});
        QVERIFY(settle());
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
        QVERIFY(settle());
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, bar, rightArrow);
        QVERIFY(settle());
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
        QVERIFY(settle());
        QVERIFY(s.w.player.played.empty());
        s.mouse.release(Qt::LeftButton, s.image2, {30, 10});
        QVERIFY(settle());
        QCOMPARE(s.w.player.played.size(), std::size_t{1});
    }

    // Every control and menu item through which an input of the edit changes, used as a user
    // does: the test runs once the gesture is over, whatever made the change; a gesture that
    // changed nothing plays nothing.
    void autoTestFollowsEveryInput_data()
    {
        QTest::addColumn<std::function<void(ShownWindow&)>>("gesture");
        QTest::addColumn<bool>("changes");
        using Gesture = std::function<void(ShownWindow&)>;
        const auto menuItem = [](const char* item) {
            return Gesture([item](ShownWindow& s) { s.chooseFromMenu("Curve1", item); });
        };
        const auto control = [](const char* name) {
            return Gesture([name](ShownWindow& s) { s.click(s.w.child<QWidget>(name)); });
        };
        QTest::newRow("三角") << menuItem("ShapeTriangle1") << true;
        QTest::newRow("のこぎり") << menuItem("ShapeSawUp1") << true;
        QTest::newRow("逆のこぎり") << menuItem("ShapeSawDown1") << true;
        QTest::newRow("矩形") << menuItem("ShapeSquare1") << true;
        QTest::newRow("減衰") << menuItem("ShapeDecay1") << true;
        QTest::newRow("ランダム階段") << menuItem("ShapeRandomSteps1") << true;
        QTest::newRow("貼り付け") << Gesture([](ShownWindow& s) {
            EditCurve curve;
            curve.PointCount = 3;
            curve.Points = {10, 90, 40};
            QGuiApplication::clipboard()->setText(QString::fromStdString(formatCurveText(curve)));
            s.chooseFromMenu("Curve1", "PasteCurve1");
        }) << true;
        QTest::newRow("カーブを開く") << Gesture([](ShownWindow& s) {
            EditCurve curve;
            curve.PointCount = 2;
            curve.Points = {0, 99};
            const std::string path = s.w.dir.file("two.pcurve");
            std::ofstream(path) << formatCurveText(curve);
            s.w.files.openAnswers.push_back(QString::fromStdString(path));
            s.chooseFromMenu("Curve1", "OpenCurve1");
        }) << true;
        QTest::newRow("周期を入力") << Gesture([](ShownWindow& s) {
            // OK pressed inside the dialog, which runs its own event loop.
            whenModalShown<QDialog>([](QDialog* dialog) {
                auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("PeriodValue"));
                QVERIFY(value);
                value->setText(QStringLiteral("0.25"));
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("PeriodOk"));
                QVERIFY(ok);
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            s.chooseFromMenu("Curve1", "EnterPeriod1");
        }) << true;
        QTest::newRow("コピー") << menuItem("CopyCurve1") << false;
        QTest::newRow("sin") << control("Button8") << true;
        QTest::newRow("上下反転") << control("BitBtn2") << true;
        QTest::newRow("左右反転 of a flat curve") << control("BitBtn1") << false;
        QTest::newRow("音量") << control("H2") << true;
        QTest::newRow("波形 again") << control("H1") << false;
        QTest::newRow("周期を合わせる") << control("Button6") << true;
        QTest::newRow("start marker reset at the start") << control("SpeedButton3") << false;
        QTest::newRow("上下シフト") << Gesture([](ShownWindow& s) {
            auto* up = s.w.child<UpDown>("UpDown1");
            s.mouse.press(Qt::LeftButton, up, {up->width() / 2, 4});
            s.mouse.release(Qt::LeftButton, up, {up->width() / 2, 4});
        }) << true;
        QTest::newRow("volume bar") << Gesture([](ShownWindow& s) {
            // From 100, the top: its upper arrow steps down.
            auto* bar = s.w.child<QScrollBar>("SB1");
            const QPoint upperArrow(bar->width() / 2, 4);
            s.mouse.press(Qt::LeftButton, bar, upperArrow);
            s.mouse.release(Qt::LeftButton, bar, upperArrow);
        }) << true;
        // No release ends a turn of the wheel: the test runs once the window is idle again.
        QTest::newRow("wheel on the period bar") << Gesture([](ShownWindow& s) {
            auto* bar = s.w.child<QScrollBar>("SBHensyu");
            const QPoint at = bar->mapTo(s.w.form.get(), QPoint(bar->width() / 2, 8));
            // To the window, which routes it to the control under the pointer.
            QWheelEvent wheel(at, s.w.form->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(s.w.form->windowHandle(), &wheel);
        }) << true;
        QTest::newRow("marker drag") << Gesture([](ShownWindow& s) {
            s.mouse.press(Qt::LeftButton, s.image1, {50, 49});
            s.mouse.move(s.image1, {120, 50});
            s.mouse.release(Qt::LeftButton, s.image1, {120, 50});
        }) << true;
        QTest::newRow("point count typed, then the sin button") << Gesture([](ShownWindow& s) {
            auto* box = s.w.child<PointCountBox>("SpinEdit1");
            box->setFocus();
            box->setTypedText(QStringLiteral("12"));
            s.click(s.w.child<QWidget>("Button8"));
        }) << true;
        QTest::newRow("length bar") << Gesture([](ShownWindow& s) {
            auto* bar = s.w.child<QScrollBar>("SBlong");
            const QPoint rightArrow(bar->width() - 4, bar->height() / 2);
            s.mouse.press(Qt::LeftButton, bar, rightArrow);
            s.mouse.release(Qt::LeftButton, bar, rightArrow);
        }) << false;
        QTest::newRow("format choice") << control("s2") << false;
    }

    void autoTestFollowsEveryInput()
    {
        QFETCH(std::function<void(ShownWindow&)>, gesture);
        QFETCH(bool, changes);
        ShownWindow s;
        s.autoTest();
        const std::uint64_t revision = s.w.doc.editRevision();
        gesture(s);
        QVERIFY(settle());
        QCOMPARE(s.w.doc.editRevision() != revision, changes);
        QCOMPARE(s.w.player.played.size(), std::size_t{changes ? 1U : 0U});
        if (changes) {
            QCOMPARE(s.w.doc.PreviewState(), PreviewKind::psEdit);
            // Heard once: nothing more follows until the next change.
            QVERIFY(settle());
            QCOMPARE(s.w.player.played.size(), std::size_t{1});
        }
    }

    void autoTestOffRunsNothing()
    {
        ShownWindow s;
        s.mouse.press(Qt::LeftButton, s.image2, {20, 20});
        s.mouse.release(Qt::LeftButton, s.image2, {20, 20});
        s.mouse.press(Qt::LeftButton, s.w.child<QRadioButton>("H3"), {5, 8});
        s.mouse.release(Qt::LeftButton, s.w.child<QRadioButton>("H3"), {5, 8});
        QVERIFY(settle());
        QVERIFY(s.w.player.played.empty());
    }
};

PURMOK_GUI_TEST_MAIN(TransportTest)
#include "TransportTest.moc"
