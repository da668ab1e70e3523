// The application-wide look: style and font.
#pragma once

#include <QApplication>

namespace purmok {

/// Sets the classic "Windows" style under a proxy that keeps the buttons of boxes in
/// はい/いいえ/キャンセル order on every desktop and without icons, the proportional Japanese
/// gothic at 12 pixels (the captions of the fixed layout are measured in it). Call once, right
/// after creating the application; the language's translators come from installTranslators().
void applyLook(QApplication& app);

} // namespace purmok
