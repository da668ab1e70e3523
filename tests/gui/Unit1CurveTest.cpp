// Drawing the curve with the mouse and the shape controls, driven through the window.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "curve/CurveShape.h"
#include "display/Canvas.h"
#include "ui/ImageView.h"
#include "ui/PointCountBox.h"
#include "ui/UpDown.h"

#include <QPushButton>

#include <vector>

using namespace purmok;
using namespace purmok::test;

namespace {

/// A shown, active window with the mouse going through it.
struct DrawingWindow
{
    Window w;
    MouseThroughWindow mouse{w.form.get()};
    ImageView* image2 = w.child<ImageView>("Image2");

    DrawingWindow() { w.showActive(); }

    int point(int index) const { return w.doc.Curve().Points[static_cast<std::size_t>(index)]; }
    /// Points that are not at the default level 50.
    std::vector<int> changedPoints() const
    {
        std::vector<int> changed;
        for (int i = 0; i < w.doc.Curve().PointCount; ++i) {
            if (point(i) != 50) {
                changed.push_back(i);
            }
        }
        return changed;
    }
};

} // namespace

class Unit1CurveTest : public QObject
{
    Q_OBJECT

private slots:
    // With 40 points, column 250 is point 39 and column 262 (beyond the right edge) is column 6,
    // point 1; rows above the window give level 99.
    void freehandStrokeBeyondTheRightEdgeGoesOnAtTheLeftEnd()
    {
        DrawingWindow d;
        d.mouse.press(Qt::LeftButton, d.image2, {250, 50});
        QCOMPARE(d.point(39), 49); // the press sets the point under the pointer at once
        d.mouse.move(d.image2, {262, 30});
        QCOMPARE(d.point(1), 69);
        d.mouse.move(d.image2, {-250, -40}); // far left and above: column 6 again, level 99
        QCOMPARE(d.point(1), 99);
        d.mouse.release(Qt::LeftButton, d.image2, {-250, -40});
        QCOMPARE(d.changedPoints(), (std::vector<int>{1, 39}));
        // The release ended the stroke: a hover move writes nothing.
        d.mouse.move(d.image2, {100, 5});
        QCOMPARE(d.changedPoints(), (std::vector<int>{1, 39}));
    }

    // Point 2 lies at column 13, point 5 at column 32 (N = 40).
    void rightButtonLineReleasedOutsideStaysInProgress()
    {
        DrawingWindow d;
        auto* image1 = d.w.child<ImageView>("Image1");
        d.mouse.press(Qt::RightButton, d.image2, {13, 10});
        QCOMPARE(d.image2->canvas().pixel(12, 10), kClRed); // the band shows at the press
        d.mouse.move(d.image2, {600, 400});
        d.mouse.release(Qt::RightButton, d.image2, {600, 400}); // outside the window: nobody
        QVERIFY(d.changedPoints().empty());

        // With no button held the band still follows the pointer over the edit window.
        d.mouse.move(d.image2, {32, 50});
        QCOMPARE(d.image2->canvas().pixel(12, 10), kClRed);
        QCOMPARE(d.image2->canvas().pixel(30, 48), kClRed); // on the way to (31, 50)
        QVERIFY(d.changedPoints().empty());

        // A right press elsewhere does not capture: its release over the edit window ends the
        // line there.
        d.mouse.press(Qt::RightButton, image1, {200, 50});
        d.mouse.move(d.image2, {32, 50});
        d.mouse.release(Qt::RightButton, d.image2, {32, 50});
        QCOMPARE(d.changedPoints(), (std::vector<int>{2, 3, 4, 5}));
        QCOMPARE((std::vector<int>{d.point(2), d.point(3), d.point(4), d.point(5)}),
                 (std::vector<int>{89, 76, 63, 49}));
    }

    void rightClickFillsToTheLastPoint()
    {
        DrawingWindow d;
        d.mouse.press(Qt::RightButton, d.image2, {238, 20}); // point 37
        d.mouse.release(Qt::RightButton, d.image2, {238, 20});
        QCOMPARE(d.changedPoints(), (std::vector<int>{37, 38, 39}));
        QCOMPARE(d.point(39), 79);
    }

    // A right press on the group box's own surface leaves drawing on without capturing: moves
    // over the edit window then draw with no button held, until a release there.
    void rightPressOnTheGroupBoxSurfaceDrawsOverTheEditWindow()
    {
        DrawingWindow d;
        auto* box = d.w.child<QGroupBox>("GroupBox1");
        d.mouse.press(Qt::RightButton, box, {4, 100}); // left of SB1
        d.mouse.move(d.image2, {100, 30});
        QCOMPARE(d.changedPoints(), (std::vector<int>{16}));
        d.mouse.release(Qt::RightButton, d.image2, {100, 30});
        d.mouse.move(d.image2, {150, 30});
        QCOMPARE(d.changedPoints(), (std::vector<int>{16}));

        // A right press on a child of the box is not on its surface.
        d.mouse.press(Qt::RightButton, d.w.child<QPushButton>("Button5"), {5, 5});
        d.mouse.release(Qt::RightButton, d.w.child<QPushButton>("Button5"), {5, 5});
        d.mouse.move(d.image2, {200, 30});
        QCOMPARE(d.changedPoints(), (std::vector<int>{16}));
    }

    // The press moves the focus to "テスト", so a typed point count takes effect before drawing.
    void pressOnTheEditWindowAppliesAPendingPointCount()
    {
        DrawingWindow d;
        auto* box = d.w.child<PointCountBox>("SpinEdit1");
        box->setFocus();
        box->setTypedText(QStringLiteral("10"));
        d.mouse.press(Qt::LeftButton, d.image2, {26, 50}); // 10 × 26 ÷ 255 ≈ 1.02: point 1
        d.mouse.release(Qt::LeftButton, d.image2, {26, 50});
        QCOMPARE(int{d.w.doc.Curve().PointCount}, 10);
        QCOMPARE(d.changedPoints(), (std::vector<int>{1}));
        QCOMPARE(d.w.form->focusWidget(), d.w.child<QPushButton>("Button4"));
    }

    void pointCountBoxReplacesOnlyWholeNumbersOutOfRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << "1" << 2 << "2";
        QTest::newRow("300") << "300" << 255 << "255";
        QTest::newRow("abc") << "abc" << 2 << "abc";
        QTest::newRow("1.5") << "1.5" << 2 << "1.5";
        QTest::newRow("empty") << "" << 2 << "";
        QTest::newRow("20") << "20" << 20 << "20";
    }
    void pointCountBoxReplacesOnlyWholeNumbersOutOfRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(QString, shown);
        DrawingWindow d;
        auto* box = d.w.child<PointCountBox>("SpinEdit1");
        box->setFocus();
        box->setTypedText(typed);
        d.w.child<QPushButton>("Button5")->setFocus(Qt::TabFocusReason);
        QCOMPARE(int{d.w.doc.Curve().PointCount}, count);
        QCOMPARE(box->text(), shown);
    }

    // Every arrow step shifts once, whatever the steps before it; the controls take no focus.
    void upDownStepsShiftOncePerPress()
    {
        DrawingWindow d;
        auto* vertical = d.w.child<UpDown>("UpDown1");
        auto* horizontal = d.w.child<UpDown>("UpDown2");
        d.w.doc.setCurvePoint(0, 97);
        const auto click = [&](UpDown* control, QPoint p) {
            d.mouse.press(Qt::LeftButton, control, p);
            d.mouse.release(Qt::LeftButton, control, p);
        };
        click(vertical, {8, 5}); // up
        QCOMPARE(d.point(0), 99);
        QCOMPARE(d.point(1), 55);
        click(vertical, {8, 40}); // down
        click(vertical, {8, 40});
        QCOMPARE(d.point(0), 89);
        QCOMPARE(d.point(1), 45);
        click(horizontal, {45, 8}); // right: the last point becomes point 0
        QCOMPARE(d.point(1), 89);
        click(horizontal, {45, 8});
        click(horizontal, {10, 8}); // left
        QCOMPARE(d.point(1), 89);
        QVERIFY(d.w.form->focusWidget() != vertical && d.w.form->focusWidget() != horizontal);
    }

    // The first sine fill uses the amplitude 99; an amplitude step fills with the moved one.
    void sineButtonAndAmplitudeSteps()
    {
        DrawingWindow d;
        d.w.child<QPushButton>("Button8")->click();
        QCOMPARE((std::vector<int>{d.point(0), d.point(5), d.point(10), d.point(20), d.point(30)}),
                 (std::vector<int>{50, 85, 99, 49, 0}));
        auto* amplitude = d.w.child<UpDown>("UpDown3");
        QCOMPARE(amplitude->position(), 99);
        d.mouse.press(Qt::LeftButton, amplitude, {8, 14}); // down: 94
        d.mouse.release(Qt::LeftButton, amplitude, {8, 14});
        QCOMPARE(amplitude->position(), 94);
        QCOMPARE(d.point(10), 97); // 47 + 50
    }

    void flipsMirrorTheCurve()
    {
        DrawingWindow d;
        d.w.doc.setCurvePoint(0, 10);
        d.w.child<QPushButton>("BitBtn1")->click(); // left-right
        QCOMPARE(d.point(39), 10);
        d.w.child<QPushButton>("BitBtn2")->click(); // upside down
        QCOMPARE(d.point(39), 89);
        QCOMPARE(d.point(0), 49);
    }
};

PURMOK_GUI_TEST_MAIN(Unit1CurveTest)
#include "Unit1CurveTest.moc"
