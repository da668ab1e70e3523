// Sample conversion and the format change: the rounding points of TypeHenkan, the held last
// sample, the fast converter against the step-by-step form, and the candidate HenkanWave builds.
#include "processing/Conversion.h"

#include "base/Errors.h"
#include "base/Numeric.h"
#include "storage/WavFile.h"
#include "tests/support/TestDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace purmok {
namespace {

/// The conversion exactly as its steps read, every real in extended precision, with the two
/// mends the fast form also has: a position that is not a number (a zero rate) is held like one
/// past the end, and a held position whose float rounded up past the last sample reads the last
/// sample instead of the bytes after the source.
std::int32_t stepByStepTypeHenkan(const WAVEFORMATEX& srcFormat, const std::uint8_t* srcData,
                                  std::int32_t count, const WAVEFORMATEX& dstFormat,
                                  std::int32_t index)
{
    if (count <= 0) {
        return dstFormat.nBlockAlign == 1 ? 128 : 0;
    }
    const float ratio =
        f32(Extended(count) /
            ((Extended(dstFormat.nSamplesPerSec) / Extended(srcFormat.nSamplesPerSec)) *
             Extended(count)));
    float pos = f32(Extended(index) * ratio);
    if (!(Extended(pos) <= Extended(count - 1))) {
        pos = f32(Extended(count - 1));
    }
    std::int64_t j = truncToInt64(pos);
    float f = f32(Extended(pos) - Extended(j));
    if (j > count - 1) {
        j = count - 1;
        f = 0;
    }
    const std::int64_t next = (j + 1) % count;
    float l = 32768;
    if (srcFormat.nBlockAlign == 1) {
        const int s0 = srcData[j];
        const int s1 = srcData[next];
        l = f32((Extended(s1 - s0) * f + s0) * 256);
    } else if (srcFormat.nBlockAlign == 2) {
        const int s0 = readSample16(srcData, j);
        const int s1 = readSample16(srcData, next);
        l = f32((Extended(s1 - s0) * f + s0) + 32768);
    }
    if (dstFormat.nBlockAlign == 1) {
        return clamp8(roundHalfEven(Extended(l) / 256));
    }
    if (dstFormat.nBlockAlign == 2) {
        return clamp16(roundHalfEven(Extended(l)) - 32768);
    }
    return 0;
}

std::vector<std::uint8_t> bytes16(const std::vector<std::int32_t>& values)
{
    std::vector<std::uint8_t> out(values.size() * 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        writeSample16(out.data(), static_cast<std::int64_t>(i), values[i]);
    }
    return out;
}

std::vector<std::uint8_t> bytes8(const std::vector<std::int32_t>& values)
{
    return {values.begin(), values.end()};
}

/// Target samples 0..count − 1 through TypeHenkan.
std::vector<std::int32_t> convertEach(const WAVEFORMATEX& src,
                                      const std::vector<std::uint8_t>& data,
                                      const WAVEFORMATEX& dst, std::int32_t count)
{
    const auto srcCount = static_cast<std::int32_t>(data.size() / src.nBlockAlign);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < count; ++i) {
        out.push_back(TypeHenkan(src, data.data(), srcCount, dst, i));
    }
    return out;
}

TEST(ConversionTest, SameFormatGivesEverySampleBack)
{
    std::vector<std::int32_t> all8;
    for (int v = 0; v <= 255; ++v) {
        all8.push_back(v);
    }
    const WAVEFORMATEX f8 = pcmFormat(11025, 1);
    EXPECT_EQ(convertEach(f8, bytes8(all8), f8, 256), all8);

    std::vector<std::int32_t> all16;
    for (int v = -32768; v <= 32767; ++v) {
        all16.push_back(v);
    }
    const WAVEFORMATEX f16 = pcmFormat(44100, 2);
    EXPECT_EQ(convertEach(f16, bytes16(all16), f16, 65536), all16);
}

TEST(ConversionTest, WidthChangeRoundsHalvesToEven)
{
    struct Case
    {
        std::uint16_t srcAlign;
        std::int32_t value;
        std::uint16_t dstAlign;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1, 0, 2, -32768},  {1, 128, 2, 0},     {1, 255, 2, 32512},
        {2, 0, 1, 128},     {2, 128, 1, 128},   // 128.5 rounds to 128
        {2, 384, 1, 130},                       // 129.5 rounds to 130
        {2, 32767, 1, 255},                     // 65535 ÷ 256 rounds to 256, limited
        {2, -32768, 1, 0},  {2, -128, 1, 128},  // 127.5 rounds to 128
        {2, -129, 1, 127},  {2, 32639, 1, 255}, // 254.99... rounds to 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " from block align " << c.srcAlign);
        const std::vector<std::uint8_t> data =
            c.srcAlign == 1 ? bytes8({c.value}) : bytes16({c.value});
        EXPECT_EQ(TypeHenkan(pcmFormat(22050, c.srcAlign), data.data(), 1,
                             pcmFormat(22050, c.dstAlign), 0),
                  c.expected);
    }
}

TEST(ConversionTest, RateChangeInterpolatesAndHoldsTheLastSample)
{
    struct Case
    {
        const char* name;
        std::uint32_t srcRate;
        std::vector<std::int32_t> source; // 8-bit
        std::uint32_t dstRate;
        std::int32_t count;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        // Midpoints round halves to even: 100.5 gives 100, 101.5 gives 102.
        {"double", 11025, {100, 101, 102}, 22050, 6, {100, 100, 101, 102, 102, 102}},
        // The last three positions lie past the last sample and are held there.
        {"quadruple",
         11025,
         {0, 40, 200},
         44100,
         14,
         {0, 10, 20, 30, 40, 80, 120, 160, 200, 200, 200, 200, 200, 200}},
        // No smoothing: every fourth sample.
        {"quarter", 44100, {9, 1, 2, 3, 50, 5, 6, 7, 77, 8}, 11025, 3, {9, 50, 77}},
        {"half", 22050, {9, 1, 50, 5, 77}, 11025, 3, {9, 50, 77}},
        {"one sample", 11025, {33}, 44100, 5, {33, 33, 33, 33, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertEach(pcmFormat(c.srcRate, 1), bytes8(c.source), pcmFormat(c.dstRate, 1),
                              c.count),
                  c.expected);
    }
    // Far past the end the last sample is still held.
    const std::vector<std::uint8_t> data = bytes8({1, 2, 3});
    EXPECT_EQ(TypeHenkan(pcmFormat(11025, 1), data.data(), 3, pcmFormat(44100, 1), 2000000000), 3);
}

TEST(ConversionTest, EmptySourceAndUnknownBlockAlignGiveSilenceOrZero)
{
    struct Case
    {
        const char* name;
        std::uint16_t srcAlign;
        std::int32_t srcCount;
        std::uint16_t dstAlign;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"empty to 8-bit", 1, 0, 1, 128},         {"empty to 16-bit", 2, 0, 2, 0},
        {"empty to unknown", 1, 0, 3, 0},         {"unknown source to 8-bit", 3, 2, 1, 128},
        {"unknown source to 16-bit", 4, 2, 2, 0}, {"to unknown target", 1, 2, 4, 0},
    };
    const std::vector<std::uint8_t> data(8, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t index : {0, 1, 5}) {
            EXPECT_EQ(TypeHenkan(pcmFormat(11025, c.srcAlign),
                                 c.srcCount == 0 ? nullptr : data.data(), c.srcCount,
                                 pcmFormat(22050, c.dstAlign), index),
                      c.expected);
        }
    }
}

TEST(ConversionTest, HeldPositionBeyondFloatPrecisionReadsTheLastSample)
{
    // count − 1 = 2^24 + 3 rounds up to the float 2^24 + 4, one past the last sample.
    const std::int32_t count = (1 << 24) + 4;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(count), 0);
    data.back() = 7;
    EXPECT_EQ(TypeHenkan(pcmFormat(11025, 1), data.data(), count, pcmFormat(11025, 1), count + 100),
              7);
}

/// A random format: mostly the editor's rates and widths, sometimes any rate (0 included) or
/// block align.
WAVEFORMATEX randomFormat(std::mt19937& gen)
{
    const std::uint32_t rates[] = {8000, 11025, 22050, 44100, 48000, 1, 3, 0};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::uint32_t> anyRate(1, 0xFFFFFFFFu);
    const int r = pick(gen);
    const std::uint32_t rate = r < 8 ? rates[r] : anyRate(gen);
    const int a = pick(gen);
    const auto align = static_cast<std::uint16_t>(a < 4 ? 1 : (a < 9 ? 2 : 3));
    WAVEFORMATEX f = pcmFormat(1, align);
    f.nSamplesPerSec = rate;
    return f;
}

TEST(ConversionTest, FastConverterMatchesTheStepByStepForm)
{
    std::mt19937 gen(20261215);
    std::uniform_int_distribution<int> byteDist(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::int32_t> anyIndex(0, 0x7FFFFFFF);
    int compared = 0;
    while (compared < 1000000) {
        const WAVEFORMATEX src = randomFormat(gen);
        const WAVEFORMATEX dst = randomFormat(gen);
        std::uniform_int_distribution<std::int32_t> countDist(pick(gen) == 0 ? 0 : 1, 300);
        const std::int32_t count = countDist(gen);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(count) * 2 + 1);
        for (std::uint8_t& b : data) {
            b = static_cast<std::uint8_t>(byteDist(gen));
        }
        const SampleConverter converter(src, data.data(), count, dst);
        std::uniform_int_distribution<std::int32_t> nearIndex(0, 4 * count + 8);
        for (int k = 0; k < 100; ++k, ++compared) {
            const std::int32_t index = pick(gen) == 0 ? anyIndex(gen) : nearIndex(gen);
            const std::int32_t expected = stepByStepTypeHenkan(src, data.data(), count, dst, index);
            ASSERT_EQ(converter(index), expected)
                << "rates " << src.nSamplesPerSec << " to " << dst.nSamplesPerSec
                << ", block aligns " << src.nBlockAlign << " to " << dst.nBlockAlign << ", count "
                << count << ", index " << index;
        }
        // A run from any start gives what the single samples give: before 0, near the source
        // and across 2^29, where the running position stops being exact.
        {
            const int where = pick(gen);
            const std::int32_t first = where == 0   ? (1 << 29) - nearIndex(gen)
                                       : where == 1 ? -nearIndex(gen)
                                                    : nearIndex(gen);
            const std::int32_t n = 1 + nearIndex(gen);
            std::vector<std::int32_t> values(static_cast<std::size_t>(n));
            converter.values(first, n, values.data());
            for (std::int32_t i = 0; i < n; ++i) {
                ASSERT_EQ(values[static_cast<std::size_t>(i)], converter(first + i))
                    << "run from " << first << ", sample " << i;
            }
        }
        // The whole-run form gives what the single samples give.
        if (dst.nBlockAlign == 1 || dst.nBlockAlign == 2) {
            const std::int32_t n = 2 * count + 3;
            std::vector<std::uint8_t> run(static_cast<std::size_t>(n) * dst.nBlockAlign);
            converter.convert(run.data(), n);
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t stored = dst.nBlockAlign == 1 ? run[static_cast<std::size_t>(i)]
                                                                 : readSample16(run.data(), i);
                ASSERT_EQ(stored, converter(i)) << "run sample " << i;
            }
        }
    }
}

// Long sources, where runs of sixteen samples take the vector loops (picked from a window of
// the source, or gathered when the rate ratio spreads them wider), against the step-by-step
// form: every pair of widths, rates up and down, runs from anywhere, up to the held end.
TEST(ConversionTest, LongSourcesGiveTheStepByStepSamplesInEveryRun)
{
    std::mt19937 gen(20270103);
    std::uniform_int_distribution<int> byteDist(0, 255);
    const std::int32_t count = 200000;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(count) * 2);
    for (std::uint8_t& b : data) {
        b = static_cast<std::uint8_t>(byteDist(gen));
    }
    const std::pair<std::uint32_t, std::uint32_t> rates[] = {
        {22050, 44100}, {11025, 44100}, {44100, 22050}, {48000, 44100},
        {44100, 11025}, {8000, 44100},  {44100, 44100}, {96000, 22050}};
    std::uniform_int_distribution<std::int32_t> startDist(0, 4 * count);
    for (const auto& [from, to] : rates) {
        for (const std::uint16_t srcAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
            for (const std::uint16_t dstAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
                const WAVEFORMATEX src = pcmFormat(from, srcAlign);
                const WAVEFORMATEX dst = pcmFormat(to, dstAlign);
                const SampleConverter converter(src, data.data(), count, dst);
                for (int k = 0; k < 6; ++k) {
                    const std::int32_t first = k == 0 ? 0 : startDist(gen);
                    const std::int32_t n = 3000;
                    std::vector<std::int32_t> values(static_cast<std::size_t>(n));
                    converter.values(first, n, values.data());
                    for (std::int32_t i = 0; i < n; ++i) {
                        ASSERT_EQ(values[static_cast<std::size_t>(i)],
                                  stepByStepTypeHenkan(src, data.data(), count, dst, first + i))
                            << from << " to " << to << " Hz, " << srcAlign << " to " << dstAlign
                            << " bytes, sample " << first + i;
                    }
                }
            }
        }
    }
}

/// A sound of `bytes` at `rate` with `blockAlign` bytes a sample. Its Seconds is stale on
/// purpose: the candidate's length must be computed afresh.
WaveSlot soundOf(std::uint32_t rate, std::uint16_t blockAlign, std::vector<std::uint8_t> bytes)
{
    WaveSlot sound;
    sound.Format = pcmFormat(rate, blockAlign);
    sound.ByteCount = static_cast<std::int32_t>(bytes.size());
    sound.SampleCount = sound.ByteCount / blockAlign;
    sound.Seconds = 123.0f;
    if (!bytes.empty()) {
        sound.Data = std::move(bytes);
    }
    return sound;
}

TEST(HenkanWaveTest, CountsFormatAndSecondsOfTheCandidate)
{
    struct Case
    {
        const char* name;
        std::uint32_t rate;
        std::uint16_t blockAlign;
        std::int32_t count;
        FormatChoice choice;
        std::int32_t expectedCount;
    };
    const Case cases[] = {
        // f32(11025 ÷ 8000) lies just below 1.378125: 440.999... truncates to 440.
        {"8000 Hz to 11025 Hz", 8000, 1, 320, {11025, false}, 440},
        {"one second up to 44100 Hz 16-bit", 11025, 1, 11025, {44100, true}, 44100},
        {"odd count halved", 22050, 2, 11, {11025, false}, 5},
        {"quartered", 44100, 2, 10, {11025, true}, 2},
        {"same format", 22050, 1, 7, {22050, false}, 7},
        {"empty", 11025, 1, 0, {22050, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.count) * c.blockAlign);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        const WaveSlot current = soundOf(c.rate, c.blockAlign, bytes);
        const WaveSlot out = HenkanWave(current, c.choice);

        const std::uint16_t align = c.choice.sixteenBit ? 2 : 1;
        EXPECT_EQ(out.Format, pcmFormat(c.choice.rate, align));
        EXPECT_EQ(out.SampleCount, c.expectedCount);
        EXPECT_EQ(out.ByteCount, c.expectedCount * align);
        EXPECT_EQ(out.Seconds, f32(Extended(c.expectedCount) / c.choice.rate));
        EXPECT_EQ(out.Data.has_value(), c.expectedCount > 0);
        // Sample for sample as TypeHenkan gives it.
        for (std::int32_t i = 0; i < c.expectedCount; ++i) {
            const std::int32_t stored = align == 1 ? (*out.Data)[static_cast<std::size_t>(i)]
                                                   : readSample16(out.Data->data(), i);
            ASSERT_EQ(stored,
                      TypeHenkan(current.Format, current.Data->data(), c.count, out.Format, i))
                << "sample " << i;
        }
    }
}

TEST(HenkanWaveTest, KeepsTheFieldsTheChoiceDoesNotSet)
{
    WaveSlot current = soundOf(22050, 2, std::vector<std::uint8_t>(8, 0));
    current.Format.wFormatTag = 3;
    current.Format.cbSize = 2;
    const WaveSlot out = HenkanWave(current, {11025, false});
    EXPECT_EQ(out.Format.wFormatTag, 3);
    EXPECT_EQ(out.Format.nChannels, 1);
    EXPECT_EQ(out.Format.cbSize, 2);
}

TEST(HenkanWaveTest, TooLargeResultChangesNothing)
{
    // A file may declare 1 sample a second: ten seconds of it at 44100 Hz are still fine, but a
    // long one would need more than 2^31 bytes.
    test::TestDocument t;
    t.doc.adoptSound(soundOf(1, 1, std::vector<std::uint8_t>(100000, 128)), t.dir.file("slow.wav"),
                     true);
    t.doc.setFormatChoice({44100, false});
    t.doc.Test(PreviewKind::psEdit);
    const int stopsBefore = t.player.stops;
    EXPECT_THROW(t.doc.Apply(PreviewKind::psFormat), SizeError);
    EXPECT_EQ(t.doc.PreviewState(), PreviewKind::psEdit);
    EXPECT_EQ(t.doc.CurrentWave().SampleCount, 100000);
    EXPECT_EQ(t.player.stops, stopsBefore);
    EXPECT_TRUE(t.doc.Saved());
}

} // namespace
} // namespace purmok
