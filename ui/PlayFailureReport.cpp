// What the window does when the player can't play a sound.
#include "ui/PlayFailureReport.h"

#include "base/MessageText.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

namespace purmok {

void PlayFailureReport::operator()(const std::string& reason)
{
    // The beep every time; the box only the first time.
    if (m_told) {
        m_messages.beep();
        return;
    }
    m_told = true;
    m_messages.showMessage(aboutFile(txs(texts::kPlayFailed), reason));
}

} // namespace purmok
