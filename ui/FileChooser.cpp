// The open and save dialogs on Qt's own file dialog.
#include "ui/FileChooser.h"

#include "curve/CurveFile.h"
#include "document/Recipe.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"
#include "ui/UserSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace purmok {

namespace {

/// The files a dialog offers: its name filters and the suffix a typed name without one gets.
struct FileKind
{
    QStringList filters;
    QString suffix;
};

/// WAV files, the window's one kind of document.
FileKind waveFiles()
{
    return {{QStringLiteral("Wave File (*.wav)")}, QStringLiteral("wav")};
}

FileKind curveFiles()
{
    return {{tx(texts::kCurveFileFilter)},
            QString::fromUtf8(kCurveFileSuffix.data(),
                              static_cast<qsizetype>(kCurveFileSuffix.size()))};
}

FileKind recipeFiles()
{
    return {{tx(texts::kRecipeFileFilter)},
            QString::fromUtf8(kRecipeFileSuffix.data(),
                              static_cast<qsizetype>(kRecipeFileSuffix.size()))};
}

/// Qt's own dialog (not the desktop's) for `kind`'s files.
void setUp(QFileDialog& dialog, const FileKind& kind)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(kind.filters);
    dialog.setDefaultSuffix(kind.suffix);
}

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

/// The folders the dialogs last chose a file in, kept in the user's settings across runs: one for
/// the open dialog (sounds and the mixing file), one each for import, export and curves.
const QString kOpenFolder = QStringLiteral("Folders/open");
const QString kImportFolder = QStringLiteral("Folders/import");
const QString kExportFolder = QStringLiteral("Folders/export");
const QString kCurveFolder = QStringLiteral("Folders/curve");
const QString kRecipeFolder = QStringLiteral("Folders/recipe");

/// The folder saved under `key`, or `otherwise` when none is saved or it is no folder now.
QString savedFolder(const QString& key, const QString& otherwise = {})
{
    const QString folder = openUserSettings()->value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : otherwise;
}

/// Keeps the folder of the file `chosen` under `key`, when a file was chosen.
void saveFolder(const QString& key, const std::optional<QString>& chosen)
{
    if (chosen) {
        openUserSettings()->setValue(key, QFileInfo(*chosen).absolutePath());
    }
}

/// `fileName`'s name in the folder saved under `key`; `fileName` itself when none is saved.
QString inSavedFolder(const QString& key, const QString& fileName)
{
    const QString folder = savedFolder(key);
    return folder.isEmpty() ? fileName : QDir(folder).filePath(QFileInfo(fileName).fileName());
}

/// An open dialog of `kind`'s files. With `remembered`, it starts at the file chosen there last
/// and remembers the one chosen now; otherwise, or before the first choice, it starts in `folder`
/// (when given).
std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& title, const FileKind& kind,
                                        QString* remembered, const QString& folder)
{
    QFileDialog dialog(parent, title);
    setUp(dialog, kind);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (remembered != nullptr && !remembered->isEmpty()) {
        dialog.selectFile(*remembered);
    } else if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    std::optional<QString> chosen = chosenFile(dialog);
    if (chosen && remembered != nullptr) {
        *remembered = *chosen;
    }
    return chosen;
}

/// A save dialog of `kind`'s files, starting with `fileName`.
std::optional<QString> chooseFileToSave(QWidget* parent, const QString& title,
                                        const QString& fileName, const FileKind& kind)
{
    QFileDialog dialog(parent, title);
    setUp(dialog, kind);
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(fileName);
    return chosenFile(dialog);
}

} // namespace

std::optional<QString> QtFileChooser::chooseOpenFile(QWidget* parent, const QString& title)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(parent, title, waveFiles(), &m_lastOpened, savedFolder(kOpenFolder));
    saveFolder(kOpenFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseSaveFile(QWidget* parent, const QString& title,
                                                     const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, waveFiles());
}

std::optional<QString> QtFileChooser::chooseCurveOpenFile(QWidget* parent, const QString& title,
                                                          const QString& folder)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(parent, title, curveFiles(), nullptr, savedFolder(kCurveFolder, folder));
    saveFolder(kCurveFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseCurveSaveFile(QWidget* parent, const QString& title,
                                                          const QString& fileName)
{
    const std::optional<QString> chosen =
        chooseFileToSave(parent, title, inSavedFolder(kCurveFolder, fileName), curveFiles());
    saveFolder(kCurveFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseImportFile(QWidget* parent, const QString& title,
                                                       const QStringList& filters)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(parent, title, {filters, {}}, &m_lastImported, savedFolder(kImportFolder));
    saveFolder(kImportFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseExportFile(QWidget* parent, const QString& title,
                                                       const QString& fileName,
                                                       const QString& filter, const QString& suffix)
{
    const std::optional<QString> chosen =
        chooseFileToSave(parent, title, inSavedFolder(kExportFolder, fileName), {{filter}, suffix});
    saveFolder(kExportFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseRecipeOpenFile(QWidget* parent, const QString& title)
{
    const std::optional<QString> chosen =
        chooseFileToOpen(parent, title, recipeFiles(), &m_lastRecipe, savedFolder(kRecipeFolder));
    saveFolder(kRecipeFolder, chosen);
    return chosen;
}

std::optional<QString> QtFileChooser::chooseRecipeSaveFile(QWidget* parent, const QString& title,
                                                           const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, recipeFiles());
}

} // namespace purmok
