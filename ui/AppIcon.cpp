// The program's icon, compiled in from its XPM text (made by resources/make-icon.py).
#include "ui/AppIcon.h"

namespace purmok {

namespace {
#include "resources/purmok-icon.xpm"
} // namespace

QPixmap purmokIconPixmap()
{
    return QPixmap(purmok_icon_xpm);
}

QIcon purmokIcon()
{
    return QIcon(purmokIconPixmap());
}

} // namespace purmok
