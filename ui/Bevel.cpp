// The selection markers' raised line.
#include "ui/Bevel.h"

#include <QPainter>

namespace purmok {

Bevel::Bevel(QWidget* parent) : QWidget(parent)
{
    // Never transparent for the mouse: the press inside the marker must not reach the image.
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(1, 0, 1, height() - 1);
}

} // namespace purmok
