// Stub until the real About dialog lands.
#pragma once

#include <QDialog>

namespace purmok {

class TForm3 : public QDialog
{
public:
    explicit TForm3(QWidget* owner);
};

} // namespace purmok
