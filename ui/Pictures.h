// The small pictures of the window's buttons, drawn in code.
#pragma once

#include <QIcon>

namespace purmok {

/// A small black triangle pointing left (`left` true) or right, for the marker reset buttons.
QIcon resetTriangle(bool left);

/// Two arrows pointing apart, vertical (`vertical` true, the upside-down flip) or horizontal
/// (the left-right flip).
QIcon flipArrows(bool vertical);

} // namespace purmok
