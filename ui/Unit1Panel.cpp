// TForm1: the edit mode buttons, the volume, period and length bars, the period fit, and the
// selection markers with their reset buttons.
#include "ui/Unit1.h"

#include "display/PanelTexts.h"
#include "document/PeriodControl.h"
#include "ui/Bevel.h"
#include "ui/ClickPanel.h"
#include "ui/EditGroupBox.h"
#include "ui/GripScrollBar.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace purmok {

void TForm1::modeClick(EditKind mode)
{
    guarded(m_messages, [&] {
        const ModeTexts look = modeTexts(mode);
        m_doc.EditMode = mode;
        SB1->setVisible(look.volumeShown);
        Label10->setVisible(look.volumeShown);
        Panel3->setVisible(look.mixFileShown);
        setCaption(Label1, look.top);
        setCaption(Label2, look.middle);
        setCaption(Label3, look.bottom);
        m_doc.Dmem();
    });
}

void TForm1::H1Click()
{
    modeClick(EditKind::emWaveform);
}

void TForm1::H2Click()
{
    modeClick(EditKind::emVolume);
}

void TForm1::H3Click()
{
    modeClick(EditKind::emPitch);
}

void TForm1::H4Click()
{
    modeClick(EditKind::emNoise);
}

void TForm1::H5Click()
{
    modeClick(EditKind::emDelete);
}

void TForm1::H6Click()
{
    modeClick(EditKind::emMixing);
}

void TForm1::SB1Change()
{
    guarded(m_messages, [&] {
        setCaption(Label10, volumeCaption(SB1->value()));
        m_doc.Dmem();
    });
}

void TForm1::connectPanelHandlers()
{
    connect(SBHensyu, &QScrollBar::valueChanged, this, [this] { SBHensyuChange(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Image1, &ImageView::mousePressed, this,
            [this](QMouseEvent* e) { Image1MouseDown(e->button()); });
    connect(Image1, &ImageView::mouseMoved, this,
            [this](QMouseEvent* e) { Image1MouseMove(e->position().toPoint().x()); });
    connect(Image1, &ImageView::mouseReleased, this, [this](QMouseEvent*) { Image1MouseUp(); });
}

// At either end of the bar the scale moves a decade and the thumb jumps back inside, which runs
// this handler once more, nested, before the period is read: reaching the right end keeps the
// period, reaching the left end makes it nine times longer.
void TForm1::SBHensyuChange()
{
    guarded(m_messages, [&] {
        m_doc.Dmem();
        if (const auto step = periodDecadeStep(SBHensyu->value(), m_doc.PeriodScale)) {
            m_doc.PeriodScale = step->scale;
            movePointerForDecadeStep(step->position, step->pointerToLeftEnd);
            SBHensyu->setValue(step->position);
        }
        m_doc.Period = periodAt(SBHensyu->value(), m_doc.PeriodScale);
        setCaption(Label14, periodCaption(m_doc.Period));
        HensyuuHyouji();
    });
}

void TForm1::movePointerForDecadeStep(int position, bool toLeftEnd)
{
    if (SBHensyu->isSliderDown()) {
        // During a thumb drag the pointer goes where the grabbed point of the thumb lies at the
        // new position, so the drag goes on from exactly there.
        QCursor::setPos(SBHensyu->grabbedPointAt(position));
        return;
    }
    // Elsewhere near the end of the bar the thumb lands at, measured from the window's frame.
    const QPoint frame = frameGeometry().topLeft();
    const int left = frame.x() + GroupBox1->x() + SBHensyu->x();
    const int y = frame.y() + GroupBox1->y() + SBHensyu->y() + SBHensyu->height() / 2 + 31;
    QCursor::setPos(toLeftEnd ? left + 34 : left + SBHensyu->width() - 26, y);
}

void TForm1::Button6Click()
{
    guarded(m_messages, [&] {
        SESampKeisan();
        // A selection without samples (crossed markers) has no period to fit: nothing changes.
        if (const auto fit =
                fitPeriod(m_doc.SelStart, m_doc.SelEnd, m_doc.CurrentWave.Format.nSamplesPerSec)) {
            m_doc.PeriodScale = fit->scale;
            SBHensyu->setValue(fit->position); // runs SBHensyuChange when the position changes
            m_doc.Period = fit->period;
            setCaption(Label14, periodCaption(m_doc.Period));
        }
        m_doc.Dmem();
        HensyuuHyouji();
    });
}

void TForm1::SBlongChange()
{
    guarded(m_messages, [&] {
        setCaption(Label9, lengthCaption(SBlong->value()));
        m_doc.Dmem();
    });
}

// A marker reset moves the marker like a drag does: the candidate is stale and the edit window
// shows the new selection.
void TForm1::SpeedButton3Click()
{
    guarded(m_messages, [&] {
        MarkerPositions markers = markerPositions();
        markers.resetStart();
        Bevel1->move(markers.Bevel1Left, Bevel1->y());
        m_doc.Dmem();
        HensyuuHyouji();
    });
}

void TForm1::SpeedButton2Click()
{
    guarded(m_messages, [&] {
        MarkerPositions markers = markerPositions();
        markers.resetEnd();
        Bevel2->move(markers.Bevel2Left, Bevel2->y());
        m_doc.Dmem();
        HensyuuHyouji();
    });
}

void TForm1::Image1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        Drawing = true; // the press itself moves no marker
    }
}

// While the left button pressed on the overview is down its moves keep coming from anywhere on
// the screen; the nearer marker follows the pointer's column, limited to the image.
void TForm1::Image1MouseMove(int X)
{
    if (!Drawing) {
        return;
    }
    guarded(m_messages, [&] {
        MarkerPositions markers = markerPositions();
        markers.moveNearer(X);
        Bevel1->move(markers.Bevel1Left, Bevel1->y());
        Bevel2->move(markers.Bevel2Left, Bevel2->y());
        m_doc.Dmem();
        HensyuuHyouji();
    });
}

void TForm1::Image1MouseUp()
{
    Drawing = false;
}

} // namespace purmok
