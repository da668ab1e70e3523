// The application-wide look.
#include "ui/AppLook.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

namespace purmok {

namespace {

/// The classic style with the box buttons in the toolkit's order and without icons: desktops
/// that reverse the order (GNOME) or put icons on buttons (Fusion on X11) would otherwise change
/// what the user sees from one machine to the next. Buttons' pictures stay sharp when scaled.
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

    /// A button's picture in a scaled window (表示 → 大きさ, the desktop's factor) is scaled
    /// pixel for pixel: the buttons' painters smooth pixmaps, which blurs a small picture.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButtonLabel || element == CE_ToolButtonLabel) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
