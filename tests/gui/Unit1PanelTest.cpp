// The edit panel: the mode buttons, the period bar with its decade steps, the period fit, the
// bars' labels and the selection markers, driven through the window.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "ui/ImageView.h"
#include "ui/UpDown.h"

#include <QCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

using namespace purmok;
using namespace purmok::test;

namespace {

struct PanelWindow
{
    Window w;
    MouseThroughWindow mouse{w.form.get()};
    QScrollBar* bar = w.child<QScrollBar>("SBHensyu");
    QGroupBox* box = w.child<QGroupBox>("GroupBox1");

    PanelWindow() { w.showActive(); }

    QString label(const char* name) const { return w.child<QLabel>(name)->text(); }

    /// Walks the period bar's decade steps until the scale is `scale`.
    void reachScale(int scale)
    {
        while (w.doc.PeriodScale() < scale) {
            bar->setValue(100);
        }
        while (w.doc.PeriodScale() > scale) {
            bar->setValue(1);
        }
    }

    /// The screen point the decade step sends the pointer to outside a thumb drag: 34 pixels
    /// into the bar for the step up, 26 before its right end for the step down, and 31 below
    /// its middle, from the window's frame.
    QPoint formulaPoint(bool leftEnd) const
    {
        const QPoint frame = w.form->frameGeometry().topLeft();
        const int left = frame.x() + box->x() + bar->x();
        return {leftEnd ? left + 34 : left + bar->width() - 26,
                frame.y() + box->y() + bar->y() + bar->height() / 2 + 31};
    }
};

} // namespace

class Unit1PanelTest : public QObject
{
    Q_OBJECT

private slots:
    void periodBarDecadeSteps_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<int>("newScale");
        QTest::addColumn<int>("newPosition");
        QTest::addColumn<float>("period");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointer"); // 0 not moved, 1 to the left end, 2 to the right end
        QTest::newRow("right end at 10") << 10 << 100 << 100 << 10 << 0.01f << "0.01000秒" << 1;
        QTest::newRow("left end at 10") << 10 << 1 << 1 << 90 << 0.0009f << "0.00090秒" << 2;
        QTest::newRow("right end at 10000")
            << 10000 << 100 << 10000 << 100 << 10.0f << "10.00000秒" << 0;
        QTest::newRow("left end at 1") << 1 << 1 << 1 << 1 << 0.00001f << "0.00001秒" << 0;
        QTest::newRow("inside") << 10 << 55 << 10 << 55 << 0.0055f << "0.00550秒" << 0;
    }
    void periodBarDecadeSteps()
    {
        QFETCH(int, scale);
        QFETCH(int, moveTo);
        QFETCH(int, newScale);
        QFETCH(int, newPosition);
        QFETCH(float, period);
        QFETCH(QString, caption);
        QFETCH(int, pointer);
        PanelWindow p;
        p.reachScale(scale);
        const QPoint away(3, 3);
        QCursor::setPos(away);
        p.w.child<QPushButton>("Button4")->click();
        p.bar->setValue(moveTo);
        QCOMPARE(p.w.doc.PeriodScale(), newScale);
        QCOMPARE(p.bar->value(), newPosition);
        QCOMPARE(p.w.doc.Period(), period);
        QCOMPARE(p.label("Label14"), caption);
        QCOMPARE(p.w.doc.PreviewState(), PreviewKind::psNone);
        QCOMPARE(QCursor::pos(), pointer == 0 ? away : p.formulaPoint(pointer == 1));
    }

    // Dragging the thumb to the right end steps the decade and puts the pointer on the thumb's
    // grabbed point at position 10, so the pointer's own move reads 10 again and the drag goes
    // on from there: the period is kept.
    void thumbDragToTheRightEndKeepsThePeriod()
    {
        PanelWindow p;
        p.bar->setValue(95);
        QStyleOptionSlider option;
        option.initFrom(p.bar);
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Horizontal;
        option.minimum = 1;
        option.maximum = 100;
        option.sliderPosition = option.sliderValue = 95;
        option.pageStep = p.bar->pageStep();
        option.singleStep = 1;
        option.subControls = QStyle::SC_All;
        const QRect thumb = p.bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                           QStyle::SC_ScrollBarSlider, p.bar);
        QVERIFY(thumb.isValid());
        const QPoint grab = QPoint(thumb.x() + 2, p.bar->height() / 2);
        p.mouse.press(Qt::LeftButton, p.bar, grab);
        QVERIFY(p.bar->isSliderDown());
        p.mouse.move(p.bar, grab + QPoint(40, 0)); // well past the right end
        QCOMPARE(p.w.doc.PeriodScale(), 100);
        QCOMPARE(p.bar->value(), 10);
        // Where the thumb is now grabbed; the pointer's move there reads position 10 again.
        const QPoint sent = QCursor::pos();
        QCoreApplication::processEvents();
        QCOMPARE(p.bar->value(), 10);
        QCOMPARE(p.w.doc.PeriodScale(), 100);
        QCOMPARE(p.w.doc.Period(), 0.01f);
        p.mouse.move(p.bar, p.bar->mapFromGlobal(sent));
        QCOMPARE(p.bar->value(), 10);
        p.mouse.release(Qt::LeftButton, p.bar, p.bar->mapFromGlobal(sent));
        QCOMPARE(p.w.doc.PeriodScale(), 100);
    }

    void fitThePeriodToTheSelection_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("position");
        QTest::addColumn<float>("period");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("pointerMoved");
        QTest::newRow("two seconds") << 22050 << 10000 << 20 << 2.0f << "2.00000秒" << false;
        // Position 100 at scale 1000 steps on to scale 10000, position 10.
        QTest::newRow("one second") << 11025 << 10000 << 10 << 1.0f << "1.00000秒" << true;
        // Position 1 at scale 1000 steps down to scale 100, position 90.
        QTest::newRow("100 samples")
            << 100 << 100 << 90 << static_cast<float>(100.0L / 11025.0L) << "0.00907秒" << true;
        QTest::newRow("13611 samples")
            << 13611 << 10000 << 12 << static_cast<float>(13611.0L / 11025.0L) << "1.23460秒"
            << false;
    }
    void fitThePeriodToTheSelection()
    {
        QFETCH(int, samples);
        QFETCH(int, scale);
        QFETCH(int, position);
        QFETCH(float, period);
        QFETCH(QString, caption);
        QFETCH(bool, pointerMoved);
        PanelWindow p;
        // A silent sound of that many samples at 11025 Hz; the markers select all of it.
        WaveSlot sound = slotOfLength(pcmFormat(11025, 1), samples);
        sound.Data = std::vector<std::uint8_t>(static_cast<std::size_t>(samples), 128);
        p.w.doc.adoptSound(sound, p.w.dir.file("silence.wav"), true);
        const QPoint away(3, 3);
        QCursor::setPos(away);
        p.w.child<QPushButton>("Button4")->click();
        p.w.child<QPushButton>("Button6")->click();
        QCOMPARE(p.w.doc.PeriodScale(), scale);
        QCOMPARE(p.bar->value(), position);
        QCOMPARE(p.w.doc.Period(), period);
        QCOMPARE(p.label("Label14"), caption);
        QCOMPARE(p.w.doc.PreviewState(), PreviewKind::psNone);
        QCOMPARE(QCursor::pos() != away, pointerMoved);
    }

    void fitWithCrossedMarkersChangesNothing()
    {
        PanelWindow p;
        p.w.doc.setMarkers(MarkerPositions::atPositions(300, 101));
        p.bar->setValue(37);
        const float before = p.w.doc.Period();
        p.w.child<QPushButton>("Button6")->click();
        QCOMPARE(p.w.doc.Period(), before);
        QCOMPARE(p.w.doc.PeriodScale(), 10);
        QCOMPARE(p.bar->value(), 37);
        QCOMPARE(p.label("Label14"), u8("0.00370秒"));
    }

    // The nearer marker follows the pointer, also beyond the image while the left button is
    // held; the reset buttons put the markers back at the ends.
    void draggingTheMarkers()
    {
        PanelWindow p;
        auto* image1 = p.w.child<ImageView>("Image1");
        auto* start = p.w.child<QWidget>("Bevel1");
        auto* end = p.w.child<QWidget>("Bevel2");
        p.mouse.press(Qt::LeftButton, image1, {100, 50});
        QCOMPARE(start->x(), 0); // the press moves nothing
        p.mouse.move(image1, {50, 50});
        QCOMPARE(start->x(), 50);
        p.mouse.move(image1, {-30, 200}); // left of the window: column 0
        QCOMPARE(start->x(), 0);
        p.mouse.move(image1, {390, 50});
        QCOMPARE(end->x(), 389);
        p.mouse.move(image1, {900, 50});
        QCOMPARE(end->x(), 415);
        p.mouse.move(image1, {208, 50}); // a tie moves the end marker
        QCOMPARE(end->x(), 207);
        p.mouse.release(Qt::LeftButton, image1, {208, 50});
        p.mouse.move(image1, {300, 50}); // no drag after the release
        QCOMPARE(end->x(), 207);
        QCOMPARE(p.w.doc.SelEnd(), 208 * 11024 / 416 + 1);

        // A right press starts no drag.
        p.mouse.press(Qt::RightButton, image1, {300, 50});
        p.mouse.move(image1, {320, 50});
        p.mouse.release(Qt::RightButton, image1, {320, 50});
        QCOMPARE(end->x(), 207);

        p.w.child<QToolButton>("SpeedButton2")->click();
        QCOMPARE(end->x(), 415);
        QCOMPARE(p.w.doc.SelEnd(), 11025);
    }

    void modeButtonsShowTheirControls()
    {
        PanelWindow p;
        struct Case
        {
            const char* button;
            EditKind mode;
            bool volume, mixFile;
            const char *top, *middle, *bottom;
        };
        const Case cases[] = {
            {"H2", EditKind::emVolume, false, false, "200%", "100%", "  0%"},
            {"H3", EditKind::emPitch, false, false, "200%", "100%", " 50%"},
            {"H4", EditKind::emNoise, false, false, "100%", " 50%", "  0%"},
            {"H5", EditKind::emDelete, false, false, "", "削除", ""},
            {"H6", EditKind::emMixing, false, true, "100%", " 50%", "  0%"},
            {"H1", EditKind::emWaveform, true, false, "", "", ""},
        };
        for (const Case& c : cases) {
            p.w.child<QPushButton>("Button4")->click();
            p.w.child<QRadioButton>(c.button)->click();
            QCOMPARE(p.w.doc.EditMode(), c.mode);
            QCOMPARE(p.w.child<QWidget>("SB1")->isVisible(), c.volume);
            QCOMPARE(p.w.child<QWidget>("Label10")->isVisible(), c.volume);
            QCOMPARE(p.w.child<QWidget>("Panel3")->isVisible(), c.mixFile);
            QCOMPARE(p.label("Label1"), u8(c.top));
            QCOMPARE(p.label("Label2"), u8(c.middle));
            QCOMPARE(p.label("Label3"), u8(c.bottom));
            QCOMPARE(p.w.doc.PreviewState(), PreviewKind::psNone);
        }
    }

    // Every control that changes an input of the edit discards a built candidate.
    void eachHandlerDiscardsTheCandidate()
    {
        PanelWindow p;
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"SB1", [&] { p.w.child<QScrollBar>("SB1")->setValue(40); }},
            {"SBlong", [&] { p.w.child<QScrollBar>("SBlong")->setValue(25); }},
            {"SBHensyu", [&] { p.bar->setValue(20); }},
            {"Button6", [&] { p.w.child<QPushButton>("Button6")->click(); }},
            {"SpeedButton3", [&] { p.w.child<QToolButton>("SpeedButton3")->click(); }},
            {"BitBtn1", [&] { p.w.child<QPushButton>("BitBtn1")->click(); }},
            {"BitBtn2", [&] { p.w.child<QPushButton>("BitBtn2")->click(); }},
            {"Button8", [&] { p.w.child<QPushButton>("Button8")->click(); }},
            {"UpDown1",
             [&] {
                 auto* u = p.w.child<UpDown>("UpDown1");
                 p.mouse.press(Qt::LeftButton, u, {8, 5});
                 p.mouse.release(Qt::LeftButton, u, {8, 5});
             }},
            {"Image2",
             [&] {
                 auto* image = p.w.child<ImageView>("Image2");
                 p.mouse.press(Qt::RightButton, image, {20, 20});
                 p.mouse.release(Qt::RightButton, image, {20, 20});
             }},
            {"Image1",
             [&] {
                 auto* image = p.w.child<ImageView>("Image1");
                 p.mouse.press(Qt::LeftButton, image, {200, 20});
                 p.mouse.move(image, {190, 20});
                 p.mouse.release(Qt::LeftButton, image, {190, 20});
             }},
        };
        for (const auto& [name, act] : actions) {
            p.w.child<QPushButton>("Button4")->click();
            QCOMPARE(p.w.doc.PreviewState(), PreviewKind::psEdit);
            act();
            QVERIFY2(p.w.doc.PreviewState() == PreviewKind::psNone, name);
        }
        QCOMPARE(p.label("Label10"), u8("40%"));
        QCOMPARE(p.label("Label9"), u8("2.5秒"));
    }
};

PURMOK_GUI_TEST_MAIN(Unit1PanelTest)
#include "Unit1PanelTest.moc"
