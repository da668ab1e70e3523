// TForm1: test and apply of the length, edit and format groups, "PLAY", and the format choice.
#include "ui/Unit1.h"

#include "processing/CreateWave.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>

namespace purmok {

void TForm1::buildLength()
{
    m_doc.LongHenkanWave(SBlong->value());
}

void TForm1::buildEdit()
{
    SESampKeisan();
    CreateWave(m_doc, SB1->value());
}

void TForm1::buildFormat()
{
    HenkanWave(m_doc, formatChoice());
}

FormatChoice TForm1::formatChoice() const
{
    FormatChoice choice;
    choice.rate = s4->isChecked() ? 44100 : s2->isChecked() ? 22050 : kRate11k;
    choice.sixteenBit = bit->isChecked();
    return choice;
}

void TForm1::Button9Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psLength, [&] { buildLength(); }); });
}

void TForm1::Button7Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psLength, [&] { buildLength(); });
        HakeiHyouji();
    });
}

void TForm1::Button4Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psEdit, [&] { buildEdit(); }); });
}

void TForm1::Button5Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psEdit, [&] { buildEdit(); });
        HakeiHyouji();
    });
}

void TForm1::Button1Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psFormat, [&] { buildFormat(); }); });
}

void TForm1::Button2Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psFormat, [&] { buildFormat(); });
        HakeiHyouji();
    });
}

void TForm1::Button3Click()
{
    guarded(m_messages, [&] { m_doc.Play(); });
}

// A changed format choice discards a format candidate built for the old one.
void TForm1::s1Click()
{
    guarded(m_messages, [&] { m_doc.Dmem(); });
}

void TForm1::s2Click()
{
    guarded(m_messages, [&] { m_doc.Dmem(); });
}

void TForm1::s4Click()
{
    guarded(m_messages, [&] { m_doc.Dmem(); });
}

void TForm1::bitClick()
{
    guarded(m_messages, [&] { m_doc.Dmem(); });
}

void TForm1::Undo1Click()
{
    guarded(m_messages, [&] {
        if (m_doc.undo()) {
            HakeiHyouji();
        }
    });
}

void TForm1::Redo1Click()
{
    guarded(m_messages, [&] {
        if (m_doc.redo()) {
            HakeiHyouji();
        }
    });
}

void TForm1::updateEditMenu()
{
    Undo1->setEnabled(m_doc.canUndo());
    Redo1->setEnabled(m_doc.canRedo());
}

} // namespace purmok
