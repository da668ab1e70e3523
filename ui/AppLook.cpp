// Stub until the real look lands.
#include "ui/AppLook.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace purmok {

void applyLook(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    app.setFont(font);
}

} // namespace purmok
