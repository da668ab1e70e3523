// Help in the dialogs beyond the design: F1 opens the dialog's page, What's This on a control
// the page of its help context, as in the window.
#pragma once

#include <functional>

class QDialog;

namespace purmok {

/// Shows the help page of a context number.
using ShowHelp = std::function<void(int context)>;

/// F1 in `dialog` shows through `show` the dialog's help context `context`; What's This on any
/// of its controls shows the control's (its property "helpContext", or its nearest parent's,
/// else `context`).
void addDialogHelp(QDialog& dialog, int context, ShowHelp show);

} // namespace purmok
