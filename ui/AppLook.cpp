// The application-wide look.
#include "ui/AppLook.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

namespace purmok {

namespace {

/// The classic style with the box buttons in the toolkit's order and without icons: desktops
/// that reverse the order (GNOME) or put icons on buttons (Fusion on X11) would otherwise change
/// what the user sees from one machine to the next.
class ToolkitLikeStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout) {
            return QDialogButtonBox::WinLayout;
        }
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void applyLook(QApplication&)
{
    QApplication::setStyle(new ToolkitLikeStyle(QStyleFactory::create(QStringLiteral("Windows"))));

    // Proportional like the captions were laid out for: "テスト" fits a 33-pixel button.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

} // namespace purmok
