// The window's size.
#include "ui/WindowScale.h"

#include "ui/Guarded.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"
#include "ui/UserSettings.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>

namespace purmok {

namespace {

const QString kScaleKey = QStringLiteral("Window/scale");

bool offered(int percent)
{
    return std::find(kWindowScales.begin(), kWindowScales.end(), percent) != kWindowScales.end();
}

} // namespace

int savedWindowScale()
{
    bool read = false;
    // A missing key or text that is no number leaves `read` false. A number such as 120 converts
    // but is not offered, so it also gives 100.
    const int percent = openUserSettings()->value(kScaleKey).toInt(&read);
    return read && offered(percent) ? percent : 100;
}

bool saveWindowScale(int percent)
{
    if (!offered(percent)) {
        return false;
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->setValue(kScaleKey, percent);
    // Writes the file now, so that status() below includes a failure to write.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QByteArray scaleFactorFor(int percent, const QByteArray& desktopFactor)
{
    bool read = false;
    double desktop = desktopFactor.toDouble(&read);
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 1.
    if (!read || !(desktop > 0)) {
        desktop = 1;
    }
    // A desktop factor of 1.5 at 150 percent gives "2.25"; an empty one at 200 percent gives "2".
    return QByteArray::number(desktop * percent / 100, 'g', 6);
}

void applySavedWindowScale()
{
    const int percent = savedWindowScale();
    // At 100 the variable stays exactly as it was found, unset included.
    if (percent != 100) {
        qputenv("QT_SCALE_FACTOR", scaleFactorFor(percent, qgetenv("QT_SCALE_FACTOR")));
    }
}

WindowScaleMenu::WindowScaleMenu(Messages& messages, const std::array<QAction*, 3>& items,
                                 QObject* parent)
    : QObject(parent), m_messages(messages), m_items(items)
{
    auto* group = new QActionGroup(this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int percent = kWindowScales[i];
        items[i]->setCheckable(true);
        group->addAction(items[i]);
        // triggered comes from the user's choice and not from setChecked(), so checkSaved() cannot
        // lead back into choose().
        connect(items[i], &QAction::triggered, this, [this, percent] { choose(percent); });
    }
    checkSaved();
}

void WindowScaleMenu::checkSaved()
{
    const int saved = savedWindowScale();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The saved size is one of the three or the fallback 100, so one item ends up checked.
        m_items[i]->setChecked(kWindowScales[i] == saved);
    }
}

void WindowScaleMenu::choose(int percent)
{
    guarded(m_messages, [&] {
        if (percent == savedWindowScale()) {
            return;
        }
        const bool saved = saveWindowScale(percent);
        // Qt has already checked the clicked item, so the marks are set again from the settings
        // before the message shows.
        checkSaved();
        m_messages.showMessage(txs(saved ? texts::kScaleAtNextStart : texts::kScaleNotSaved));
    });
}

} // namespace purmok
