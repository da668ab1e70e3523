// The program's icon: the edit window in small, 32 x 32 pixels in the 16 standard colours.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace purmok {

/// The icon as its one 32 x 32 picture, for the About box.
QPixmap purmokIconPixmap();

/// The icon for windows.
QIcon purmokIcon();

} // namespace purmok
