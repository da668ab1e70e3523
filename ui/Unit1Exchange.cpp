// TForm1: import of sound files of any common format, and export as WAV, FLAC or Ogg Vorbis.
#include "ui/Unit1.h"

#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/Texts.h"
#include "storage/AtomicFile.h"
#include "ui/ExportDialog.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/ImportDialog.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

namespace purmok {

namespace {

/// The import dialog's name filters: every extension libsndfile reads, and all files.
QStringList importFilters()
{
    QStringList patterns;
    for (const std::string& extension : readableExtensions()) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    return {u8(texts::kImportFilter).arg(patterns.join(QLatin1Char(' '))),
            u8(texts::kAllFilesFilter)};
}

} // namespace

void TForm1::Import1Click()
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        const std::optional<QString> chosen =
            m_files.chooseImportFile(this, u8(texts::kImportTitle), importFilters());
        if (!chosen) {
            return;
        }
        const SoundInput input = SoundInput::file(toPath(*chosen));
        const ImportOutcome probe = probeImport(input);
        ImportOutcome imported;
        if (probe.error == ImportError::None) {
            ImportDialog dialog(probe.info, defaultImportChoice(probe.info), this);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            imported = importSound(input, dialog.choice());
        }
        const ImportOutcome& outcome = probe.error != ImportError::None ? probe : imported;
        if (outcome.error != ImportError::None) {
            m_messages.beep();
            m_messages.showMessage(outcome.message);
            return;
        }
        // Named after the source, never the source itself: a save must not write over it.
        const std::string fileName = importedFileName(input.name);
        m_doc.adoptSound(std::move(imported.sound), fileName, false);
        HakeiHyouji();
        setWindowTitle(u8(texts::kOpenedTitlePrefix) + toQPath(fileName));
    });
}

void TForm1::Export1Click()
{
    guarded(m_messages, [&] {
        const WaveSlot& sound = m_doc.CurrentWave();
        if (!canExport(sound)) {
            m_messages.beep();
            m_messages.showMessage(m_doc.FileName() + "\r\r" + texts::kExportUnsupported);
            return;
        }
        ExportDialog dialog(sound.Format, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const ExportChoice choice = dialog.choice();
        const ExportFormatName& format = exportFormatName(choice.format);
        const QString extension = QString::fromUtf8(format.extension);
        const std::optional<QString> chosen = m_files.chooseExportFile(
            this, u8(texts::kExportTitle),
            toQPath(withExtension(m_doc.FileName(), format.extension)),
            QString::fromUtf8(format.label) + QStringLiteral(" (*.") + extension + QLatin1Char(')'),
            extension);
        if (!chosen) {
            return;
        }
        // The document is not touched: its name, Saved and the scratch file stay as they were.
        AtomicFile out(toPath(*chosen));
        out.write([&] { exportSound(sound, choice, out.writePath()); });
        out.commit();
    });
}

} // namespace purmok
