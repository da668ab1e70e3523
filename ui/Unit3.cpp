// Stub until the real About dialog lands.
#include "ui/Unit3.h"

namespace purmok {

TForm3::TForm3(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
}

} // namespace purmok
