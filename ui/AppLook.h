// The application-wide look: style, font and Qt's own texts in Japanese.
#pragma once

#include <QApplication>

namespace purmok {

/// Sets the classic "Windows" style under a proxy that keeps the buttons of boxes in
/// はい/いいえ/キャンセル order on every desktop and without icons, the proportional Japanese
/// gothic at 12 pixels (the captions of the fixed layout are measured in it), and loads Qt's own
/// Japanese texts whatever the locale. Call once, right after creating the application; the
/// translator lives as long as the application.
void applyLook(QApplication& app);

} // namespace purmok
