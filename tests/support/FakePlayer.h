// A player that plays nothing and records what it was asked to do.
#pragma once

#include "document/AudioPlayer.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace purmok::test {

/// Counts stops and records each played path with the file's bytes at the moment of playing,
/// which is what a real player would have read. What status() answers is set by the test:
/// `playing` becomes false at every stop and true at every play, `position` and the rest are
/// taken as they stand, and `deviceLost` is told once.
class FakePlayer : public AudioPlayer
{
public:
    void stop() override
    {
        ++stops;
        playing = false;
    }
    void playFile(const std::string& path) override
    {
        played.push_back(path);
        std::ifstream in(path, std::ios::binary);
        playedBytes.emplace_back(std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>());
        playing = true;
    }
    void prepare(const WAVEFORMATEX& format) override { prepared.push_back(format); }
    void setLooping(bool on) override { looping = on; }
    PlaybackStatus status() override
    {
        PlaybackStatus s;
        s.playing = playing;
        s.position = position;
        s.sampleCount = sampleCount;
        s.rate = rate;
        s.deviceLost = deviceLost;
        deviceLost = false;
        return s;
    }

    int stops = 0;
    std::vector<std::string> played;
    std::vector<std::vector<char>> playedBytes;
    std::vector<WAVEFORMATEX> prepared;
    bool looping = false;

    // The status the next status() answers.
    bool playing = false;
    std::int64_t position = 0;
    std::int32_t sampleCount = 0;
    std::uint32_t rate = 0;
    bool deviceLost = false;
};

} // namespace purmok::test
