// The sound player the document plays its scratch file through.
#pragma once

#include <string>

namespace purmok {

/// Background playback of WAV files. playFile reads the whole file before it returns, so the
/// file may be rewritten while the sound plays; a sound already playing is cut off. A file that
/// can't be played gives the system's beep instead of an error.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;
    virtual void stop() = 0;
    virtual void playFile(const std::string& path) = 0;
};

} // namespace purmok
