// The window under test: a TForm1 over a document with a fake player, recorded boxes and file
// dialogs answered from a script, in a temporary program folder, with user settings of its own.
#pragma once

#include "processing/Builders.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "ui/AppLook.h"
#include "ui/FileChooser.h"
#include "ui/LanguageChoice.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <QtWidgets>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace purmok::test {

/// File dialogs that record their titles and answer from a script of paths; an empty path, or
/// the end of the script, cancels the dialog.
class ScriptedFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseOpenFile(QWidget*, const QString& title) override
    {
        openTitles.push_back(title);
        return next(openAnswers);
    }
    std::optional<QString> chooseSaveFile(QWidget*, const QString& title,
                                          const QString& fileName) override
    {
        saveTitles.push_back(title);
        saveStartNames.push_back(fileName);
        return next(saveAnswers);
    }

    /// The curve dialogs answer from the same scripts.
    std::optional<QString> chooseCurveOpenFile(QWidget* parent, const QString& title,
                                               const QString& folder) override
    {
        openFolders.push_back(folder);
        return chooseOpenFile(parent, title);
    }
    std::optional<QString> chooseCurveSaveFile(QWidget* parent, const QString& title,
                                               const QString& fileName) override
    {
        return chooseSaveFile(parent, title, fileName);
    }
    std::optional<QString> chooseImportFile(QWidget*, const QString& title,
                                            const QStringList& filters) override
    {
        importTitles.push_back(title);
        importFilters = filters;
        return next(importAnswers);
    }
    std::optional<QString> chooseExportFile(QWidget*, const QString& title, const QString& fileName,
                                            const QString& filter, const QString& suffix) override
    {
        exportTitles.push_back(title);
        exportStartNames.push_back(fileName);
        exportFilters.push_back(filter + QStringLiteral(" .") + suffix);
        return next(exportAnswers);
    }

    /// The recipe dialogs answer from the same scripts as the sound's.
    std::optional<QString> chooseRecipeOpenFile(QWidget* parent, const QString& title) override
    {
        return chooseOpenFile(parent, title);
    }
    std::optional<QString> chooseRecipeSaveFile(QWidget* parent, const QString& title,
                                                const QString& fileName) override
    {
        return chooseSaveFile(parent, title, fileName);
    }

    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<QString> openTitles;
    std::vector<QString> openFolders; ///< the folders the curve open dialog started in
    std::vector<QString> saveTitles;
    std::vector<QString> saveStartNames;
    std::deque<QString> importAnswers;
    std::deque<QString> exportAnswers;
    std::vector<QString> importTitles;
    QStringList importFilters; ///< those of the last import dialog
    std::vector<QString> exportTitles;
    std::vector<QString> exportStartNames;
    std::vector<QString> exportFilters; ///< each as "FILTER .SUFFIX"

private:
    static std::optional<QString> next(std::deque<QString>& script)
    {
        if (script.empty()) {
            return std::nullopt;
        }
        const QString answer = script.front();
        script.pop_front();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
};

/// A folder of user settings of the test's own, so that no test reads or writes the user's
/// (~/.config/purmok) and each starts from none saved.
class SettingsFolder
{
public:
    SettingsFolder() { use(); }

    /// From now on the settings are read from and written to this folder.
    void use() const
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.path()));
    }

private:
    TempDir m_dir;
};

/// One window over its own document, built as main() builds it.
struct Window
{
    /// Made first: the window reads the settings as it is made.
    std::shared_ptr<const SettingsFolder> settings;
    TempDir dir;
    FakePlayer player;
    RecordingMessages messages;
    ProcessingBuilders builders;
    Document doc{player, messages, dir.path(), builders};
    ScriptedFileChooser files;
    std::unique_ptr<TForm1> form;

    /// A window over settings of its own, none saved.
    explicit Window(const QString& commandLineFile = {})
        : Window(std::make_shared<const SettingsFolder>(), Language::Japanese, commandLineFile)
    {
    }
    /// A window whose boxes and composed messages are in `language` (its controls' texts come
    /// from the translators the test installed).
    explicit Window(Language language, const QString& commandLineFile = {})
        : Window(std::make_shared<const SettingsFolder>(), language, commandLineFile)
    {
    }
    /// A window over the settings `folder` holds, as another run of the program reads them.
    explicit Window(std::shared_ptr<const SettingsFolder> folder,
                    const QString& commandLineFile = {})
        : Window(std::move(folder), Language::Japanese, commandLineFile)
    {
    }
    Window(std::shared_ptr<const SettingsFolder> folder, Language language,
           const QString& commandLineFile)
        : settings((folder->use(), std::move(folder))), messages(language),
          form(std::make_unique<TForm1>(doc, messages, files, commandLineFile))
    {
    }

    /// Shows the window and waits until it is the active one, as a user's window is.
    void showActive()
    {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the window did not become active");
        }
    }

    /// The control named `name`; the test fails at once if there is none.
    template <typename T> T* child(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found) {
            qFatal("no control named %s", name);
        }
        return found;
    }

    /// The menu item named `name`.
    QAction* action(const char* name) const { return child<QAction>(name); }
};

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

/// The bytes of a file; empty when it can't be read.
inline std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The samples of a WAV file written by the editor: everything after its 46-byte header.
inline std::vector<std::uint8_t> samplesOf(const std::vector<std::uint8_t>& wav)
{
    return wav.size() < 46 ? std::vector<std::uint8_t>{}
                           : std::vector<std::uint8_t>(wav.begin() + 46, wav.end());
}

inline std::vector<std::uint8_t> samplesOf(const std::vector<char>& wav)
{
    return samplesOf(std::vector<std::uint8_t>(wav.begin(), wav.end()));
}

} // namespace purmok::test

/// A Qt Test main with the window's own look, so sizes are measured in the real font.
#define PURMOK_GUI_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        purmok::applyLook(app);                                                                    \
        purmok::installTranslators(app, purmok::Language::Japanese);                               \
        const purmok::test::SettingsFolder settings;                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
