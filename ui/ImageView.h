// The image control: a picture that keeps what is drawn on it, blitted on every paint.
#pragma once

#include "display/Canvas.h"

#include <QImage>
#include <QWidget>

namespace purmok {

/// Shows a Canvas of its own size ("Image1", "Image2"). The painters draw on canvas(); then
/// canvasChanged() takes the new picture to the screen. Mouse presses, moves and releases are
/// passed on as signals with the position in the image's pixels.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    ImageView(int width, int height, QWidget* parent);

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }
    /// Takes the canvas's pixels for the next paint and repaints.
    void canvasChanged();
    /// Shows a one-pixel column at `x` over the picture, in the inverted colours of the pixels
    /// beneath, or none for a negative x: the playhead or the phase cursor. It is never drawn
    /// into the canvas, and moving it repaints only the column it leaves and the one it enters.
    void setMarkColumn(int x);
    int markColumn() const { return m_mark; }

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Canvas m_canvas;
    QImage m_image;  ///< the canvas as last taken, ready to blit
    int m_mark = -1; ///< the marked column, −1 for none
};

} // namespace purmok
