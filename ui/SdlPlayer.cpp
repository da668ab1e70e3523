// Stub until the real player lands.
#include "ui/SdlPlayer.h"

namespace purmok {

SdlPlayer::SdlPlayer() = default;
SdlPlayer::SdlPlayer(std::function<void()> beep) : m_beep(std::move(beep)) {}
SdlPlayer::~SdlPlayer() = default;
void SdlPlayer::stop() {}
void SdlPlayer::playFile(const std::string&) {}

} // namespace purmok
