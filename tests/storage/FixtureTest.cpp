// The reader on WAV files made by other programs, and on every damaged variant of two of them.
#include "storage/WavFile.h"
#include "tests/support/Refusals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace purmok {
namespace {

using test::kindOf;

// A missing file gives an empty vector rather than an error, so the caller has to check for that
// before looping over the bytes.
std::vector<std::uint8_t> fixture(const std::string& name)
{
    std::ifstream in(std::string(PURMOK_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavFixtures, OpenWithTheirTrueFormatAndLength)
{
    struct Case
    {
        const char* file;
        std::optional<RefusalKind> error; ///< none: read
        std::uint32_t rate;
        std::uint16_t bits;
        std::int32_t samples;
        float seconds; ///< samples ÷ rate rounded once to the nearest float
    };
    // The lengths are exact quotients: 2000 ÷ 8000 is 0.25 and 11025 ÷ 22050 is 0.5. Those that
    // don't come out even are written as hexadecimal floats, which name one float without decimal
    // rounding.
    const Case cases[] = {
        {"sox-8000hz-u8-mono.wav", std::nullopt, 8000, 8, 2000, 0.25f},
        {"sox-22050hz-s16-mono.wav", std::nullopt, 22050, 16, 11025, 0.5f},
        // Its "LIST" chunk stands between the format and the samples.
        {"ffmpeg-11025hz-s16-mono-list.wav", std::nullopt, 11025, 16, 3308, 0x1.333f16p-2f},
        {"espeak-22050hz-s16-mono.wav", std::nullopt, 22050, 16, 14084, 0x1.4707a4p-1f},
        {"sox-44100hz-s16-stereo.wav", RefusalKind::UnsupportedWave, 0, 0, 0, 0.0f},
        {"sox-11025hz-ulaw-mono.wav", RefusalKind::UnsupportedWave, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const WavReadOutcome read =
            readWavFile(std::string(PURMOK_TEST_DATA_DIR) + "/" + c.file, WAVEFORMATEX{});
        ASSERT_EQ(kindOf(read.refusal), c.error);
        // The zeros in the refused rows are fillers and are never compared.
        if (c.error) {
            continue;
        }
        EXPECT_EQ(read.sound.Format.nSamplesPerSec, c.rate);
        EXPECT_EQ(read.sound.Format.wBitsPerSample, c.bits);
        EXPECT_EQ(read.sound.Format.cbSize, 0);
        EXPECT_EQ(read.sound.SampleCount, c.samples);
        // The comparison is exact, so a result that was rounded twice and ended one step away
        // would fail.
        EXPECT_EQ(read.sound.Seconds, c.seconds);
    }
}

/// What every answer of the reader must satisfy, whatever the input.
void expectConsistent(const WavReadOutcome& read, std::size_t inputSize)
{
    if (read.refusal) {
        ASSERT_FALSE(read.sound.Data.has_value());
        return;
    }
    // A sound without a buffer counts as zero bytes, so its ByteCount has to be 0.
    const std::size_t held = read.sound.Data ? read.sound.Data->size() : 0;
    // A negative ByteCount turns into a huge number in the cast and fails here.
    ASSERT_EQ(held, static_cast<std::size_t>(read.sound.ByteCount));
    ASSERT_LE(held, inputSize);
    // This must come before the next check, which divides by the block align.
    ASSERT_GT(read.sound.Format.nBlockAlign, 0);
    ASSERT_EQ(read.sound.SampleCount, read.sound.ByteCount / read.sound.Format.nBlockAlign);
}

TEST(WavFixtures, EveryTruncationAndByteChangeGivesAnAnswer)
{
    for (const char* name : {"sox-8000hz-u8-mono.wav", "ffmpeg-11025hz-s16-mono-list.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> original = fixture(name);
        // An empty fixture would let both loops below pass without testing anything.
        ASSERT_FALSE(original.empty());
        // The lengths run from 0 to one byte short of the whole file; the test above reads the
        // whole one.
        for (std::size_t length = 0; length < original.size(); ++length) {
            const std::span<const std::uint8_t> head(original.data(), length);
            expectConsistent(readWavBytes(head, WAVEFORMATEX{}), length);
        }
        std::vector<std::uint8_t> changed = original;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            // Each byte becomes all zeros, all ones, and itself with the top bit flipped: 'R'
            // (0x52) becomes 0x00, 0xFF and 0xD2. In a size field the flip gives a large jump.
            for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF},
                                       static_cast<std::uint8_t>(original[i] ^ 0x80)}) {
                changed[i] = value;
                expectConsistent(readWavBytes(changed, WAVEFORMATEX{}), changed.size());
            }
            // Putting the byte back keeps each variant at no more than one byte away from the
            // original.
            changed[i] = original[i];
        }
    }
}

} // namespace
} // namespace purmok
