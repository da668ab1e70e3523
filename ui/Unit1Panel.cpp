// TForm1: the edit mode buttons, the volume and length bars and the marker reset buttons.
#include "ui/Unit1.h"

#include "display/PanelTexts.h"
#include "ui/Bevel.h"
#include "ui/ClickPanel.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"

#include <QLabel>
#include <QScrollBar>

#include <array>

namespace purmok {

namespace {

/// What a mode button shows: the volume bar with its label, the mixing-file panel, and the
/// texts at the top, middle and bottom of the edit window (spaces as they stand).
struct ModeLook
{
    EditKind mode;
    bool volumeShown;
    bool mixPanelShown;
    const char* top;
    const char* middle;
    const char* bottom;
};

constexpr std::array<ModeLook, 6> kModeLooks{{
    {EditKind::emWaveform, true, false, "", "", ""},
    {EditKind::emVolume, false, false, "200%", "100%", "  0%"},
    {EditKind::emPitch, false, false, "200%", "100%", " 50%"},
    {EditKind::emNoise, false, false, "100%", " 50%", "  0%"},
    {EditKind::emDelete, false, false, "", "削除", ""},
    {EditKind::emMixing, false, true, "100%", " 50%", "  0%"},
}};

} // namespace

void TForm1::modeClick(int index)
{
    guarded(m_messages, [&] {
        const ModeLook& look = kModeLooks[static_cast<std::size_t>(index)];
        m_doc.EditMode = look.mode;
        SB1->setVisible(look.volumeShown);
        Label10->setVisible(look.volumeShown);
        Panel3->setVisible(look.mixPanelShown);
        setCaption(Label1, look.top);
        setCaption(Label2, look.middle);
        setCaption(Label3, look.bottom);
        m_doc.Dmem();
    });
}

void TForm1::H1Click()
{
    modeClick(0);
}

void TForm1::H2Click()
{
    modeClick(1);
}

void TForm1::H3Click()
{
    modeClick(2);
}

void TForm1::H4Click()
{
    modeClick(3);
}

void TForm1::H5Click()
{
    modeClick(4);
}

void TForm1::H6Click()
{
    modeClick(5);
}

void TForm1::SB1Change()
{
    guarded(m_messages, [&] {
        setCaption(Label10, volumeCaption(SB1->value()));
        m_doc.Dmem();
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

} // namespace purmok
