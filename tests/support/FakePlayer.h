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
/// which is what a real player would have read.
class FakePlayer : public AudioPlayer
{
public:
    void stop() override { ++stops; }
    void playFile(const std::string& path) override
    {
        played.push_back(path);
        std::ifstream in(path, std::ios::binary);
        playedBytes.emplace_back(std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>());
    }

    int stops = 0;
    std::vector<std::string> played;
    std::vector<std::vector<char>> playedBytes;
};

} // namespace purmok::test
