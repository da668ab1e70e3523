// The window's size: 100 %, 150 % or 200 % of the layout's pixels, on top of what the desktop's
// own scale factor does. Qt takes its scale factor once, as the application starts, so the size
// is applied before the application is made and a new choice takes effect at the next start.
// The layout's coordinates stay as they are: Qt scales the whole window, drawing its fonts and
// lines at the screen's resolution and its pictures pixel for pixel.
#pragma once

#include "document/Messages.h"

#include <QByteArray>
#include <QObject>

#include <array>

class QAction;

namespace purmok {

/// The sizes offered, in percent of the layout's pixels.
inline constexpr std::array<int, 3> kWindowScales = {100, 150, 200};

/// The size saved in the user's settings: 100 when none is saved or the one saved is not offered.
int savedWindowScale();
/// Saves `percent` for the next start; false when the settings file could not be written or the
/// size is not offered.
bool saveWindowScale(int percent);

/// Qt's global scale factor (QT_SCALE_FACTOR) for the size `percent` over `desktopFactor`, the
/// factor the program was started with (empty for none): their product, as Qt reads it. A
/// desktop factor that is not a positive number counts as 1, as Qt takes it.
QByteArray scaleFactorFor(int percent, const QByteArray& desktopFactor);

/// Before the application is made: sets QT_SCALE_FACTOR for the saved size over the one the
/// program was started with, which the desktop or the user may have set.
void applySavedWindowScale();

/// The items "100 %", "150 %" and "200 %" of 表示 → 大きさ: one checked, the saved size. Choosing
/// another saves it and says that it takes effect at the next start, or that it could not be
/// saved (the check mark then goes back).
class WindowScaleMenu : public QObject
{
    Q_OBJECT
public:
    /// `items` are the three sizes' items in the order of kWindowScales; made exclusive here.
    WindowScaleMenu(Messages& messages, const std::array<QAction*, 3>& items, QObject* parent);

private:
    void choose(int percent);
    void checkSaved();

    Messages& m_messages;
    std::array<QAction*, 3> m_items;
};

} // namespace purmok
