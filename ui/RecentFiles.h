// The ファイル menu's list of the files last opened or saved, newest first, kept in the user's
// settings so that it outlives the run and is shared with other editors running beside this one.
#pragma once

#include "document/Messages.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace purmok {

/// The most files the list keeps.
inline constexpr int kMaxRecentFiles = 8;

/// The paths in the user's settings, newest first: at most kMaxRecentFiles, each once.
QStringList savedRecentFiles();
/// `path` made absolute and put first in the saved list; the oldest beyond kMaxRecentFiles go.
void rememberRecentFile(const QString& path);
/// `path` taken off the saved list.
void forgetRecentFile(const QString& path);

/// The list's items in `menu`, before a separator of their own and `before` (終了): "&1 path" to
/// "&8 path", named Recent1 to Recent8. None, and no separator, while the list is empty. They are
/// set from the settings each time the menu opens, so they show what another editor saved too.
class RecentFiles : public QObject
{
    Q_OBJECT
public:
    RecentFiles(Messages& messages, QMenu* menu, QAction* before);

    /// Puts `path` first in the list and shows it.
    void remember(const QString& path);
    /// Takes `path` off the list and shows it.
    void forget(const QString& path);

signals:
    /// An item was chosen: open `path` as 開く would.
    void openRequested(const QString& path);

private:
    void showList();

    Messages& m_messages;
    QMenu* m_menu;
    QAction* m_before;
    QAction* m_separator;
    QList<QAction*> m_items; ///< Recent1..Recent8, in the menu while the list has their files
};

} // namespace purmok
