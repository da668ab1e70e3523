// The status bar through the window: hidden until 表示 → ステータスバー turns it on, the choice
// kept for the next run, and its numbers following the markers, the sound and the pointer.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "tests/support/WavBuilder.h"
#include "ui/ImageView.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace purmok;
using namespace purmok::test;

namespace {

/// A shown, active window with the mouse going through it.
struct ShownWindow
{
    Window w;
    MouseThroughWindow mouse{w.form.get()};

    explicit ShownWindow(
        std::shared_ptr<const SettingsFolder> settings = std::make_shared<const SettingsFolder>())
        : w(std::move(settings))
    {
        w.showActive();
    }

    QString selection() const { return w.child<QLabel>("StatusSelection")->text(); }
    QString pointer() const { return w.child<QLabel>("StatusPointer")->text(); }

    /// Turns the status bar on or off from the menu, by mouse.
    void toggleStatusBar()
    {
        MouseThroughWindow::chooseFromMenu(w.form->menuBar(), w.child<QMenu>("Show1"),
                                           w.action("StatusBar1"));
    }

    /// A drag on the overview to column `x`: the nearer marker goes there.
    void dragTo(int x)
    {
        auto* image1 = w.child<ImageView>("Image1");
        mouse.press(Qt::LeftButton, image1, {x, 40});
        mouse.move(image1, {x, 50});
        mouse.release(Qt::LeftButton, image1, {x, 50});
    }
};

/// The window's height for the layout's client area under the menu bar, and the status bar's
/// when it is shown.
int expectedHeight(const Window& w, bool withStatusBar)
{
    return w.form->menuBar()->height() + 296 +
           (withStatusBar ? w.form->statusBar()->sizeHint().height() : 0);
}

} // namespace

class StatusBarTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open"); }

    // The window keeps the layout's size until the user turns the bar on; the choice outlives
    // the run.
    void hiddenUntilTurnedOnAndKeptForTheNextRun()
    {
        auto settings = std::make_shared<const SettingsFolder>();
        {
            ShownWindow s(settings);
            QVERIFY(!s.w.action("StatusBar1")->isChecked());
            QVERIFY(!s.w.form->statusBar()->isVisible());
            QCOMPARE(s.w.form->size(), QSize(464, expectedHeight(s.w, false)));

            s.toggleStatusBar();
            QTRY_VERIFY(s.w.form->statusBar()->isVisible());
            QVERIFY(s.w.action("StatusBar1")->isChecked());
            QTRY_COMPARE(s.w.form->height(), expectedHeight(s.w, true));
            QCOMPARE(s.w.form->width(), 464);
            QCOMPARE(s.w.child<QWidget>("client")->size(), QSize(464, 296));
            QCOMPARE(s.w.form->minimumSize(), s.w.form->maximumSize());
        }
        {
            ShownWindow s(settings);
            QVERIFY(s.w.action("StatusBar1")->isChecked());
            QVERIFY(s.w.form->statusBar()->isVisible());
            QTRY_COMPARE(s.w.form->height(), expectedHeight(s.w, true));
            s.toggleStatusBar();
            QTRY_VERIFY(!s.w.form->statusBar()->isVisible());
            QTRY_COMPARE(s.w.form->height(), expectedHeight(s.w, false));
        }
        ShownWindow s(settings);
        QVERIFY(!s.w.action("StatusBar1")->isChecked());
        QVERIFY(!s.w.form->statusBar()->isVisible());
    }

    void selectionFollowsTheMarkers_data()
    {
        QTest::addColumn<QList<int>>("drags");
        QTest::addColumn<QString>("shown");
        // The default sound: 11025 samples at 11025 Hz. A marker at column P selects sample
        // Trunc(P × 11024 ÷ 416) + 1; the seconds are the edges of the selected samples.
        QTest::newRow("whole sound")
            << QList<int>{} << u8("選択 0.000〜1.000秒 (1〜11025)  長さ 1.000秒 (11025)");
        QTest::newRow("start at 100")
            << QList<int>{100} << u8("選択 0.240〜1.000秒 (2651〜11025)  長さ 0.760秒 (8375)");
        QTest::newRow("end at 300")
            << QList<int>{300} << u8("選択 0.000〜0.721秒 (1〜7951)  長さ 0.721秒 (7951)");
        QTest::newRow("both") << QList<int>{100, 300}
                              << u8("選択 0.240〜0.721秒 (2651〜7951)  長さ 0.481秒 (5301)");
    }

    void selectionFollowsTheMarkers()
    {
        QFETCH(QList<int>, drags);
        QFETCH(QString, shown);
        ShownWindow s;
        for (const int x : drags) {
            s.dragTo(x);
        }
        QCOMPARE(s.selection(), shown);
        QCOMPARE(s.w.doc.SelStart(), shown.section(u8("("), 1).section(u8("〜"), 0, 0).toInt());
    }

    // A change of the sound under the markers selects other samples: the numbers follow the
    // format change, the undo and the marker's reset button.
    void selectionFollowsTheSound()
    {
        ShownWindow s;
        s.dragTo(100);
        s.w.child<QRadioButton>("s2")->click();
        s.w.child<QPushButton>("Button2")->click();
        QCOMPARE(s.w.doc.CurrentWave().SampleCount, 22050);
        QCOMPARE(s.selection(), u8("選択 0.240〜1.000秒 (5301〜22050)  長さ 0.760秒 (16750)"));
        s.w.action("Undo1")->trigger();
        QCOMPARE(s.selection(), u8("選択 0.240〜1.000秒 (2651〜11025)  長さ 0.760秒 (8375)"));
        s.mouse.press(Qt::LeftButton, s.w.child<QWidget>("SpeedButton3"), {8, 50});
        s.mouse.release(Qt::LeftButton, s.w.child<QWidget>("SpeedButton3"), {8, 50});
        QCOMPARE(s.selection(), u8("選択 0.000〜1.000秒 (1〜11025)  長さ 1.000秒 (11025)"));
    }

    // The pointer's place: the sample a marker would select on the overview, the point and level
    // a press would set in the edit window, nothing elsewhere.
    void pointerIsNamedWhereItIs()
    {
        ShownWindow s;
        auto* image1 = s.w.child<ImageView>("Image1");
        auto* image2 = s.w.child<ImageView>("Image2");
        QCOMPARE(s.pointer(), QString());
        s.mouse.move(image1, {208, 50});
        QCOMPARE(s.pointer(), u8("位置 0.500秒 (5513)"));
        s.mouse.move(image1, {50, 10});
        QCOMPARE(s.pointer(), u8("位置 0.120秒 (1326)"));
        // Over the end marker, which stands on the overview's last columns.
        s.mouse.move(image1, {416, 50});
        QCOMPARE(s.pointer(), u8("位置 1.000秒 (11025)"));
        // 40 points: column 128 is point 20 (the 21st), row 49 level 50.
        s.mouse.move(image2, {128, 49});
        QCOMPARE(s.pointer(), u8("点 21/40  高さ 50"));
        s.mouse.move(s.w.child<QWidget>("Button4"), {5, 5});
        QCOMPARE(s.pointer(), QString());
        // Over the overview while the sound changes under it: the new sound's sample.
        s.mouse.move(image1, {208, 50});
        s.w.child<QRadioButton>("s2")->click();
        s.w.child<QPushButton>("Button2")->click();
        QCOMPARE(s.pointer(), u8("位置 0.500秒 (11025)"));
    }

    // The widest numbers, those of a ten-second sound at 44.1 kHz, fit their fields beside each
    // other in the window's width.
    void theWidestNumbersFit()
    {
        ShownWindow s;
        s.toggleStatusBar();
        QTRY_VERIFY(s.w.form->statusBar()->isVisible());
        const std::string path = s.w.dir.file("ten-seconds.wav");
        WavBuilder::pcm16(44100, std::vector<std::int16_t>(441000, 0)).writeTo(path);
        s.w.files.openAnswers = {QString::fromStdString(path)};
        s.w.action("Open1")->trigger();
        // The start marker's bevel takes presses at its own columns: the drag starts beside it.
        auto* image1 = s.w.child<QWidget>("Image1");
        s.mouse.press(Qt::LeftButton, image1, {50, 40});
        s.mouse.move(image1, {1, 50});
        s.mouse.release(Qt::LeftButton, image1, {1, 50});
        s.mouse.move(image1, {416, 50});
        QCOMPARE(s.selection(), u8("選択 0.024〜10.000秒 (1061〜441000)  長さ 9.976秒 (439940)"));
        QCOMPARE(s.pointer(), u8("位置 10.000秒 (441000)"));
        for (const char* name : {"StatusSelection", "StatusPointer"}) {
            const auto* field = s.w.child<QLabel>(name);
            QTRY_VERIFY(field->isVisible());
            const int need = field->fontMetrics().horizontalAdvance(field->text());
            QVERIFY2(need <= field->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                    .arg(name)
                                    .arg(need)
                                    .arg(field->contentsRect().width())));
        }
        QCOMPARE(s.w.form->width(), 464);
    }
};

PURMOK_GUI_TEST_MAIN(StatusBarTest)
#include "StatusBarTest.moc"
