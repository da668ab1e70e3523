// The up-down control.
#include "ui/UpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace purmok {

namespace {

/// The first repeat comes after this long, the next ones at the shorter interval, in ms.
constexpr int kRepeatDelay = 500;
constexpr int kRepeatInterval = 50;

} // namespace

UpDown::UpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    setFocusPolicy(Qt::NoFocus);
    // The timer is not single-shot, so one start() at the press keeps calling repeat() until the
    // release stops it.
    connect(&m_repeat, &QTimer::timeout, this, &UpDown::repeat);
}

void UpDown::setPosition(int position)
{
    // Needs m_minimum <= m_maximum, which std::clamp requires. No signal is sent, so an owner may
    // call this while handling stepped().
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Both bounds are stored first, so the old position is fitted to the new range: 80 becomes 50
    // when the range is set to 0..50.
    setPosition(m_position);
}

QRect UpDown::arrowRect(int direction) const
{
    if (m_orientation == Qt::Vertical) {
        // The two halves meet without gap or overlap, and the lower one takes an odd pixel: at
        // height 25, up has rows 0 to 11 and down has 12 to 24.
        const int half = height() / 2;
        return direction > 0 ? QRect(0, 0, width(), half)
                             : QRect(0, half, width(), height() - half);
    }
    const int half = width() / 2;
    return direction > 0 ? QRect(half, 0, width() - half, height()) : QRect(0, 0, half, height());
}

int UpDown::arrowAt(QPoint point) const
{
    if (arrowRect(+1).contains(point)) {
        return +1;
    }
    return arrowRect(-1).contains(point) ? -1 : 0;
}

void UpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const int direction : {+1, -1}) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrowRect(direction);
        const bool down = m_pressed == direction && m_inside;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        option.rect = option.rect.adjusted(2, 2, -2, -2);
        if (down) {
            option.rect.translate(1, 1);
        }
        const QStyle::PrimitiveElement arrow =
            m_orientation == Qt::Vertical
                ? (direction > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown)
                : (direction > 0 ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft);
        style()->drawPrimitive(arrow, &option, &painter, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed != 0) {
        return;
    }
    m_pressed = arrowAt(event->position().toPoint());
    if (m_pressed == 0) {
        return;
    }
    // The pressed state and the timer are set before stepped() goes out, so a slot that runs its
    // own event loop can already receive the release and end the repeat.
    m_inside = true;
    update();
    m_repeat.start(kRepeatDelay);
    emit stepped(m_pressed);
}

void UpDown::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed == 0) {
        return;
    }
    // Only the held arrow is tested, so sliding onto the other one counts as leaving. The timer
    // runs on meanwhile, and repeat() skips its steps.
    const bool inside = arrowRect(m_pressed).contains(event->position().toPoint());
    if (inside != m_inside) {
        m_inside = inside;
        update();
    }
}

void UpDown::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_repeat.stop();
    m_pressed = 0;
    m_inside = false;
    update();
}

void UpDown::repeat()
{
    // Replaces the first delay with the short interval, even when the pointer is off the arrow and
    // no step is sent.
    m_repeat.setInterval(kRepeatInterval);
    if (m_pressed != 0 && m_inside) {
        emit stepped(m_pressed);
    }
}

} // namespace purmok
