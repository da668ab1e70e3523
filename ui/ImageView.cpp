// The image control.
#include "ui/ImageView.h"

#include "ui/ToQImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace purmok {

// Painting reads only m_image, which the constructor and canvasChanged() fill from the canvas. The
// mark is laid over it at paint time and never written into it, so repainting a column is enough
// to erase the mark.
ImageView::ImageView(int width, int height, QWidget* parent)
    : QWidget(parent), m_canvas(width, height), m_image(toQImage(m_canvas))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width, height);
}

void ImageView::canvasChanged()
{
    m_image = toQImage(m_canvas);
    update();
}

void ImageView::setMarkColumn(int x)
{
    // Any column outside 0 to width() - 1 becomes -1: in a view 640 pixels wide, 640 hides the
    // mark just as -5 does.
    const int mark = x >= 0 && x < width() ? x : -1;
    if (mark == m_mark) {
        return;
    }
    if (m_mark >= 0) {
        update(QRect(m_mark, 0, 1, height()));
    }
    m_mark = mark;
    if (m_mark >= 0) {
        update(QRect(m_mark, 0, 1, height()));
    }
}

void ImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
    if (m_mark >= 0 && event->rect().intersects(QRect(m_mark, 0, 1, height()))) {
        QImage column = m_image.copy(m_mark, 0, 1, m_image.height());
        column.invertPixels();
        painter.drawImage(m_mark, 0, column);
    }
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event);
}

} // namespace purmok
