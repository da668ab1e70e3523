// The image control.
#include "ui/ImageView.h"

#include "ui/ToQImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace purmok {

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

void ImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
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
