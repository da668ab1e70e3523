// The status bar under the window: the selection's edges and length in seconds and samples, and
// the position under the pointer, on the overview as a sample and in the edit window as a point
// of the curve and a level. Hidden until the user turns it on (表示 → ステータスバー), so the
// window keeps the layout's size until then; the choice is kept in the user's settings.
#pragma once

#include "document/Document.h"
#include "document/Messages.h"

#include <QList>
#include <QStatusBar>

#include <initializer_list>
#include <optional>

class QLabel;
class QMainWindow;

namespace purmok {

class ImageView;

class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    /// Set on `window` as its status bar, shown when the user's settings say it was; follows the
    /// pointer over `overview` and the `markers` standing on it (Image1, Bevel1, Bevel2) and over
    /// `editWindow` (Image2).
    StatusBar(const Document& doc, Messages& messages, QMainWindow* window, ImageView* overview,
              std::initializer_list<QWidget*> markers, ImageView* editWindow);

    /// Whether the user's settings say it is shown; false when they say nothing.
    static bool savedShown();
    /// "ステータスバー": shows or hides it and keeps the choice in the user's settings.
    void setShown(bool on);
    /// The selection or the sound under it changed: the selection's numbers, and those of the
    /// pointer's place over the overview for the sound as it is now.
    void showSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOverviewPointer();
    void showCurvePointer(int x, int y);

    /// Where the pointer is: the fields for a move, none after a leave.
    void followPointer(QObject* watched, QEvent* event, bool onOverview);

    const Document& m_doc;
    Messages& m_messages;
    ImageView* m_overview;
    QList<QWidget*> m_markers;
    ImageView* m_editWindow;
    QLabel* m_selection;
    QLabel* m_pointer;
    /// The pointer's column over the overview, or while a drag from it goes on; none otherwise.
    std::optional<int> m_overviewColumn;
};

} // namespace purmok
