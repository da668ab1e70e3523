// The sound player of the window: SDL2 audio in queue mode, the beep when nothing can be played.
#pragma once

#include "document/AudioPlayer.h"
#include "document/WaveSlot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace purmok {

/// Plays a WAV file once in the background on the default output device, in the file's own
/// format (SDL converts where the hardware can't take it). The whole file is read and closed
/// before playFile returns; the samples are queued to the device, so no buffer is shared with
/// SDL's audio thread. A file that can't be played, or a machine without a working audio device,
/// gives the beep instead: nothing here throws or waits for a sound card. SDL's audio subsystem
/// starts at the first play, so a program that never plays starts without it.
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

private:
    /// Reads `path` and queues its samples; the reason when the file can't be played or no
    /// device takes them, else empty.
    std::string queueFile(const std::string& path);
    /// Starts SDL's audio subsystem once; false while it can't be started.
    bool startAudio();
    /// Makes the open device play `rate` samples per second in `sampleFormat` (an SDL audio
    /// format), reopening it only when either differs; false when no device can be opened.
    bool useDevice(std::uint32_t rate, std::uint16_t sampleFormat);
    void closeDevice();

    Failure m_failed;
    bool m_audioStarted = false;
    std::uint32_t m_device = 0; ///< SDL_AudioDeviceID; 0 while no device is open
    std::uint32_t m_deviceRate = 0;
    std::uint16_t m_deviceFormat = 0;
    /// The samples of the last file read, reused from play to play: fresh memory costs a page
    /// fault per 4 KiB on first use, which on some machines outweighs the rest of a play.
    SampleBuffer m_samples;
};

} // namespace purmok
