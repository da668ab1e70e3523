// Import of sound files of any common format, and export as WAV, FLAC or Ogg Vorbis: the 取り込み
// and 書き出し items of the ファイル menu.
#pragma once

#include "document/Document.h"
#include "document/Messages.h"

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

    /// The save question, the open dialog, the import dialog, the import: the sound comes in as
    /// a new, unsaved document.
    void importFile();
    /// The export dialog, the save dialog, the file written whole. The document is not touched.
    void exportFile();

signals:
    /// A sound was imported as the document named `fileName`.
    void soundImported(const QString& fileName);

private:
    Document& m_doc;
    Messages& m_messages;
    FileChooser& m_files;
    QWidget* m_window;
    std::function<bool()> m_askToSave;
};

} // namespace purmok
