// TForm1: stopping and looping what plays, the automatic edit test, the playhead over the
// overview and the cursor at the curve's phase over the edit window.
#include "ui/Unit1.h"

#include "display/Playhead.h"
#include "platform/Heap.h"
#include "processing/CreateWave.h"
#include "processing/CurveLevel.h"
#include "processing/CurvePhase.h"
#include "ui/ClickPanel.h"
#include "ui/GripScrollBar.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/PointCountBox.h"
#include "ui/Texts.h"
#include "ui/UpDown.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace purmok {

namespace {

/// Milliseconds between two frames of the playhead: at most 60 a second.
constexpr int kFrameMs = 17;

/// Calls `action` after each event of `type` that reaches the watched object, once that event
/// has been handled; with `once`, after the first only.
class AfterEvent : public QObject
{
public:
    AfterEvent(QEvent::Type type, bool once, std::function<void()> action, QObject* parent)
        : QObject(parent), m_type(type), m_once(once), m_action(std::move(action))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            if (m_once) {
                watched->removeEventFilter(this);
            }
            QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QEvent::Type m_type;
    bool m_once;
    std::function<void()> m_action;
};

/// What the edit group's test builds from: a change of any of these is a change to hear.
struct EditInputs
{
    std::vector<std::uint8_t> points; ///< the curve's points 0..PointCount − 1
    float Period = 0;
    EditKind mode = EditKind::emWaveform;
    std::int32_t start = 0; ///< the markers' positions
    std::int32_t end = 0;
    int amplitude = 0;
    std::string mixFile;

    friend bool operator==(const EditInputs&, const EditInputs&) = default;
};

} // namespace

/// The window's playback state: the frame timer, the phase of the edit candidate playing, and
/// the inputs the automatic test last built from.
class TransportState : public QObject
{
public:
    using QObject::QObject;

    QTimer frames;
    /// The phases of the edit candidate playing; none for any other sound.
    std::optional<CurvePhaseReader> phase;
    std::optional<EditInputs> tested;
    /// Faults in the heap's pages for the first test's buffers; joined when the window goes.
    std::thread heapFiller;

    ~TransportState() override
    {
        if (heapFiller.joinable()) {
            heapFiller.join();
        }
    }
};

namespace {

EditInputs editInputsOf(const Document& doc)
{
    const MarkerPositions& markers = doc.markers();
    EditInputs inputs;
    inputs.points.assign(doc.Curve().Points.begin(),
                         doc.Curve().Points.begin() + doc.Curve().PointCount);
    inputs.Period = doc.Period();
    inputs.mode = doc.EditMode();
    inputs.start = markers.start();
    inputs.end = markers.end();
    inputs.amplitude = doc.volume();
    inputs.mixFile = doc.MixFileName();
    return inputs;
}

} // namespace

void TForm1::connectTransport()
{
    m_transport = new TransportState(this);
    m_transport->frames.setInterval(kFrameMs);
    m_transport->frames.setTimerType(Qt::PreciseTimer);
    connect(&m_transport->frames, &QTimer::timeout, this, [this] { showPlayback(); });

    connect(Stop1, &QAction::triggered, this, [this] { Stop1Click(); });
    connect(Loop1, &QAction::triggered, this, [this](bool on) { Loop1Click(on); });
    connect(AutoTest1, &QAction::triggered, this, [this](bool on) { AutoTest1Click(on); });

    // A sound started by a test button or "PLAY": followed after the button's own handler.
    for (QPushButton* start : {Button9, Button4, Button1, Button3}) {
        connect(start, &QPushButton::clicked, this, [this] { followPlayback(); });
    }

    // The sound output starts and the memory of the first test's buffers is faulted in, both in
    // the background, once the window's first paint is through (in the event loop's next round):
    // the window comes up as quickly as without them and the first test is as quick as later
    // ones. The heap is reserved here, on the thread that builds the candidates.
    installEventFilter(new AfterEvent(
        QEvent::Paint, true,
        [this] {
            QTimer::singleShot(0, this, [this] {
                guarded(m_messages, [&] {
                    m_doc.preparePlayback();
                    if (!m_transport->heapFiller.joinable()) {
                        m_transport->heapFiller = prepareHeapInBackground(kEditorHeapBytes);
                    }
                });
            });
        },
        m_transport));

    // The ends of a change of the edit group's inputs, each after its own handler: a release
    // after drawing, after a marker drag, on a bar or an up-down; a mode chosen; a button.
    connect(Image1, &ImageView::mouseReleased, this, [this] { changeFinished(); });
    connect(Image2, &ImageView::mouseReleased, this, [this] { changeFinished(); });
    for (QWidget* released :
         std::initializer_list<QWidget*>{SB1, SBHensyu, UpDown1, UpDown2, UpDown3}) {
        released->installEventFilter(new AfterEvent(
            QEvent::MouseButtonRelease, false, [this] { changeFinished(); }, m_transport));
    }
    for (QRadioButton* mode : {H1, H2, H3, H4, H5, H6}) {
        connect(mode, &QRadioButton::clicked, this, [this] { changeFinished(); });
    }
    for (QAbstractButton* shape : std::initializer_list<QAbstractButton*>{
             Button8, BitBtn1, BitBtn2, Button6, SpeedButton2, SpeedButton3}) {
        connect(shape, &QAbstractButton::clicked, this, [this] { changeFinished(); });
    }
    connect(Panel3, &ClickPanel::clicked, this, [this] { changeFinished(); });
    connect(SpinEdit1, &PointCountBox::exited, this, [this] { changeFinished(); });
}

void TForm1::Stop1Click()
{
    guarded(m_messages, [&] {
        m_doc.stopPlaying();
        endPlayback();
    });
}

void TForm1::Loop1Click(bool checked)
{
    guarded(m_messages, [&] { m_doc.setLooping(checked); });
}

void TForm1::AutoTest1Click(bool checked)
{
    // What stands now counts as heard: only a change from here on runs the test.
    m_transport->tested.reset();
    if (checked) {
        m_transport->tested = editInputsOf(m_doc);
    }
}

void TForm1::changeFinished()
{
    if (!AutoTest1->isChecked() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        return;
    }
    EditInputs inputs = editInputsOf(m_doc);
    if (m_transport->tested == inputs) {
        return;
    }
    m_transport->tested = std::move(inputs);
    // The button's own test, so that what is heard is what "適用" commits.
    Button4Click();
    followPlayback();
}

void TForm1::followPlayback()
{
    m_transport->phase.reset();
    if (const std::optional<EditSettings> curve = m_doc.candidateCurve()) {
        m_transport->phase.emplace(*curve, m_doc.CurrentWave().SampleCount,
                                   m_doc.CurrentWave().Format.nSamplesPerSec);
    }
    m_transport->frames.start();
}

void TForm1::showPlayback()
{
    guarded(m_messages, [&] {
        const PlaybackStatus status = m_doc.playback();
        if (status.deviceLost) {
            endPlayback();
            playbackLost();
            return;
        }
        if (!status.playing) {
            endPlayback();
            return;
        }
        const std::int32_t N = m_doc.CurrentWave().SampleCount;
        Image1->setMarkColumn(
            status.sampleCount == N
                ? overviewColumnOfSample(static_cast<std::int32_t>(status.position + 1),
                                         Image1->width(), N)
                : scaledOverviewColumn(status.position, status.sampleCount, Image1->width()));
        int cursor = -1;
        if (m_transport->phase) {
            if (const std::optional<CurvePhase> phase = m_transport->phase->at(status.position)) {
                const int count = m_transport->phase->settings().Curve.PointCount;
                cursor = curveColumnAt(curvePosition(count, phase->Period, phase->t), count,
                                       Image2->width());
            }
        }
        Image2->setMarkColumn(cursor);
    });
}

void TForm1::endPlayback()
{
    m_transport->frames.stop();
    m_transport->phase.reset();
    Image1->setMarkColumn(-1);
    Image2->setMarkColumn(-1);
}

void TForm1::playbackLost()
{
    m_messages.beep();
    m_messages.showMessage(texts::kOutputLost);
}

} // namespace purmok
