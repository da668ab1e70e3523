// Mouse capture for the left button only.
#pragma once

#include <QObject>

namespace purmok {

/// An application event filter under which only the left button captures the pointer. Qt grabs
/// the pointer for the pressed widget whatever the button; this filter hands each move and
/// release in which the left button plays no part to the widget under the pointer instead, and to
/// nobody when the pointer is outside the program. So a line drawn with the right button and
/// released elsewhere stays in progress. Install one on the application before the window gets
/// input: `qApp->installEventFilter(new LeftCaptureOnly(qApp))`.
class LeftCaptureOnly : public QObject
{
public:
    explicit LeftCaptureOnly(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace purmok
