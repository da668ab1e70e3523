// The About box TForm3 ("ﾊﾞｰｼﾞｮﾝ情報"): the icon, the program's name and version, a notice line
// and a contact line.
#pragma once

#include <QDialog>

class QLabel;

namespace purmok {

/// A fixed 314 x 97 dialog, shown modally by its owner. It closes by a click on the icon or by
/// the title bar's close button; Esc does not close it.
class TForm3 : public QDialog
{
public:
    explicit TForm3(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Image1Click(); // a click on the icon: close the box

    QLabel* Image1;
};

} // namespace purmok
