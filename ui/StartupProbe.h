// A probe for start-up measurements: the program ends as soon as its window has been painted.
#pragma once

class QApplication;

namespace purmok {

/// When the environment variable PURMOK_EXIT_AFTER_FIRST_PAINT is set, quits `app` right after
/// the first paint of its first top-level window, so that a script can time process start to
/// first painted window. Prints nothing. Without the variable it does nothing.
void installStartupProbe(QApplication& app);

} // namespace purmok
