// Which language the window speaks, and the translators that make it speak it.
#include "ui/LanguageChoice.h"

#include "document/Messages.h"
#include "ui/Guarded.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"
#include "ui/UserSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace purmok {

namespace {

/// The settings key of the language chosen in the window: "ja" or "en".
const QString kLanguageKey = QStringLiteral("language/language");

// Used only to pick Qt's own translation; anything but English maps to Japanese.
QLocale localeOf(Language language)
{
    return QLocale(language == Language::English ? QLocale::English : QLocale::Japanese);
}

} // namespace

Language chosenLanguage(QSettings& settings, const char* languageVariable)
{
    // A missing key reads as an empty string. A saved text that languageOfCode() doesn't recognise
    // is passed over, and the variable decides.
    const std::string saved = settings.value(kLanguageKey).toString().toStdString();
    if (const std::optional<Language> chosen = languageOfCode(saved)) {
        return *chosen;
    }
    return languageOfList(languageVariable ? languageVariable : "").value_or(Language::Japanese);
}

void saveLanguage(QSettings& settings, Language language)
{
    // The code is a string_view, which need not end in a null character, so its size is passed
    // along.
    const std::string_view code = languageCode(language);
    settings.setValue(kLanguageKey,
                      QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    // Writes the choice out now instead of leaving it to QSettings' delayed write.
    settings.sync();
}

QString catalogueFileName(Language language)
{
    return language == Language::English ? QStringLiteral("purmok_en.qm") : QString();
}

QStringList catalogueSearchDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    // cleanPath() resolves the "..": a program in /opt/x/bin gives /opt/x/share/purmok. The
    // application object must exist by now, as applicationDirPath() depends on it.
    return {programDir, QDir::cleanPath(programDir + QStringLiteral("/../share/purmok"))};
}

// The window's catalogue comes first because its outcome can change `language`, which then selects
// Qt's texts and is returned to the caller.
Language installTranslators(QApplication& app, Language language, const QStringList& dirs)
{
    if (language == Language::English) {
        auto* window = new QTranslator(&app);
        bool loaded = false;
        for (const QString& dir : dirs) {
            // The first folder whose catalogue loads wins; later ones are not tried.
            if (window->load(catalogueFileName(language), dir)) {
                loaded = true;
                break;
            }
        }
        if (loaded) {
            QApplication::installTranslator(window);
        } else {
            delete window;
            // Falling back here, before Qt's texts are loaded, keeps file dialogs and buttons from
            // speaking English in a Japanese window.
            language = Language::Japanese;
        }
    }
    // Qt's own texts (file dialogs, standard buttons, context menus) to match; without the
    // translations package they stay English.
    auto* qtbase = new QTranslator(&app);
    // This overload builds the file name from the locale, trying the fuller name before the
    // shorter, such as qtbase_ja_JP and then qtbase_ja.
    if (qtbase->load(localeOf(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(qtbase);
    } else {
        delete qtbase;
    }
    return language;
}

LanguageMenu::LanguageMenu(Language shown, Messages& messages, QAction* japanese, QAction* english,
                           QObject* parent)
    : QObject(parent), m_shown(shown), m_messages(messages), m_japanese(japanese),
      m_english(english)
{
    // An action group is exclusive by default, so checking one item unchecks the other.
    auto* group = new QActionGroup(this);
    for (QAction* item : {japanese, english}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    (shown == Language::English ? english : japanese)->setChecked(true);
    // triggered() comes from the user's choice and not from setChecked(), so the initial check
    // above saves nothing and shows no message.
    connect(japanese, &QAction::triggered, this, [this] { choose(Language::Japanese); });
    connect(english, &QAction::triggered, this, [this] { choose(Language::English); });
}

void LanguageMenu::choose(Language language)
{
    guarded(m_messages, [&] {
        // Saved even when it equals m_shown, which stays fixed for the run: with Japanese shown,
        // choosing English and then Japanese again must replace the saved "en". The message
        // follows the save, so it isn't shown if saving throws.
        saveLanguage(*openUserSettings(), language);
        // Told in the language chosen, which the user reads; nothing to tell when it is the one
        // shown already.
        if (language != m_shown) {
            m_messages.showMessage(language == Language::English ? texts::kLanguageNextStartEn
                                                                 : texts::kLanguageNextStartJa);
        }
    });
}

} // namespace purmok
