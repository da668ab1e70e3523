// The open and save dialogs on Qt's own file dialog.
#include "ui/FileChooser.h"

#include "curve/CurveFile.h"
#include "ui/Texts.h"

#include <QFileDialog>

namespace purmok {

namespace {

/// A dialog with the window's one filter and default suffix.
void setUpWaveDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Wave File (*.wav)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
}

/// A dialog of curve files.
void setUpCurveDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromUtf8(texts::kCurveFileFilter));
    dialog.setDefaultSuffix(QString::fromUtf8(kCurveFileSuffix.data(),
                                              static_cast<qsizetype>(kCurveFileSuffix.size())));
}

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

/// A save dialog set up by `setUp`, starting with `fileName`.
std::optional<QString> chooseFileToSave(QWidget* parent, const QString& title,
                                        const QString& fileName, void (*setUp)(QFileDialog&))
{
    QFileDialog dialog(parent, title);
    setUp(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(fileName);
    return chosenFile(dialog);
}

} // namespace

std::optional<QString> QtFileChooser::chooseOpenFile(QWidget* parent, const QString& title)
{
    QFileDialog dialog(parent, title);
    setUpWaveDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_lastOpened.isEmpty()) {
        dialog.selectFile(m_lastOpened);
    }
    std::optional<QString> chosen = chosenFile(dialog);
    if (chosen) {
        m_lastOpened = *chosen;
    }
    return chosen;
}

std::optional<QString> QtFileChooser::chooseSaveFile(QWidget* parent, const QString& title,
                                                     const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, setUpWaveDialog);
}

std::optional<QString> QtFileChooser::chooseCurveOpenFile(QWidget* parent, const QString& title,
                                                          const QString& folder)
{
    QFileDialog dialog(parent, title);
    setUpCurveDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    return chosenFile(dialog);
}

std::optional<QString> QtFileChooser::chooseCurveSaveFile(QWidget* parent, const QString& title,
                                                          const QString& fileName)
{
    return chooseFileToSave(parent, title, fileName, setUpCurveDialog);
}

std::optional<QString> QtFileChooser::chooseImportFile(QWidget* parent, const QString& title,
                                                       const QStringList& filters)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_lastImported.isEmpty()) {
        dialog.selectFile(m_lastImported);
    }
    std::optional<QString> chosen = chosenFile(dialog);
    if (chosen) {
        m_lastImported = *chosen;
    }
    return chosen;
}

std::optional<QString> QtFileChooser::chooseExportFile(QWidget* parent, const QString& title,
                                                       const QString& fileName,
                                                       const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(fileName);
    return chosenFile(dialog);
}

} // namespace purmok
