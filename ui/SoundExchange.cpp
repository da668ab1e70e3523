// Import of sound files of any common format, and export as WAV, FLAC, Ogg Vorbis, Opus or MP3.
#include "ui/SoundExchange.h"

#include "base/MessageText.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/RecipeImport.h"
#include "exchange/Texts.h"
#include "storage/AtomicFile.h"
#include "ui/ExportDialog.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/ImportDialog.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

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

/// The level a normalised export reached, for its message.
std::string levelText(const LoudnessReached& level)
{
    const auto db = [](double v) { return QString::number(v, 'f', 1); };
    if (!std::isfinite(level.truePeak)) {
        return txs(texts::kSilentNotLeveled);
    }
    if (!level.measured) {
        return tx(texts::kPeakReached).arg(db(level.truePeak)).toStdString();
    }
    return tx(level.limitedByPeak ? texts::kLoudnessHeldByPeak : texts::kLoudnessReached)
        .arg(db(*level.loudness), db(level.truePeak))
        .toStdString();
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
        // A file longer than a sound may be is not refused: the dialog takes a stretch of it.
        if (probe.refusal && probe.refusal->kind != RefusalKind::TooLong) {
            m_messages.showMessage(
                importRefusalMessage(*probe.refusal, input.name, m_messages.language()));
            return;
        }
        ImportChoice choice;
        {
            ImportDialog dialog(probe.info, defaultImportChoice(probe.info), input, m_readHook,
                                m_window, m_messages.language());
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            choice = dialog.choice();
        }
        ImportOutcome imported;
        if (!runWithProgress([&](const ReadProgress& progress) {
                imported = importSound(input, choice, progress);
            })) {
            return; // cancelled: nothing was touched
        }
        if (imported.refusal) {
            if (imported.refusal->kind != RefusalKind::Cancelled) {
                m_messages.showMessage(
                    importRefusalMessage(*imported.refusal, input.name, m_messages.language()));
            }
            return;
        }
        if (imported.meanLosesEnergy() &&
            !m_messages.warn(aboutFile(input.name, txs(texts::kMeanLosesEnergy)))) {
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
        recordStretch(choice, probe.info.rate, madeBy.source);
        m_doc.adoptSound(std::move(imported.sound), fileName, false, std::move(madeBy));
        emit soundImported(toQPath(fileName));
    });
}

bool SoundExchange::runWithProgress(const std::function<void(const ReadProgress&)>& work)
{
    QDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("ProgressDialog"));
    dialog.setWindowTitle(tx(texts::kImportProgressTitle));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tx(texts::kImportProgressText)));
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("progress"));
    bar->setRange(0, 1000);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(tx(texts::kCancelButton));
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(cancel);
    BackgroundTask task(work, m_readHook, nullptr);
    connect(&task, &BackgroundTask::progressed, bar,
            [bar](double done) { bar->setValue(static_cast<int>(done * 1000)); });
    connect(&task, &BackgroundTask::finished, &dialog, &QDialog::accept);
    // The read is asked to stop at once; the window closes, and the read is waited for below.
    connect(cancel, &QPushButton::clicked, &task, &BackgroundTask::cancel);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    task.start();
    if (dialog.exec() == QDialog::Accepted && !task.cancelled()) {
        task.rethrow();
        return true;
    }
    // Closed or cancelled: the read stops at its next block, and is waited for.
    task.cancel();
    return false;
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
        ExportChoice choice;
        {
            ExportDialog dialog(sound.Format, m_lastExport, m_window, m_messages.language());
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            m_lastExport = dialog.state();
            choice = exportChoiceOf(m_lastExport, sound.Format.nSamplesPerSec, m_doc.SelStart(),
                                    m_doc.SelEnd(), sound.SampleCount);
        }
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
        ExportReport report;
        out.write([&] { report = exportSound(sound, choice, out.writePath()); });
        out.commit();
        if (report.loudness) {
            m_messages.showMessage(aboutFile(toPath(*chosen), levelText(*report.loudness)));
        }
    });
}

} // namespace purmok
