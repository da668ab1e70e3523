// The transport: stop and loop, the automatic edit test, the playhead and the phase cursor.
#include "ui/Transport.h"

#include "display/Playhead.h"
#include "platform/Heap.h"
#include "processing/CurveLevel.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace purmok {

namespace {

/// Milliseconds between two frames of the playhead: at most 60 a second.
constexpr int kFrameMs = 17;

} // namespace

Transport::Transport(Document& doc, Messages& messages, QWidget* window, ImageView* overview,
                     ImageView* editWindow, std::function<void()> editTest)
    : QObject(window), m_doc(doc), m_messages(messages), m_overview(overview),
      m_editWindow(editWindow), m_editTest(std::move(editTest))
{
    m_frames.setInterval(kFrameMs);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &Transport::showPlayback);
    // A gesture has ended when the event loop goes idle with no button held: every handler it
    // ran has returned then, a dialog it opened included, whatever control or menu it came from.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Transport::gestureEnded);
    window->installEventFilter(this);
}

Transport::~Transport()
{
    if (m_heapFiller.joinable()) {
        m_heapFiller.join();
    }
}

bool Transport::eventFilter(QObject* watched, QEvent* event)
{
    // The window's first paint: the output and the heap are made ready once it is through, in the
    // event loop's next round, so the window comes up as quickly as without them.
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &Transport::prepareInBackground);
    }
    return false;
}

void Transport::prepareInBackground()
{
    guarded(m_messages, [&] {
        m_doc.preparePlayback();
        // Reserved here, on the thread that builds the candidates; faulted in on another.
        if (!m_heapFiller.joinable()) {
            m_heapFiller = prepareHeapInBackground(kEditorHeapBytes);
        }
    });
}

void Transport::stop()
{
    guarded(m_messages, [&] {
        m_doc.stopPlaying();
        endPlayback();
    });
}

void Transport::setLooping(bool on)
{
    guarded(m_messages, [&] { m_doc.setLooping(on); });
}

void Transport::setAutomaticTest(bool on)
{
    m_automaticTest = on;
    m_testedRevision = m_doc.editRevision();
}

void Transport::gestureEnded()
{
    if (!m_automaticTest || m_doc.editRevision() == m_testedRevision ||
        QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget()) {
        return;
    }
    m_testedRevision = m_doc.editRevision();
    // The button's own test, so that what is heard is what "適用" commits.
    m_editTest();
    followPlayback();
}

void Transport::followPlayback()
{
    m_phase.reset();
    if (const std::optional<EditSettings> curve = m_doc.candidateCurve()) {
        m_phase.emplace(*curve, m_doc.CurrentWave().SampleCount,
                        m_doc.CurrentWave().Format.nSamplesPerSec);
    }
    if (m_doc.PreviewState() == PreviewKind::psEdit) {
        m_testedRevision = m_doc.editRevision(); // heard: the automatic test has nothing new
    }
    m_frames.start();
}

void Transport::showPlayback()
{
    guarded(m_messages, [&] {
        const PlaybackStatus status = m_doc.playback();
        if (status.deviceLost) {
            endPlayback();
            m_messages.showMessage(txs(texts::kOutputLost));
            return;
        }
        if (!status.playing) {
            endPlayback();
            return;
        }
        m_overview->setMarkColumn(playheadColumn(status.position, status.sampleCount,
                                                 m_doc.CurrentWave().SampleCount,
                                                 m_overview->width()));
        int cursor = -1;
        if (m_phase) {
            if (const std::optional<CurvePhase> phase = m_phase->at(status.position)) {
                const int count = m_phase->settings().Curve.PointCount;
                cursor = curveColumnAt(curvePosition(count, phase->Period, phase->t), count,
                                       m_editWindow->width());
            }
        }
        m_editWindow->setMarkColumn(cursor);
    });
}

void Transport::endPlayback()
{
    m_frames.stop();
    m_phase.reset();
    m_overview->setMarkColumn(-1);
    m_editWindow->setMarkColumn(-1);
}

} // namespace purmok
