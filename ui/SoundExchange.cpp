// Import of sound files of any common format, and export as WAV, FLAC or Ogg Vorbis.
#include "ui/SoundExchange.h"

#include "base/MessageText.h"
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

#include <QWidget>

namespace purmok {

namespace {

/// The import dialog's name filters: every extension libsndfile reads, and all files.
QStringList importFilters()
{
    QStringList patterns;
    for (const std::string& extension : readableExtensions()) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    return {tx(texts::kImportFilter).arg(patterns.join(QLatin1Char(' '))),
            tx(texts::kAllFilesFilter)};
}

} // namespace

SoundExchange::SoundExchange(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
                             std::function<bool()> askToSave)
    : QObject(window), m_doc(doc), m_messages(messages), m_files(files), m_window(window),
      m_askToSave(std::move(askToSave))
{
}

void SoundExchange::importFile()
{
    guarded(m_messages, [&] {
        if (!m_askToSave()) {
            return;
        }
        const std::optional<QString> chosen =
            m_files.chooseImportFile(m_window, tx(texts::kImportTitle), importFilters());
        if (!chosen) {
            return;
        }
        const SoundInput input = SoundInput::file(toPath(*chosen));
        const ImportOutcome probe = probeImport(input);
        ImportOutcome imported;
        ImportChoice choice;
        if (probe.ok()) {
            ImportDialog dialog(probe.info, defaultImportChoice(probe.info), m_window,
                                m_messages.language());
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            choice = dialog.choice();
            imported = importSound(input, choice);
        }
        const ImportOutcome& outcome = probe.ok() ? imported : probe;
        if (outcome.refusal) {
            m_messages.showMessage(
                importRefusalMessage(*outcome.refusal, input.name, m_messages.language()));
            return;
        }
        // Named after the source, never the source itself: a save must not write over it.
        const std::string fileName = importedFileName(input.name);
        // The recipe starts from the source, imported as chosen.
        Recipe madeBy;
        madeBy.source.kind = RecipeSourceKind::Import;
        madeBy.source.path = input.name;
        madeBy.source.rate = choice.rate;
        madeBy.source.bits = choice.bits;
        m_doc.adoptSound(std::move(imported.sound), fileName, false, std::move(madeBy));
        emit soundImported(toQPath(fileName));
    });
}

void SoundExchange::exportFile()
{
    guarded(m_messages, [&] {
        const WaveSlot& sound = m_doc.CurrentWave();
        if (!canExport(sound)) {
            m_messages.showMessage(aboutFile(
                m_doc.FileName(), translated(texts::kExportUnsupported, m_messages.language())));
            return;
        }
        ExportDialog dialog(sound.Format, m_window, m_messages.language());
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const ExportChoice choice = dialog.choice();
        const ExportFormatName& format = exportFormatName(choice.format);
        const QString extension = QString::fromUtf8(format.extension);
        const std::optional<QString> chosen =
            m_files.chooseExportFile(m_window, tx(texts::kExportTitle),
                                     toQPath(withExtension(m_doc.FileName(), format.extension)),
                                     QCoreApplication::translate("exchange", format.label) +
                                         QStringLiteral(" (*.") + extension + QLatin1Char(')'),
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
