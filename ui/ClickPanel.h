// A raised panel with a centred plain caption that reports a click: the mixing-file panel.
#pragma once

#include <QLabel>

namespace purmok {

/// "Panel3": clicked() on a left-button release inside the panel after a left press on it. The
/// caption is plain text (a file name is never taken for markup) and is clipped on both sides
/// when it is too long.
class ClickPanel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickPanel(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_down = false; ///< a left press on the panel waits for its release
};

} // namespace purmok
