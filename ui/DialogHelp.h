// Help in the dialogs beyond the design: F1 and What's This on a control open the page of its
// help context, as in the window.
#pragma once

#include <functional>

class QDialog;

namespace purmok {

/// Shows the help page of a context number.
using ShowHelp = std::function<void(int context)>;

/// F1 in `dialog`, and What's This on any of its controls, show through `show` the help context
/// of the control (its property "helpContext", or its nearest parent's); `context` is the
/// dialog's own, for the controls without one.
void addDialogHelp(QDialog& dialog, int context, ShowHelp show);

} // namespace purmok
