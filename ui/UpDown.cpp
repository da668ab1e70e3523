// The up-down control.
#include "ui/UpDown.h"

#include <QToolButton>

namespace purmok {

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation),
      m_up(arrowButton(orientation == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow, this)),
      m_down(arrowButton(orientation == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    // pressed() comes at the press and at each repeat; clicked() would step at the release.
    connect(m_up, &QToolButton::pressed, this, [this] { emit stepped(+1); });
    connect(m_down, &QToolButton::pressed, this, [this] { emit stepped(-1); });
}

void UpDown::resizeEvent(QResizeEvent*)
{
    if (m_orientation == Qt::Vertical) {
        const int half = height() / 2;
        m_up->setGeometry(0, 0, width(), half);
        m_down->setGeometry(0, half, width(), height() - half);
    } else {
        const int half = width() / 2;
        m_down->setGeometry(0, 0, half, height());
        m_up->setGeometry(half, 0, width() - half, height());
    }
}

} // namespace purmok
