// The edit group's box: presses and releases on its own surface.
#pragma once

#include <QGroupBox>

namespace purmok {

/// "GroupBox1": reports a press and a release of any button on its own surface, outside its
/// visible child controls. Presses and releases that a child ignores climb up to the box in Qt;
/// those are not on the surface and are ignored here too. A left press on the surface captures
/// the pointer, so its release is the surface's wherever it happens.
class EditGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    EditGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

signals:
    void surfacePressed();
    void surfaceReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_leftHeld = false; ///< the left button was pressed on the surface and is still down
};

} // namespace purmok
