// Which language the window speaks: the user's choice in 表示 → "Language / 言語" (saved in the
// user's settings), else the LANGUAGE variable, else Japanese; and the translators that make the
// window speak it.
#pragma once

#include "base/Language.h"

#include <QObject>
#include <QStringList>

class QAction;
class QApplication;
class QSettings;

namespace purmok {

class Messages;

/// The language the user chose in the window, saved in `settings`; else the one the LANGUAGE
/// variable (`languageVariable`, null when it is not set) names first of en and ja; else
/// Japanese.
Language chosenLanguage(QSettings& settings, const char* languageVariable);

/// Saves `language` as the user's choice in `settings`.
void saveLanguage(QSettings& settings, Language language);

/// Where the window's catalogue is looked for: the program's folder, then ../share/purmok beside
/// it (an installed program).
QStringList catalogueSearchDirs();

/// Installs on `app` the translators of `language`: Qt's own texts (its standard buttons and file
/// dialogs) in that language and, for English, the window's catalogue, looked for beside the
/// program and then in ../share/purmok beside it. Returns the language installed: Japanese when
/// English was asked for and its catalogue can't be found (the window is then wholly Japanese).
/// Call once, after creating the application; the translators live as long as it. `dirs` are
/// where the catalogue is looked for, in order.
Language installTranslators(QApplication& app, Language language,
                            const QStringList& dirs = catalogueSearchDirs());

/// The window's catalogue of `language` as a file name ("purmok_en.qm"); Japanese has none.
QString catalogueFileName(Language language);

/// The "Language / 言語" submenu's items 日本語 and English: the one of the language the window
/// speaks is checked; choosing one saves it in the user's settings and says, in the language
/// chosen, that the window speaks it from the next start.
class LanguageMenu : public QObject
{
    Q_OBJECT
public:
    LanguageMenu(Language shown, Messages& messages, QAction* japanese, QAction* english,
                 QObject* parent);

private:
    void choose(Language language);

    Language m_shown;
    Messages& m_messages;
    QAction* m_japanese;
    QAction* m_english;
};

} // namespace purmok
