// The sound player of the window: SDL2 audio in queue mode, the beep when nothing can be played.
#pragma once

#include "document/AudioPlayer.h"
#include "sound/WaveSlot.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace purmok {

/// Plays a WAV file in the background on the default output device, in the file's own format
/// (SDL converts where the hardware can't take it). The whole file is read and closed before
/// playFile returns; the samples are queued to the device, so no buffer is shared with SDL's
/// audio thread. A repeating sound is topped up from the calling thread's event loop, a whole
/// copy at a time, while less than half a second is queued. A file that can't be played, or a
/// machine without a working audio device, gives the beep instead: nothing here throws or waits
/// for a sound card. SDL's audio subsystem starts at the first play, or in the background from
/// prepare(). A device lost during a sound (a headset unplugged, the sound server restarted)
/// ends the sound, is told once by status(), and the next play starts the audio subsystem
/// afresh, so that it plays on whatever output is there by then.
///
/// The device is open only while there is something to play: once a sound has been heard to
/// its end (or stopped) the device is paused, and after kIdleReleaseMs more of silence it is
/// closed, so that the sound server can let its output rest (an open device streams silence to
/// it). The next sound opens a device again, which takes about a millisecond. A device is never
/// closed on the calling thread: SDL waits two of its buffers (some 50 ms) for the last one to
/// sound out, so the closing goes to a thread of its own, and a sound in another format starts
/// on a device opened for it at once, beside the old one still closing (or once that has closed,
/// on a driver that takes one device at a time, as SDL's dummy driver).
class SdlPlayer : public AudioPlayer
{
public:
    /// What the player does instead of a sound; `reason` says why, in the window's language
    /// (SDL's own words in brackets where SDL gave them).
    using Failure = std::function<void(const std::string& reason)>;

    /// Beeps with QApplication::beep().
    SdlPlayer();
    explicit SdlPlayer(std::function<void()> beep);
    explicit SdlPlayer(Failure failed);
    ~SdlPlayer() override;
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    void stop() override;
    void playFile(const std::string& path) override;
    /// Starts SDL's audio subsystem on a thread of its own (the driver loaded, the sound server
    /// reached). The device itself opens with the first sound, whatever its format: an open
    /// device would keep the sound server busy until then. Until the start is done every other
    /// call waits for it, except stop() and status(), which know that nothing plays yet.
    void prepare(const WAVEFORMATEX& format) override;
    void setLooping(bool on) override;
    PlaybackStatus status() override;

    /// Queues further copies of a repeating sound while less than half a second is queued. The
    /// player's own timer calls it every 20 ms while a sound repeats.
    void topUp();

    /// Milliseconds of silence after which the device is closed.
    static constexpr int kIdleReleaseMs = 1000;

private:
    /// Reads `path` and queues its samples; the reason when the file can't be played or no
    /// device takes them, else empty.
    std::string queueFile(const std::string& path);
    /// Starts SDL's audio subsystem once; false while it can't be started.
    bool startAudio();
    /// Makes the open device play `rate` samples per second in `sampleFormat` (an SDL audio
    /// format), reopening it only when either differs; false when no device can be opened.
    bool useDevice(std::uint32_t rate, std::uint16_t sampleFormat);
    /// Pauses the open device and hands it to a thread of its own that closes it; none is open
    /// then. Where no thread can be had it is closed here.
    void retireDevice();
    /// Waits until every retired device is closed.
    void finishClosing();
    /// Closes the device and the audio subsystem, so that the next play starts both afresh.
    void shutDownAudio();
    /// True when the open device was lost; then the sound has ended and the audio is shut down.
    bool deviceWasLost();
    /// Waits for a start begun by prepare().
    void finishStart();
    /// False while prepare()'s start is still running (no sound can be playing then); otherwise
    /// joins that start and returns true.
    bool startFinished();
    /// Keeps the queue of a repeating sound topped up from now on.
    void keepLooping();
    /// Samples handed to the device and not heard yet when the queue is empty: its buffer.
    std::int64_t heardSamples();
    /// Cuts a repeating sound's queue at the end of the copy being heard.
    void endAfterThisCopy();
    /// True when no sound is being heard any more (none was queued, it was stopped, or its last
    /// sample has sounded); then the sound is over.
    bool soundOver();
    /// The idle timer's check: pauses the device once the sound is over, and retires it after
    /// kIdleReleaseMs of that.
    void checkIdle();

    Failure m_failed;
    bool m_audioStarted = false;
    std::uint32_t m_device = 0; ///< SDL_AudioDeviceID; 0 while no device is open
    std::uint32_t m_deviceRate = 0;
    std::uint16_t m_deviceFormat = 0;
    std::uint16_t m_deviceBufferSamples = 0; ///< samples of one device buffer
    /// The samples of the last file read, reused from play to play: fresh memory costs a page
    /// fault per 4 KiB on first use, which on some machines outweighs the rest of a play. A
    /// repeating sound is queued again from here.
    SampleBuffer m_samples;

    std::thread m_starter;                ///< prepare()'s start, joined before the next call
    std::atomic<bool> m_startDone{false}; ///< the start has finished its work
    /// The closings of retired devices, each on a thread of its own; those finished are dropped
    /// at the next retirement.
    std::vector<std::future<void>> m_closing;

    // The sound being played, if any.
    bool m_active = false;          ///< queued and neither stopped nor over
    bool m_looping = false;         ///< repeat each sound until stopped
    std::int32_t m_soundBytes = 0;  ///< bytes of one copy, whole samples
    std::uint16_t m_blockAlign = 1; ///< bytes a sample of the sound
    std::int64_t m_handedBytes = 0; ///< bytes queued for the sound so far, every copy
    /// When the queue was first seen empty: the device's last buffer sounds from then on.
    std::optional<std::chrono::steady_clock::time_point> m_drainedAt;
    bool m_lostToTell = false; ///< a lost device that status() has not told yet
    QTimer m_loopTimer;
    /// Checks, while a device is open, whether it has gone idle.
    QTimer m_idleTimer;
    /// When the open device was first found with nothing to play; empty while a sound plays.
    std::optional<std::chrono::steady_clock::time_point> m_idleSince;
};

} // namespace purmok
