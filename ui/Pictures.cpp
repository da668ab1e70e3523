// The buttons' pictures.
#include "ui/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace purmok {

QIcon resetTriangle(bool left)
{
    QPixmap pixmap(5, 9);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // Columns of 1, 3, 5, 7 and 9 pixels around the middle row, the tip at the pointing side.
    for (int i = 0; i < 5; ++i) {
        const int x = left ? i : 4 - i;
        painter.drawLine(x, 4 - i, x, 4 + i);
    }
    return QIcon(pixmap);
}

QIcon flipArrows(bool vertical)
{
    QPixmap pixmap(7, 11);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An arrow head at each end of a shaft: rows of 1, 3, 5, 7 pixels, then the shaft.
    for (int i = 0; i < 4; ++i) {
        painter.drawLine(3 - i, i, 3 + i, i);
        painter.drawLine(3 - i, 10 - i, 3 + i, 10 - i);
    }
    painter.drawLine(3, 4, 3, 6);
    painter.end();
    if (vertical) {
        return QIcon(pixmap);
    }
    return QIcon(pixmap.transformed(QTransform().rotate(90)));
}

} // namespace purmok
