// The recent-files list.
#include "ui/RecentFiles.h"

#include "ui/Guarded.h"
#include "ui/UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace purmok {

namespace {

const QString kFilesKey = QStringLiteral("RecentFiles/files");

/// The widest an item's path is shown, in pixels of the menu's font; the middle of a longer one
/// gives way to "…", and the item's tool tip holds it whole.
constexpr int kShownPathPixels = 360;

void save(const QStringList& files)
{
    openUserSettings()->setValue(kFilesKey, files);
}

/// An item's caption: its number as the mnemonic, then the path, its own "&" kept as text.
QString caption(int number, const QString& shownPath)
{
    return QStringLiteral("&%1 ").arg(number) +
           QString(shownPath).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QStringList savedRecentFiles()
{
    QStringList files;
    for (const QString& path : openUserSettings()->value(kFilesKey).toStringList()) {
        if (!path.isEmpty() && !files.contains(path) && files.size() < kMaxRecentFiles) {
            files << path;
        }
    }
    return files;
}

void rememberRecentFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = savedRecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    save(files.mid(0, kMaxRecentFiles));
}

void forgetRecentFile(const QString& path)
{
    QStringList files = savedRecentFiles();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    save(files);
}

RecentFiles::RecentFiles(Messages& messages, QMenu* menu, QAction* before)
    : QObject(menu), m_messages(messages), m_menu(menu), m_before(before),
      m_separator(new QAction(this))
{
    m_separator->setSeparator(true);
    m_separator->setObjectName(QStringLiteral("RecentN"));
    // The items are made once and only put in the menu and taken out: an item may be the one
    // whose trigger is being handled when the list changes.
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        connect(item, &QAction::triggered, this,
                [this, item] { emit openRequested(item->data().toString()); });
        m_items << item;
    }
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, [this] { guarded(m_messages, [&] { showList(); }); });
    showList();
}

void RecentFiles::remember(const QString& path)
{
    rememberRecentFile(path);
    showList();
}

void RecentFiles::forget(const QString& path)
{
    forgetRecentFile(path);
    showList();
}

void RecentFiles::showList()
{
    m_menu->removeAction(m_separator);
    for (QAction* item : m_items) {
        m_menu->removeAction(item);
    }
    const QStringList files = savedRecentFiles();
    if (files.isEmpty()) {
        return;
    }
    // Between the separator before 終了 and one of their own.
    m_menu->insertAction(m_before, m_separator);
    const QFontMetrics metrics(m_menu->font());
    for (int i = 0; i < files.size(); ++i) {
        QAction* item = m_items[i];
        const QString shown = metrics.elidedText(QDir::toNativeSeparators(files[i]),
                                                 Qt::ElideMiddle, kShownPathPixels);
        item->setText(caption(i + 1, shown));
        item->setToolTip(files[i]);
        item->setData(files[i]);
        m_menu->insertAction(m_separator, item);
    }
}

} // namespace purmok
