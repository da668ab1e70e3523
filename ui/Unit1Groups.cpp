// TForm1: test and apply of the length, edit and format groups, "PLAY", and the format choice.
#include "ui/Unit1.h"

#include "ui/Guarded.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>

namespace purmok {

void TForm1::Button9Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psLength); });
}

void TForm1::Button7Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psLength);
        // The applied candidate is now the document's sound, so the overview is drawn again; a
        // test leaves the sound as it was and needs no redraw.
        HakeiHyouji();
    });
}

// Also called by changeFinished for the automatic test, so it must work without a click.
void TForm1::Button4Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psEdit); });
}

void TForm1::Button5Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psEdit);
        HakeiHyouji();
    });
}

void TForm1::Button1Click()
{
    guarded(m_messages, [&] { m_doc.Test(PreviewKind::psFormat); });
}

void TForm1::Button2Click()
{
    guarded(m_messages, [&] {
        m_doc.Apply(PreviewKind::psFormat);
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
    formatChoiceClick();
}

void TForm1::s2Click()
{
    formatChoiceClick();
}

void TForm1::s4Click()
{
    formatChoiceClick();
}

void TForm1::bitClick()
{
    formatChoiceClick();
}

// Reads the whole choice from the buttons, so the handlers need not say which one changed.
void TForm1::formatChoiceClick()
{
    guarded(m_messages, [&] {
        FormatChoice choice;
        // s1 is not asked: with neither s4 nor s2 checked the rate is kRate11k.
        choice.rate = s4->isChecked() ? kRate44k : s2->isChecked() ? kRate22k : kRate11k;
        choice.sixteenBit = bit->isChecked();
        m_doc.setFormatChoice(choice);
    });
}

void TForm1::Undo1Click()
{
    guarded(m_messages, [&] {
        // False means there was no step to take back, and the display stays.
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

// Copies the document's state at the time of the call, so it has to run again after each change of
// the undo history.
void TForm1::updateEditMenu()
{
    Undo1->setEnabled(m_doc.canUndo());
    Redo1->setEnabled(m_doc.canRedo());
}

} // namespace purmok
