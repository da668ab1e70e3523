// What the window does when the player can't play a sound.
#pragma once

#include "document/Messages.h"

#include <string>

namespace purmok {

/// The beep at every play that gives no sound, and the reason in the plain message box at the
/// first of them in a run only: on a desktop without a bell to hear, the user still learns once
/// why there is no sound, and playing again is not stopped by a box at every click.
class PlayFailureReport
{
public:
    explicit PlayFailureReport(Messages& messages) : m_messages(messages) {}

    /// One play that gave no sound, for `reason`.
    void operator()(const std::string& reason);

private:
    Messages& m_messages;
    bool m_told = false; ///< the box was shown in this run
};

} // namespace purmok
