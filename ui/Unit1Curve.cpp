// TForm1: drawing the edit curve with the mouse, and the controls that reshape it: the point
// count, the shifts, the flips and the sine fill.
#include "ui/Unit1.h"

#include "curve/CurveDrawing.h"
#include "curve/CurveShape.h"
#include "ui/EditGroupBox.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/PointCountBox.h"
#include "ui/UpDown.h"

#include <QMouseEvent>
#include <QPushButton>

namespace purmok {

void TForm1::connectCurveHandlers()
{
    connect(Image2, &ImageView::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        Image2MouseDown(e->button(), p.x(), p.y());
    });
    connect(Image2, &ImageView::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        Image2MouseMove(p.x(), p.y());
    });
    connect(Image2, &ImageView::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        Image2MouseUp(p.x(), p.y());
    });
    connect(GroupBox1, &EditGroupBox::surfacePressed, this, &TForm1::GroupBox1MouseDown);
    connect(GroupBox1, &EditGroupBox::surfaceReleased, this, &TForm1::GroupBox1MouseUp);

    connect(SpinEdit1, &PointCountBox::exited, this, &TForm1::SpinEdit1Exit);
    // Each arrow step of the shift controls: the position goes to 50 first, so the step always
    // lands on 51 or 49 and shifts once, however many steps went the same way.
    connect(UpDown1, &UpDown::stepped, this, [this](int direction) {
        UpDown1Changing();
        UpDown1->setPosition(UpDown1->position() + direction);
        UpDown1Click();
    });
    connect(UpDown2, &UpDown::stepped, this, [this](int direction) {
        UpDown2Changing();
        UpDown2->setPosition(UpDown2->position() + direction);
        UpDown2Click();
    });
    connect(UpDown3, &UpDown::stepped, this, &TForm1::UpDown3Changing);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
}

void TForm1::Image2MouseDown(Qt::MouseButton button, int X, int Y)
{
    guarded(m_messages, [&] {
        // A pending point count takes effect before the press draws: moving the focus away
        // from the box runs its exit handler. An inactive window moves the focus silently, so
        // the handler is run here then.
        const bool pointCountPending = focusWidget() == SpinEdit1;
        Button4->setFocus(Qt::MouseFocusReason);
        if (pointCountPending && !isActiveWindow()) {
            SpinEdit1Exit();
        }
        m_doc.startCurveChange();
        if (button == Qt::LeftButton) {
            Drawing = true;
        } else {
            const CurvePointer p = curvePointerAt(m_doc.Curve().PointCount, X, Y);
            LineStartIndex = p.index;
            LineStartY = p.row;
            LineDrawing = true;
        }
    });
    Image2MouseMove(X, Y);
}

void TForm1::Image2MouseMove(int X, int Y)
{
    guarded(m_messages, [&] {
        const int n = m_doc.Curve().PointCount;
        const CurvePointer p = curvePointerAt(n, X, Y);
        if (Drawing) {
            // Only the point nearest the pointer changes; points a fast stroke passes over
            // between two moves keep their levels.
            m_doc.setCurvePoint(p.index, kMaxLevel - p.row);
            HensyuuHyouji();
        } else if (LineDrawing) {
            // The rubber band, over a fresh picture; no point changes until the release.
            const int xs = curvePointColumn(LineStartIndex, n);
            const int xe = curvePointColumn(p.index, n);
            HensyuuHyouji();
            Canvas& canvas = Image2->canvas();
            canvas.setPenColor(kClRed);
            if (xe != xs) {
                canvas.moveTo(xs, LineStartY);
                canvas.lineTo(xe, p.row);
            } else {
                // At the start point: the fill to the last point a release here would write.
                canvas.moveTo(xs, p.row);
                canvas.lineTo(kCurveColumns - 1, p.row);
            }
            Image2->canvasChanged();
        }
    });
}

void TForm1::Image2MouseUp(int X, int Y)
{
    Drawing = false;
    if (!LineDrawing) {
        return;
    }
    guarded(m_messages, [&] {
        const CurvePointer p = curvePointerAt(m_doc.Curve().PointCount, X, Y);
        m_doc.fillCurveLine(LineStartIndex, LineStartY, p.index, p.row);
        HensyuuHyouji();
        LineDrawing = false;
    });
}

void TForm1::GroupBox1MouseDown()
{
    Drawing = true;
}

void TForm1::GroupBox1MouseUp()
{
    Drawing = false;
}

// Runs at every loss of the focus to another control, an unchanged number included.
void TForm1::SpinEdit1Exit()
{
    guarded(m_messages, [&] {
        const PointCountEntry entry = readPointCount(SpinEdit1->typedText());
        if (entry.replacesText) {
            SpinEdit1->setTypedText(QString::number(entry.count));
        }
        m_doc.setPointCount(entry.count);
        HensyuuHyouji();
    });
}

void TForm1::UpDown1Changing()
{
    UpDown1->setPosition(50);
}

void TForm1::UpDown1Click()
{
    guarded(m_messages, [&] {
        m_doc.shiftCurveVertically(UpDown1->position() > 50 ? VerticalStepKind::Up
                                                            : VerticalStepKind::Down);
        HensyuuHyouji();
    });
}

void TForm1::UpDown2Changing()
{
    UpDown2->setPosition(50);
}

void TForm1::UpDown2Click()
{
    guarded(m_messages, [&] {
        m_doc.shiftCurveHorizontally(UpDown2->position() > 50 ? HorizontalStepKind::Right
                                                              : HorizontalStepKind::Left);
        HensyuuHyouji();
    });
}

void TForm1::SpeedButton5Click()
{
    guarded(m_messages, [&] {
        m_doc.flipCurveLeftRight();
        HensyuuHyouji();
    });
}

void TForm1::SpeedButton4Click()
{
    guarded(m_messages, [&] {
        m_doc.flipCurveUpsideDown();
        HensyuuHyouji();
    });
}

void TForm1::Button8Click()
{
    guarded(m_messages, [&] {
        m_doc.applySineButton();
        UpDown3->setPosition(m_doc.sineAmplitude());
        HensyuuHyouji();
    });
}

// The step moves the amplitude first and fills with the moved one, so the curve shown always
// matches the control.
void TForm1::UpDown3Changing(int direction)
{
    guarded(m_messages, [&] {
        m_doc.stepSineAmplitude(direction > 0 ? VerticalStepKind::Up : VerticalStepKind::Down);
        UpDown3->setPosition(m_doc.sineAmplitude());
        HensyuuHyouji();
    });
}

void TForm1::applyPendingPointCount()
{
    if (focusWidget() == SpinEdit1) {
        SpinEdit1Exit();
    }
}

void TForm1::showReplacedCurve(int pointCount)
{
    SpinEdit1->setTypedText(QString::number(pointCount));
    HensyuuHyouji();
}

} // namespace purmok
