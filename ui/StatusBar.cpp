// The status bar.
#include "ui/StatusBar.h"

#include "display/StatusNumbers.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"
#include "ui/UserSettings.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

namespace purmok {

namespace {

// savedShown() and setShown() share this key. Under a changed key, a choice saved earlier is no
// longer found and the bar starts hidden.
const QString kShownKey = QStringLiteral("Window/statusBar");

// Gives a QString because the arg() overload that fills several places in one call takes only
// strings.
QString number(std::int64_t n)
{
    return QString::number(n);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Both labels are children of the bar, so Qt deletes them with it. The document is held by
// reference and must outlive the bar.
StatusBar::StatusBar(const Document& doc, Messages& messages, QMainWindow* window,
                     ImageView* overview, std::initializer_list<QWidget*> markers,
                     ImageView* editWindow)
    : QStatusBar(window), m_doc(doc), m_messages(messages), m_overview(overview),
      m_markers(markers), m_editWindow(editWindow), m_selection(new QLabel(this)),
      m_pointer(new QLabel(this))
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false); // the window's size is fixed
    m_selection->setObjectName(QStringLiteral("StatusSelection"));
    m_pointer->setObjectName(QStringLiteral("StatusPointer"));
    for (QLabel* field : {m_selection, m_pointer}) {
        field->setTextFormat(Qt::PlainText);
    }
    // The stretch of 1 gives the selection field the spare width, while the permanent pointer
    // field keeps to the right end.
    addWidget(m_selection, 1);
    addPermanentWidget(m_pointer);
    window->setStatusBar(this);
    setVisible(savedShown());
    overview->installEventFilter(this);
    editWindow->installEventFilter(this);
    // The markers stand on the overview: the pointer over one is over the overview too. They
    // take no move of their own, so tracking them sends their moves here and nowhere else.
    for (QWidget* marker : m_markers) {
        marker->setMouseTracking(true);
        marker->installEventFilter(this);
    }
    // Fills the selection field for the first time. No overview column is set yet, so the pointer
    // field stays empty.
    showSelection();
}

bool StatusBar::savedShown()
{
    return openUserSettings()->value(kShownKey, false).toBool();
}

void StatusBar::setShown(bool on)
{
    // The bar is switched before the settings are opened, so if that throws, the choice still
    // holds for this run.
    guarded(m_messages, [&] {
        setVisible(on);
        openUserSettings()->setValue(kShownKey, on);
    });
}

void StatusBar::showSelection()
{
    const SelectionNumbers s = selectionNumbers(Selection{m_doc.SelStart(), m_doc.SelEnd()},
                                                m_doc.CurrentWave().Format.nSamplesPerSec);
    m_selection->setText(tx(texts::kStatusSelection)
                             .arg(text(s.startSeconds), text(s.endSeconds), number(s.first),
                                  number(s.last), text(s.lengthSeconds), number(s.count)));
    // The column stays put while the sound under it changes, so its numbers are worked out again.
    // Without a column the pointer field is left alone, which keeps any curve numbers in it.
    if (m_overviewColumn) {
        showOverviewPointer();
    }
}

// Only watches: the base class's answer is returned, so the event still reaches its widget.
bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool onOverview = watched == m_overview || m_markers.contains(watched);
    if (onOverview || watched == m_editWindow) {
        guarded(m_messages, [&] { followPointer(watched, event, onOverview); });
    }
    return QStatusBar::eventFilter(watched, event);
}

// Positions go through window coordinates, so a marker's move ends up in the overview's own. With
// a marker's left edge at column 100 of the overview, a move at x = 3 in the marker gives column
// 103.
void StatusBar::followPointer(QObject* watched, QEvent* event, bool onOverview)
{
    if (event->type() == QEvent::MouseMove) {
        // From the widget the move came to, which may be a marker over the overview.
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(
            window(), static_cast<QMouseEvent*>(event)->position().toPoint());
        if (onOverview) {
            m_overviewColumn = m_overview->mapFrom(window(), p).x();
            showOverviewPointer();
        } else {
            // Without this, the next showSelection() would write overview numbers over the
            // curve's.
            m_overviewColumn.reset();
            const QPoint at = m_editWindow->mapFrom(window(), p);
            showCurvePointer(at.x(), at.y());
        }
    } else if (event->type() == QEvent::Leave) {
        m_overviewColumn.reset();
        m_pointer->clear();
    }
}

// Needs m_overviewColumn to be set, as it is dereferenced unchecked; both callers see to that.
// When no numbers come back for the column, the field is blanked.
void StatusBar::showOverviewPointer()
{
    const WaveSlot& sound = m_doc.CurrentWave();
    const std::optional<OverviewPointerNumbers> at =
        overviewPointerNumbers(*m_overviewColumn, sound.SampleCount, sound.Format.nSamplesPerSec);
    m_pointer->setText(
        at ? tx(texts::kStatusOverviewPointer).arg(text(at->seconds), number(at->sample))
           : QString());
}

// Runs only on a move over the edit window, with the curve's point count as it is at that moment.
void StatusBar::showCurvePointer(int x, int y)
{
    const CurvePointerNumbers at = curvePointerNumbers(m_doc.Curve().PointCount, x, y);
    m_pointer->setText(tx(texts::kStatusCurvePointer)
                           .arg(number(at.point), number(at.pointCount), number(at.level)));
}

} // namespace purmok
