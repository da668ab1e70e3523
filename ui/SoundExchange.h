// Import of sound files of any common format, and export as WAV, FLAC, Ogg Vorbis, Opus or MP3:
// the 取り込み and 書き出し items of the ファイル menu.
#pragma once

#include "document/Document.h"
#include "document/Messages.h"
#include "ui/BackgroundTask.h"
#include "ui/ExportDialog.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace purmok {

class FileChooser;

/// What the import and export items do. The window owns it and wires its items to importFile
/// and exportFile.
class SoundExchange : public QObject
{
    Q_OBJECT
public:
    /// Dialogs and boxes open over `window`; `askToSave` is the window's save question, false
    /// when the user cancelled.
    SoundExchange(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
                  std::function<bool()> askToSave);

    /// The save question, the open dialog, the import dialog (which counts a length the file
    /// does not state in the background), the import, read in the background with its
    /// progress and a Cancel that leaves the document as it was: the sound comes in as a new,
    /// unsaved document. A mean of channels that loses most of their energy is asked about.
    void importFile();
    /// The export dialog (starting from the last choices), the save dialog, the file written
    /// whole; the level reached is told when the sound was normalised. The document is not
    /// touched.
    void exportFile();

    /// Called on the reading thread at each report of an import's or a count's progress (see
    /// ReadHook); for tests.
    void setReadHook(ReadHook hook) { m_readHook = std::move(hook); }

signals:
    /// A sound was imported as the document named `fileName`.
    void soundImported(const QString& fileName);

private:
    /// Runs `work` in the background under a modal progress window with a Cancel; false when
    /// it was cancelled (the work has stopped by then).
    bool runWithProgress(const std::function<void(const ReadProgress&)>& work);

    Document& m_doc;
    Messages& m_messages;
    FileChooser& m_files;
    QWidget* m_window;
    std::function<bool()> m_askToSave;
    ReadHook m_readHook;
    ExportDialogState m_lastExport;
};

} // namespace purmok
