// An up-down control: two arrow buttons without a number, stepping at the press.
#pragma once

#include <QWidget>

class QToolButton;

namespace purmok {

/// "UpDown1".."UpDown3": two auto-repeating arrow buttons (up above down, or left beside right)
/// that take no focus. stepped(+1) for up or right, stepped(−1) for down or left, at the press
/// and at each repeat while the button is held.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(Qt::Orientation orientation, QWidget* parent);

signals:
    void stepped(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::Orientation m_orientation;
    QToolButton* m_up;   ///< up, or right when horizontal
    QToolButton* m_down; ///< down, or left when horizontal
};

} // namespace purmok
