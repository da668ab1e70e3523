// TForm1: the edit mode buttons, the volume, period and length bars, the period fit, and the
// selection markers with their reset buttons.
#include "ui/Unit1.h"

#include "display/PanelTexts.h"
#include "ui/Bevel.h"
#include "ui/ClickPanel.h"
#include "ui/EditGroupBox.h"
#include "ui/GripScrollBar.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/StatusBar.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace purmok {

namespace {

/// Where a decade step outside a thumb drag sends the pointer, in pixels from the period bar:
/// below its middle, into its left end (the step up) and before its right end (the step down).
constexpr int kPointerBelowBarMiddle = 31;
constexpr int kPointerIntoLeftEnd = 34;
constexpr int kPointerBeforeRightEnd = 26;

} // namespace

void TForm1::modeClick(EditKind mode)
{
    guarded(m_messages, [&] {
        m_doc.setEditMode(mode);
        showMode();
    });
}

void TForm1::showMode()
{
    const ModeTexts look = modeTexts(m_doc.EditMode(), m_messages.language());
    SB1->setVisible(look.volumeShown);
    Label10->setVisible(look.volumeShown);
    Panel3->setVisible(look.mixFileShown);
    setCaption(Label1, look.top);
    setCaption(Label2, look.middle);
    setCaption(Label3, look.bottom);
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
        m_doc.setVolume(SB1->value());
        setCaption(Label10, volumeCaption(SB1->value()));
    });
}

void TForm1::connectPanelHandlers()
{
    connect(SBHensyu, &QScrollBar::valueChanged, this, &TForm1::SBHensyuChange);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Image1, &ImageView::mousePressed, this,
            [this](QMouseEvent* e) { Image1MouseDown(e->button()); });
    connect(Image1, &ImageView::mouseMoved, this,
            [this](QMouseEvent* e) { Image1MouseMove(e->position().toPoint().x()); });
    connect(Image1, &ImageView::mouseReleased, this, [this](QMouseEvent*) { Image1MouseUp(); });
}

void TForm1::SBHensyuChange()
{
    guarded(m_messages, [&] {
        if (const auto pointer = m_doc.movePeriodBar(SBHensyu->value())) {
            movePointerForDecadeStep(*pointer);
        }
        showPeriodControl();
        HensyuuHyouji();
    });
}

void TForm1::showPeriodControl()
{
    // The bar takes the document's position without reporting it back: the document has
    // settled already, and a fit's period is not the bar's.
    const QSignalBlocker quiet(SBHensyu);
    SBHensyu->setValue(m_doc.periodControl().position);
    setCaption(Label14, periodCaption(m_doc.Period(), m_messages.language()));
}

void TForm1::movePointerForDecadeStep(BarEndKind end)
{
    const int position = m_doc.periodControl().position;
    if (SBHensyu->isSliderDown()) {
        // During a thumb drag the pointer goes where the grabbed point of the thumb lies at the
        // new position, so the drag goes on from exactly there.
        QCursor::setPos(SBHensyu->grabbedPointAt(position));
        return;
    }
    // Elsewhere near the end of the bar the thumb lands at, measured from the window's frame.
    const QPoint frame = frameGeometry().topLeft();
    const int left = frame.x() + GroupBox1->x() + SBHensyu->x();
    const int y = frame.y() + GroupBox1->y() + SBHensyu->y() + SBHensyu->height() / 2 +
                  kPointerBelowBarMiddle;
    QCursor::setPos(end == BarEndKind::LeftEnd ? left + kPointerIntoLeftEnd
                                               : left + SBHensyu->width() - kPointerBeforeRightEnd,
                    y);
}

void TForm1::Button6Click()
{
    guarded(m_messages, [&] {
        if (const auto pointer = m_doc.fitPeriodToSelection()) {
            movePointerForDecadeStep(*pointer);
        }
        showPeriodControl();
        HensyuuHyouji();
    });
}

void TForm1::SBlongChange()
{
    guarded(m_messages, [&] {
        m_doc.setLengthPosition(SBlong->value());
        setCaption(Label9, lengthCaption(SBlong->value(), m_messages.language()));
    });
}

// A marker reset moves the marker like a drag does: the candidate is stale and the edit window
// shows the new selection.
void TForm1::SpeedButton3Click()
{
    guarded(m_messages, [&] {
        m_doc.resetStartMarker();
        placeMarkers();
        HensyuuHyouji();
    });
}

void TForm1::SpeedButton2Click()
{
    guarded(m_messages, [&] {
        m_doc.resetEndMarker();
        placeMarkers();
        HensyuuHyouji();
    });
}

void TForm1::placeMarkers()
{
    const MarkerPositions& markers = m_doc.markers();
    Bevel1->move(markers.Bevel1Left, Bevel1->y());
    Bevel2->move(markers.Bevel2Left, Bevel2->y());
    m_statusBar->showSelection();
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
        m_doc.moveMarkerNearer(X);
        placeMarkers();
        HensyuuHyouji();
    });
}

void TForm1::Image1MouseUp()
{
    Drawing = false;
}

void TForm1::showEnteredPeriod()
{
    showPeriodControl();
    HensyuuHyouji();
}

} // namespace purmok
