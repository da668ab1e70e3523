// The open and save dialogs on Qt's own file dialog.
#include "ui/FileChooser.h"

#include "curve/CurveFile.h"
#include "document/Recipe.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QFileDialog>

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

/// An open dialog of `kind`'s files. With `remembered`, it starts at the file chosen there last
/// and remembers the one chosen now; otherwise it starts in `folder` (when given).
std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& title, const FileKind& kind,
                                        QString* remembered, const QString& folder = {})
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
    return chooseFileToOpen(parent, title, waveFiles(), &m_lastOpened);
}

std::optional<QString> QtFileChooser::chooseSaveFile(QWidget* parent, const QString& title,
                                                     const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, waveFiles());
}

std::optional<QString> QtFileChooser::chooseCurveOpenFile(QWidget* parent, const QString& title,
                                                          const QString& folder)
{
    return chooseFileToOpen(parent, title, curveFiles(), nullptr, folder);
}

std::optional<QString> QtFileChooser::chooseCurveSaveFile(QWidget* parent, const QString& title,
                                                          const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, curveFiles());
}

std::optional<QString> QtFileChooser::chooseImportFile(QWidget* parent, const QString& title,
                                                       const QStringList& filters)
{
    return chooseFileToOpen(parent, title, {filters, {}}, &m_lastImported);
}

std::optional<QString> QtFileChooser::chooseExportFile(QWidget* parent, const QString& title,
                                                       const QString& fileName,
                                                       const QString& filter, const QString& suffix)
{
    return chooseFileToSave(parent, title, fileName, {{filter}, suffix});
}

std::optional<QString> QtFileChooser::chooseRecipeOpenFile(QWidget* parent, const QString& title)
{
    return chooseFileToOpen(parent, title, recipeFiles(), &m_lastRecipe);
}

std::optional<QString> QtFileChooser::chooseRecipeSaveFile(QWidget* parent, const QString& title,
                                                           const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, recipeFiles());
}

} // namespace purmok
