// What the benchmarks share: a document's quiet player and messages, and a scratch folder.
#pragma once

#include "document/AudioPlayer.h"
#include "document/Document.h"
#include "document/Messages.h"
#include "sound/WaveSlot.h"

#include <filesystem>
#include <string>

namespace purmok::bench {

/// Plays nothing: a benchmark measures the build, not the sound card.
class QuietPlayer : public AudioPlayer
{
public:
    void stop() override {}
    void playFile(const std::string&) override {}
};

/// Shows nothing and answers every question with its safe answer.
class QuietMessages : public Messages
{
public:
    void beep() override {}
    void showError(const std::string&) override {}

protected:
    void messageBox(const std::string&) override {}
    ConfirmAnswer confirmBox(const std::string&) override { return ConfirmAnswer::Cancel; }
    bool warningBox(const std::string&) override { return false; }
};

/// For a document whose benchmark builds only the length candidate: the edit and format builders
/// give an empty sound.
class NoBuilders : public CandidateBuilders
{
public:
    WaveSlot CreateWave(const WaveSlot&, const EditSettings&, std::uint32_t&,
                        const WaveSlot*) const override
    {
        return {};
    }
    WaveSlot HenkanWave(const WaveSlot&, FormatChoice) const override { return {}; }
};

/// A folder for the files a benchmark writes, ending in the path separator.
inline std::string benchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

/// `bytes` bytes of repeatable noise: the same sound in every run.
inline SampleBuffer noiseBytes(std::size_t bytes)
{
    SampleBuffer data(bytes);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : data) {
        x = x * 1664525U + 1013904223U;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return data;
}

} // namespace purmok::bench
