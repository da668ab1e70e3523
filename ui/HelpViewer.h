// Our own help viewer: one window with the list of topics and the page, opened at the contents or
// at a help context number.
#pragma once

#include "base/Language.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace purmok {

class HelpWindow;

/// The help contexts of the dialogs beyond the design's window, which F1 opens.
constexpr int kImportHelpContext = 50;
constexpr int kExportHelpContext = 51;
constexpr int kPeriodHelpContext = 61;
/// The help contexts of the dialogs' options, which What's This on them opens: the import's
/// stretch and channels; the export's loop, its loudness, and its trim, fades, stretch and
/// quality.
constexpr int kImportStretchHelpContext = 67;
constexpr int kExportLoopHelpContext = 68;
constexpr int kExportLoudnessHelpContext = 69;
constexpr int kExportShapeHelpContext = 70;

/// The help file of `language`: Purmok.hlp, its English twin Purmok.en.hlp.
QString helpFileName(Language language);

/// Where a bare help file name is looked for, in this order: the program's folder, the folder
/// ../share/purmok beside it (an installed program), then the current folder; each folder once.
QStringList helpSearchDirs();

/// The path of the help file `fileName`: the name as it stands when it names a folder of its own,
/// otherwise the first of `dirs` that holds a file of that name; empty when there is none.
QString findHelpFile(const QString& fileName, const QStringList& dirs);

/// Opens the help file in one viewer window, created at the first request and reused; the window
/// is a separate, non-modal top-level window that lives as long as `parent` and this object. The
/// file is read at the first request that finds it. A file that can't be found or read, or a
/// context without a page, is told in the viewer's page.
class HelpViewer
{
public:
    explicit HelpViewer(QWidget* parent, QString fileName = QStringLiteral("Purmok.hlp"));
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    /// Shows the contents page.
    void showContents();
    /// Shows the page of help context `context`; 0, the number of an item or control without a
    /// context of its own, shows the contents.
    void showContext(int context);

    /// The viewer window; nullptr before the first request.
    QWidget* window() const;

private:
    HelpWindow& ensureWindow();

    QPointer<QWidget> m_parent; // may go before this object; the window then goes with it
    QString m_fileName;
    QPointer<HelpWindow> m_window;
};

} // namespace purmok
