// Every edit on sounds of at most one whole sample, whatever selection it is handed: no edit reads
// or writes outside the sound, and each gives the result its rule gives there.
#include "processing/CreateWave.h"

#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purmok {
namespace {

/// A sound of raw bytes: `byteCount` div `blockAlign` whole samples, as the reader makes it.
WaveSlot rawSound(std::uint16_t blockAlign, SampleBuffer bytes)
{
    WaveSlot sound;
    sound.Format = pcmFormat(11025, blockAlign);
    sound.ByteCount = static_cast<std::int32_t>(bytes.size());
    sound.SampleCount = sound.ByteCount / blockAlign;
    sound.Seconds = f32(Extended(sound.SampleCount) / 11025);
    if (!bytes.empty()) {
        sound.Data = std::move(bytes);
    }
    return sound;
}

struct TinySound
{
    const char* what;
    WaveSlot sound;
};

/// The expected bytes of one mode on each of the tiny sounds, in the order of tinySounds().
struct ModeCase
{
    const char* what;
    EditKind mode;
    int level;
    std::vector<SampleBuffer> expected;
};

std::vector<TinySound> tinySounds()
{
    return {
        {"an empty 8-bit data chunk", rawSound(1, {})},
        {"an empty 16-bit data chunk", rawSound(2, {})},
        {"one byte of a 16-bit sound", rawSound(2, {0x5A})},
        {"one 8-bit sample", rawSound(1, {200})},
        {"one 16-bit sample of 1000", rawSound(2, {0xE8, 0x03})},
        {"one 16-bit sample and a part-sample", rawSound(2, {0xE8, 0x03, 0x5A})},
    };
}

TEST(TinySoundTest, EveryEditKeepsToTheSoundWhateverTheSelection)
{
    using enum EditKind;
    // Without a whole sample every edit but delete gives the bytes back; delete leaves one sample
    // of silence. With one sample the selection is that sample.
    const SampleBuffer silence8{128};
    const SampleBuffer silence16{0, 0};
    const ModeCase modes[] = {
        // Level 0 at amplitude 100: 8-bit trunc(s − 127.5), 16-bit trunc(s − 32767.5).
        {"waveform", emWaveform, 0, {{}, {}, {0x5A}, {72}, {0xE9, 0x83}, {0xE9, 0x83, 0x5A}}},
        {"volume", emVolume, 0, {{}, {}, {0x5A}, {128}, {0, 0}, {0, 0, 0x5A}}},
        {"noise", emNoise, 0, {{}, {}, {0x5A}, {200}, {0xE8, 0x03}, {0xE8, 0x03, 0x5A}}},
        // One sample read at step 1 passes the selection at once: the length rule gives −1.
        {"pitch", emPitch, 50, {{}, {}, {0x5A}, silence8, silence16, silence16}},
        {"delete", emDelete, 50, {silence8, silence16, silence16, silence8, silence16, silence16}},
        // A source of 255 at level 99 drives every sample to the top of its range.
        {"mixing", emMixing, 99, {{}, {}, {0x5A}, {255}, {0xFF, 0x7F}, {0xFF, 0x7F, 0x5A}}},
    };
    // The marker formula gives 1 or 0 on a sound without a whole sample; the rest lie outside
    // any of these sounds.
    const std::pair<std::int32_t, std::int32_t> selections[] = {
        {1, 0}, {0, 1}, {1, 1}, {0, 0}, {416, 416}, {2, 9}, {-3, 7}, {9, -3},
    };
    const WaveSlot source = rawSound(1, {255});
    const std::vector<TinySound> sounds = tinySounds();
    for (const ModeCase& m : modes) {
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const WaveSlot& current = sounds[i].sound;
            for (const auto& [selStart, selEnd] : selections) {
                SCOPED_TRACE(std::string(m.what) + " on " + sounds[i].what + ", selection " +
                             std::to_string(selStart) + ":" + std::to_string(selEnd));
                EditSettings settings;
                settings.EditMode = m.mode;
                settings.SelStart = selStart;
                settings.SelEnd = selEnd;
                settings.Curve.Points.fill(static_cast<std::uint8_t>(m.level));
                std::uint32_t seed = 0;
                const WaveSlot out = buildEdit(current, settings, seed, &source);

                const SampleBuffer& expected = m.expected[i];
                EXPECT_EQ(out.Data.value_or(SampleBuffer{}), expected);
                EXPECT_EQ(out.Data.has_value(), !expected.empty());
                EXPECT_EQ(out.ByteCount, static_cast<std::int32_t>(expected.size()));
                EXPECT_EQ(out.SampleCount,
                          static_cast<std::int32_t>(expected.size()) / current.Format.nBlockAlign);
                EXPECT_EQ(out.Format, current.Format);
                EXPECT_EQ(out.Seconds,
                          out.SampleCount == 0 ? 0.0f : static_cast<float>(1.0L / 11025));
            }
        }
    }
}

} // namespace
} // namespace purmok
