// The transport beside the window's design: stopping and looping what plays, the automatic edit
// test, the playhead over the overview and the cursor at the curve's phase over the edit window.
#pragma once

#include "document/Document.h"
#include "document/Messages.h"
#include "processing/CurvePhase.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace purmok {

class ImageView;

/// The 再生 menu's transport and what is drawn while a sound plays. The window owns it and wires
/// it: the menu items to stop, setLooping and setAutomaticTest; the buttons that start a sound
/// to followPlayback.
class Transport : public QObject
{
    Q_OBJECT
public:
    /// `overview` and `editWindow` (Image1, Image2) take the playhead and the phase cursor;
    /// `editTest` is the edit group's test button, which the automatic test presses. Prepares
    /// the sound output and the heap for the first test once `window` has first been painted.
    Transport(Document& doc, Messages& messages, QWidget* window, ImageView* overview,
              ImageView* editWindow, std::function<void()> editTest);
    ~Transport() override;

    /// Stops whatever plays, at once; the candidate stays built.
    void stop();
    /// "ループ再生(&L)": tests and "PLAY" repeat from now on, or not.
    void setLooping(bool on);
    /// "自動テスト(&A)": from now on, whenever a gesture ends and the edit's inputs have changed
    /// since the last edit test, the edit test runs; what stands now counts as heard.
    void setAutomaticTest(bool on);
    /// A sound was started: the playhead (and for a curve-shaped edit candidate the phase
    /// cursor) follow it until it ends.
    void followPlayback();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The event loop is about to wait, idle: with the automatic test on, no mouse button down,
    /// no menu or dialog open and the edit's inputs changed since the last edit test, it runs the
    /// edit test.
    void gestureEnded();
    void showPlayback(); ///< one frame of the playhead and the cursor
    void endPlayback();  ///< the playhead and the cursor go
    /// The sound output and the first test's heap, once the window has been painted.
    void prepareInBackground();

    Document& m_doc;
    Messages& m_messages;
    ImageView* m_overview;
    ImageView* m_editWindow;
    std::function<void()> m_editTest;
    QTimer m_frames;
    bool m_automaticTest = false;
    /// The edit revision the last edit test heard.
    std::uint64_t m_testedRevision = 0;
    /// The phases of the edit candidate playing; none for any other sound.
    std::optional<CurvePhaseReader> m_phase;
    /// Faults in the heap's pages for the first test's buffers; joined when the transport goes.
    std::thread m_heapFiller;
};

} // namespace purmok
