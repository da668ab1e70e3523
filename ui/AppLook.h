// Stub until the real look lands: style, font and Qt's Japanese texts.
#pragma once

class QApplication;

namespace purmok {

void applyLook(QApplication& app);

} // namespace purmok
