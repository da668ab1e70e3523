// A bevel shaped as one raised vertical line along its left edge: a selection marker.
#pragma once

#include <QWidget>

namespace purmok {

/// "Bevel1", "Bevel2": a raised line (light left column, dark right column) down the left edge;
/// the rest is see-through. It takes the presses inside its own rectangle, so a press there
/// starts no drag on the image beneath, while a drag that started on the image goes on over it.
class Bevel : public QWidget
{
public:
    Bevel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace purmok
