// What the window does when the player can't play a sound.
#include "ui/PlayFailureReport.h"

#include "ui/Texts.h"

namespace purmok {

void PlayFailureReport::operator()(const std::string& reason)
{
    m_messages.beep();
    if (m_told) {
        return;
    }
    m_told = true;
    m_messages.showMessage(std::string(texts::kPlayFailed) + "\r\r" + reason);
}

} // namespace purmok
