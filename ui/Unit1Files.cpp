// TForm1: the file commands, the questions before the document is replaced or the program ends,
// the mixing file and dropped files.
#include "ui/Unit1.h"

#include "document/Errors.h"
#include "document/Texts.h"
#include "ui/ClickPanel.h"
#include "ui/FileChooser.h"
#include "ui/FilePaths.h"
#include "ui/Guarded.h"
#include "ui/Texts.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace purmok {

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

bool TForm1::saveAs()
{
    const std::optional<QString> chosen =
        m_files.chooseSaveFile(this, u8(texts::kSaveAsTitle), toQPath(m_doc.FileName()));
    if (!chosen) {
        return false;
    }
    // The name and the title change only with a save that reached the file.
    m_doc.saveTo(toPath(*chosen));
    setWindowTitle(u8(texts::kOpenedTitlePrefix) + *chosen);
    return true;
}

bool TForm1::HozonKakunin()
{
    if (m_doc.Saved()) {
        return true;
    }
    m_messages.beep();
    switch (m_messages.confirm(m_doc.FileName() + "\r\r" + texts::kNotSavedQuestion)) {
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
        const std::optional<std::string> path = chooseOpenFile(u8(texts::kOpenTitle));
        if (!path || !m_doc.openFile(*path)) {
            return;
        }
        HakeiHyouji();
        setWindowTitle(u8(texts::kOpenedTitlePrefix) + toQPath(*path));
    });
}

void TForm1::K1Click()
{
    guarded(m_messages, [&] { m_doc.saveTo(m_doc.FileName()); });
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
        const std::optional<std::string> path = chooseOpenFile(u8(texts::kMixFileTitle));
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
    const QString hint = u8(texts::kMixFileHint);
    Panel3->setToolTip(path.isEmpty() ? hint : hint + QLatin1Char('\n') + path);
}

bool TForm1::FormCloseQuery()
{
    if (m_doc.Saved()) {
        return true;
    }
    m_messages.beep();
    return m_messages.warn(m_doc.FileName() + "\r\r" + texts::kExitQuestion);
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
    });
}

} // namespace purmok
