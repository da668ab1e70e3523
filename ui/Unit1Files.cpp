// TForm1: the file commands, the questions before the document is replaced or the program ends,
// the mixing file and dropped files.
#include "ui/Unit1.h"

#include "base/Errors.h"
#include "base/MessageText.h"
#include "storage/AtomicFile.h"
#include "storage/WavFile.h"
#include "ui/ClickPanel.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/QtStrings.h"
#include "ui/RecentFiles.h"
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
    return aboutFile(path,
                     tx(text).arg(secondsText(cut.fileSeconds)).arg(kMaxSecondsKept).toStdString());
}

} // namespace

void TForm1::showOpened(const QString& name)
{
    HakeiHyouji();
    setWindowTitle(tx(texts::kOpenedTitlePrefix) + name);
    noticeCut();
}

void TForm1::noticeCut()
{
    if (m_doc.FileNameCut()) {
        m_messages.showMessage(cutText(m_doc.FileName(), *m_doc.FileNameCut(), texts::kCutNotice));
    }
}

bool TForm1::saveAs()
{
    const std::optional<QString> chosen =
        m_files.chooseSaveFile(this, tx(texts::kSaveAsTitle), toQPath(m_doc.FileName()));
    if (!chosen) {
        return false;
    }
    // The name and the title change only with a save that reached the file.
    m_doc.saveTo(toPath(*chosen));
    setWindowTitle(tx(texts::kOpenedTitlePrefix) + *chosen);
    m_recentFiles->remember(*chosen);
    return true;
}

bool TForm1::HozonKakunin()
{
    if (m_doc.Saved()) {
        return true;
    }
    switch (m_messages.confirm(aboutFile(m_doc.FileName(), txs(texts::kNotSavedQuestion)))) {
    case ConfirmAnswer::Yes:
        // A save dialog cancelled saved nothing: the command stops, or the sound would be lost.
        return saveAs();
    case ConfirmAnswer::No:
        return true;
    case ConfirmAnswer::Cancel:
        break;
    }
    return false;
}

std::optional<std::string> TForm1::chooseOpenFile(const QString& title)
{
    const std::optional<QString> chosen = m_files.chooseOpenFile(this, title);
    if (!chosen) {
        return std::nullopt;
    }
    return toPath(*chosen);
}

void TForm1::New1Click()
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        if (const std::optional<IoError> unwritten = NewFile()) {
            m_messages.showError(unwritten->what());
        }
    });
}

void TForm1::Open1Click()
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        if (const std::optional<std::string> path = chooseOpenFile(tx(texts::kOpenTitle))) {
            openDocument(toQPath(*path));
        }
    });
}

void TForm1::openRecentFile(const QString& path)
{
    guarded(m_messages, [&] {
        if (!HozonKakunin()) {
            return;
        }
        // The reader has said why it can't open the file; one that is gone leaves the list.
        if (!openDocument(path) && !QFileInfo::exists(path)) {
            m_recentFiles->forget(path);
        }
    });
}

bool TForm1::openDocument(const QString& path)
{
    if (!m_doc.openFile(toPath(path))) {
        return false;
    }
    showOpened(path);
    m_recentFiles->remember(path);
    return true;
}

void TForm1::K1Click()
{
    guarded(m_messages, [&] {
        // A new or imported document's name may be another document's file (a second new
        // document, another editor's): one that exists goes through the save dialog, which asks
        // before replacing it.
        if (!m_doc.FileNameIsOwn() && QFileInfo::exists(toQPath(m_doc.FileName()))) {
            saveAs();
            return;
        }
        // The file holds more than the document: replacing it loses the rest, so ask first.
        if (m_doc.FileNameCut()) {
            if (!m_messages.warn(
                    cutText(m_doc.FileName(), *m_doc.FileNameCut(), texts::kCutSaveQuestion))) {
                return;
            }
        }
        m_doc.saveTo(m_doc.FileName());
        m_recentFiles->remember(toQPath(m_doc.FileName()));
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
        const std::optional<std::string> path = chooseOpenFile(tx(texts::kMixFileTitle));
        if (path && m_doc.chooseMixFile(*path)) {
            showMixFile();
        }
    });
}

void TForm1::showMixFile()
{
    const QString path = toQPath(m_doc.MixFileName());
    Panel3->setText(QFileInfo(path).fileName());
    // The panel is narrow: the whole path is in its tool tip, under the hint.
    const QString hint = tr(texts::kMixFileHint);
    Panel3->setToolTip(path.isEmpty() ? hint : hint + QLatin1Char('\n') + path);
}

bool TForm1::FormCloseQuery()
{
    if (m_doc.Saved()) {
        return true;
    }
    return m_messages.warn(aboutFile(m_doc.FileName(), txs(texts::kExitQuestion)));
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
        showOpened(path);
        m_recentFiles->remember(path);
    });
}

} // namespace purmok
