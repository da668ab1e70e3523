// TForm1: the file commands, the questions before the document is replaced or the program ends,
// the mixing file and dropped files.
#include "ui/Unit1.h"

#include "document/AtomicFile.h"
#include "document/Errors.h"
#include "document/Texts.h"
#include "document/WavFile.h"
#include "ui/ClickPanel.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/Texts.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace purmok {

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

/// A path of the document as Qt shows it, and back.
QString toQPath(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

std::string toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

/// A file's length in seconds for the cut notice: one decimal, none for a whole number.
QString secondsText(double seconds)
{
    QString text = QString::number(seconds, 'f', 1);
    if (text.endsWith(QStringLiteral(".0"))) {
        text.chop(2);
    }
    return text;
}

/// A cut-file text (`text` with %1 the file's seconds and %2 the seconds kept) after the
/// path and an empty line.
std::string cutText(const std::string& path, const WavCut& cut, const char* text)
{
    return path + "\r\r" +
           u8(text).arg(secondsText(cut.fileSeconds)).arg(kMaxSecondsRead).toStdString();
}

} // namespace

void TForm1::saveDocument(const std::string& path)
{
    // A target the user may not write is refused before anything is written.
    AtomicFile file(path);
    const WaveSlot& current = m_doc.CurrentWave;
    // A write that fails part way leaves the scratch file holding no candidate: the next test
    // or "PLAY" must build and write again rather than play what is left of it.
    m_doc.PreviewState = PreviewKind::psNone;
    m_doc.CreateFile(current.Format, current.Data, current.ByteCount);
    m_doc.PreviewState = PreviewKind::psCurrent; // the scratch file holds the current sound
    // The saved file is the scratch file's bytes, written by the same writer.
    file.write([&] {
        writeWavFile(file.writePath(), current.Format,
                     current.Data ? current.Data->data() : nullptr,
                     current.Data ? current.ByteCount : 0);
    });
    file.commit();
    m_doc.markSaved();
}

void TForm1::noticeCut()
{
    if (m_doc.FileNameCut) {
        m_messages.beep();
        m_messages.showMessage(cutText(m_doc.FileName, *m_doc.FileNameCut, texts::kCutNotice));
    }
}

bool TForm1::saveAs()
{
    const std::optional<QString> chosen =
        m_files.chooseSaveFile(this, u8(texts::kSaveAsTitle), toQPath(m_doc.FileName));
    if (!chosen) {
        return false;
    }
    // The name and the title change only with a save that reached the file.
    saveDocument(toPath(*chosen));
    m_doc.FileName = toPath(*chosen);
    setWindowTitle(u8(texts::kOpenedTitlePrefix) + *chosen);
    return true;
}

bool TForm1::HozonKakunin()
{
    if (m_doc.Saved) {
        return true;
    }
    m_messages.beep();
    switch (m_messages.confirm(m_doc.FileName + "\r\r" + texts::kNotSavedQuestion)) {
    case ConfirmAnswer::Yes:
        saveAs(); // the user may still cancel the dialog: the command goes on all the same
        return true;
    case ConfirmAnswer::No:
        return true;
    case ConfirmAnswer::Cancel:
        break;
    }
    return false;
}

std::optional<std::string> TForm1::FileOpen(const QString& title)
{
    const std::optional<QString> chosen = m_files.chooseOpenFile(this, title);
    if (!chosen) {
        return std::nullopt;
    }
    std::string path = toPath(*chosen);
    if (!m_doc.hFileOpen(path)) {
        return std::nullopt;
    }
    return path;
}

void TForm1::New1Click()
{
    guarded(m_messages, [&] {
        if (HozonKakunin()) {
            NewFile();
        }
    });
}

void TForm1::Open1Click()
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        const std::optional<std::string> path = FileOpen(u8(texts::kOpenTitle));
        if (!path) {
            return;
        }
        m_doc.adoptOpenedFile(*path);
        HakeiHyouji();
        setWindowTitle(u8(texts::kOpenedTitlePrefix) + toQPath(*path));
        noticeCut();
    });
}

void TForm1::K1Click()
{
    guarded(m_messages, [&] {
        // The file holds more than the document: replacing it loses the rest, so ask first.
        if (m_doc.FileNameCut) {
            m_messages.beep();
            if (!m_messages.warn(
                    cutText(m_doc.FileName, *m_doc.FileNameCut, texts::kCutSaveQuestion))) {
                return;
            }
        }
        saveDocument(m_doc.FileName);
    });
}

void TForm1::SaveAs1Click()
{
    guarded(m_messages, [&] { saveAs(); });
}

void TForm1::Exit1Click()
{
    close(); // asks FormCloseQuery
}

void TForm1::Panel3Click()
{
    guarded(m_messages, [&] {
        const std::optional<std::string> path = FileOpen(u8(texts::kMixFileTitle));
        if (!path) {
            return;
        }
        m_doc.MixFileName = *path;
        Panel3->setText(QFileInfo(toQPath(*path)).fileName());
    });
}

bool TForm1::FormCloseQuery()
{
    if (m_doc.Saved) {
        return true;
    }
    m_messages.beep();
    return m_messages.warn(m_doc.FileName + "\r\r" + texts::kExitQuestion);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    guarded(m_messages, [&] {
        canClose = FormCloseQuery();
        if (canClose) {
            FormClose();
        }
    });
    if (canClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Always a copy: a file manager deletes the source of a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    // The first file only, its whole path; handled once the drop has returned to its source.
    const QString path = urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, path] { WMDropFiles(path); });
}

void TForm1::WMDropFiles(const QString& path)
{
    guarded(m_messages, [&] {
        raise();
        activateWindow();
        // Read before the question: a file the reader refuses asks nothing.
        const std::string file = toPath(path);
        if (!m_doc.hFileOpen(file) || !HozonKakunin()) {
            return;
        }
        m_doc.adoptOpenedFile(file);
        HakeiHyouji();
        setWindowTitle(u8(texts::kOpenedTitlePrefix) + path);
        noticeCut();
    });
}

} // namespace purmok
