// The sound player the document plays its scratch file through.
#pragma once

#include "sound/WaveFormat.h"

#include <cstdint>
#include <string>

namespace purmok {

/// What a player is playing and where, as the user hears it.
struct PlaybackStatus
{
    bool playing = false;         ///< a sound is being heard
    std::int64_t position = 0;    ///< the sample being heard, 0-based; within the copy being heard
                                  ///< when the sound repeats
    std::int32_t sampleCount = 0; ///< samples of the sound (of one copy)
    std::uint32_t rate = 0;       ///< its samples per second
    /// The output device went away during the sound, which has then ended. True in the one
    /// status that first tells it, so that it is reported once.
    bool deviceLost = false;
};

/// Background playback of WAV files. playFile reads the whole file before it returns, so the
/// file may be rewritten while the sound plays; a sound already playing is cut off. A file that
/// can't be played gives the system's beep instead of an error.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;
    /// Ends the sound at once, a repeating one included.
    virtual void stop() = 0;
    virtual void playFile(const std::string& path) = 0;
    // A player that plays nowhere (the command line's, the tests') needs none of the following.

    /// Gets the output ready for sounds in `format` without waiting for it; a play before it is
    /// ready waits for it. Nothing is heard.
    virtual void prepare(const WAVEFORMATEX& /*format*/) {}
    /// On: each sound played from now on repeats without a gap until stop() or the next play,
    /// and a sound playing now goes on repeating. Off: the copy being heard is the last one.
    virtual void setLooping(bool /*on*/) {}
    virtual PlaybackStatus status() { return {}; }
};

} // namespace purmok
