// An up-down control: two arrow buttons without a number, stepping at the press.
#pragma once

#include <QTimer>
#include <QWidget>

namespace purmok {

/// "UpDown1".."UpDown3": two arrows (up above down, or left beside right) that take no focus.
/// A left press on an arrow emits stepped(+1) for up or right, stepped(−1) for down or left, at
/// once; while the button stays down the step repeats, after 500 ms and then every 50 ms, as
/// long as the pointer is on the pressed arrow. Leaving the arrow pauses the repeat and coming
/// back resumes it, without an extra step. The control also keeps a position within a range for
/// its owner, which alone moves it; it shows no number.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(Qt::Orientation orientation, QWidget* parent);

    int position() const { return m_position; }
    /// Sets the position, limited to the range.
    void setPosition(int position);
    void setRange(int minimum, int maximum);

signals:
    void stepped(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// The arrow under `point`: +1 for up or right, −1 for down or left.
    int arrowAt(QPoint point) const;
    QRect arrowRect(int direction) const;
    void repeat();

    Qt::Orientation m_orientation;
    QTimer m_repeat;
    int m_pressed = 0;     ///< the arrow held down, 0 for none
    bool m_inside = false; ///< the pointer is on the held arrow
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 100;
};

} // namespace purmok
