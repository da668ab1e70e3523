// Stub until the real player lands: plays nothing.
#pragma once

#include "document/AudioPlayer.h"

#include <functional>

namespace purmok {

class SdlPlayer : public AudioPlayer
{
public:
    SdlPlayer();
    explicit SdlPlayer(std::function<void()> beep);
    ~SdlPlayer() override;
    void stop() override;
    void playFile(const std::string& path) override;

private:
    std::function<void()> m_beep;
};

} // namespace purmok
