// A scroll bar whose arrow keys move the thumb the way they point.
#pragma once

#include <QScrollBar>

namespace purmok {

/// Qt's scroll bars invert their keys so that Up moves a vertical thumb up, towards the minimum;
/// on a horizontal bar the same inversion makes Left raise the value and Right lower it. Here
/// Left lowers and Right raises it (mirrored in a right-to-left layout); every other key, and a
/// vertical bar's, acts as in Qt.
class ScrollBar : public QScrollBar
{
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace purmok
