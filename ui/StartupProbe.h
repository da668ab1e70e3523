// A probe for start-up measurements: the program ends as soon as its window has been painted.
#pragma once

class QApplication;

namespace purmok {

/// When the environment variable PURMOK_EXIT_AFTER_FIRST_PAINT is set, quits `app` right after
/// the first paint of its first top-level window, so that a script can time process start to
/// first painted window. When PURMOK_STARTUP_T0 is set too, to the time the script started the
/// program (seconds since the epoch, as bash's EPOCHREALTIME gives it), the first paint writes
/// one line to standard error: "purmok-first-paint US KIB", the microseconds from then to the
/// paint and the peak resident memory until it, so that what the program does after its first
/// paint and at its end is not counted. Without the first variable it does nothing.
void installStartupProbe(QApplication& app);

} // namespace purmok
