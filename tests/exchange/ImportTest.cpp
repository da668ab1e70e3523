// Import: files of every form libsndfile reads become a mono 8- or 16-bit sound at one of the
// editor's rates, their channels' mean; refusals; the choice offered first; the name taken.
#include "exchange/Import.h"

#include "storage/WavFile.h"
#include "tests/exchange/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>

namespace purmok {
namespace {

using test::sineAt;
using test::TempDir;

/// The test signal of channel c: a 440 Hz sine of its own amplitude and phase, so that the mean
/// differs from any one channel, from their sum and from a mean that drops a channel.
double channelValue(std::int64_t i, int c, int rate)
{
    // Channel 0 has amplitude 0.2 and phase 0, channel 3 amplitude 0.65 and phase 2.1, so the
    // four-channel files stay below full scale and no sample is clipped on writing. meanValue()
    // repeats these constants, so a change here must be made there too.
    return sineAt(i, rate, 440.0, 0.2 + 0.15 * c, 0.7 * c);
}

// Takes a time in seconds, not a frame number, because an imported sound may run at another rate
// than its file: the mean is compared at the moment an output sample stands for.
double meanValue(double t, int channels)
{
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
        sum += (0.2 + 0.15 * c) * std::sin(2 * std::numbers::pi * 440.0 * t + 0.7 * c);
    }
    return sum / channels;
}

/// Sample i of an imported sound, full scale ±1.
double importedAt(const WaveSlot& sound, std::int64_t i)
{
    // Imported sounds are mono, so a block of two bytes is one signed 16-bit sample. One byte is
    // an unsigned sample with silence at 128: 192 gives (192 − 128) / 128 = 0.5.
    if (sound.Format.nBlockAlign == 2) {
        return readSample16(sound.Data->data(), i) / 32768.0;
    }
    return ((*sound.Data)[static_cast<std::size_t>(i)] - 128) / 128.0;
}

// A file to write, and the rate and width that both the offered choice and the import made with it
// must have.
struct FormCase
{
    const char* name;
    int format;
    int rate;
    int channels;
    // The highest of 11025, 22050 and 44100 that isn't above the file's rate, or 11025 for a
    // slower file: 32000 gives 22050, 8000 gives 11025.
    std::uint32_t expectedRate;
    // 8 just for files of 8-bit integers; wider integers, floats and codecs come in as 16 bits.
    std::uint16_t expectedBits;
    bool lossy; ///< compared by level, not sample by sample
};

// The rows mix rates that are kept with rates that need resampling, and mono with several
// channels, so that mixing, resampling and reduction of bits are met alone and together.
const FormCase kForms[] = {
    {"8-bit WAV, mono, 11025 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 11025, 8, false},
    {"8-bit WAV, 4 channels, 16000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 16000, 4, 11025, 8,
     false},
    {"16-bit WAV, stereo, 22050 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 22050, 16, false},
    {"16-bit WAV, mono, 8000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 11025, 16, false},
    {"24-bit WAV, stereo, 48000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 44100, 16, false},
    {"32-bit WAV, 4 channels, 96000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 4, 44100, 16,
     false},
    {"float WAV, stereo, 44100 Hz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 44100, 16, false},
    {"double WAV, mono, 32000 Hz", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 32000, 1, 22050, 16, false},
    {"16-bit AIFF, stereo, 11025 Hz", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 11025, 2, 11025, 16,
     false},
    {"8-bit FLAC, mono, 22050 Hz", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 22050, 1, 22050, 8, false},
    {"16-bit FLAC, stereo, 44100 Hz", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 44100, 16,
     false},
    {"24-bit FLAC, stereo, 96000 Hz", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, 44100, 16,
     false},
    {"Ogg Vorbis, stereo, 44100 Hz", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100, 16, true},
    {"Ogg Vorbis, mono, 22050 Hz", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 22050, 16, true},
    {"Ogg Opus, stereo, 48000 Hz", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 44100, 16, true},
};

TEST(ImportTest, EveryFormBecomesTheMeanAtTheChosenFormat)
{
    constexpr double kSeconds = 0.5;
    TempDir dir;
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::canWrite(c.format, c.rate, c.channels));
        const std::string path = dir.file("in.snd");
        const auto frames = static_cast<std::int64_t>(kSeconds * c.rate);
        test::writeSoundFile(path, c.format, c.rate, c.channels, frames,
                             [&](std::int64_t i, int ch) { return channelValue(i, ch, c.rate); });

        const ProbeOutcome probe = probeSound(SoundInput::file(path));
        ASSERT_TRUE(probe.info) << probe.refusal->detail;
        EXPECT_EQ(probe.info->channels, c.channels);
        EXPECT_EQ(probe.info->rate, static_cast<std::uint32_t>(c.rate));
        const ImportChoice choice = defaultImportChoice(*probe.info);
        EXPECT_EQ(choice.rate, c.expectedRate);
        EXPECT_EQ(choice.bits, c.expectedBits);

        const ImportOutcome imported = importSound(SoundInput::file(path), choice);
        ASSERT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, "");
        const WaveSlot& s = imported.sound;
        EXPECT_EQ(s.Format, pcmFormat(c.expectedRate, c.expectedBits / 8));
        EXPECT_NEAR(s.SampleCount, c.expectedRate * kSeconds, 1.0);
        EXPECT_EQ(s.ByteCount, s.SampleCount * s.Format.nBlockAlign);
        EXPECT_FLOAT_EQ(s.Seconds, static_cast<float>(s.SampleCount / double(c.expectedRate)));
        ASSERT_TRUE(s.Data);

        // The ends are left out: there the resampler's filter sees the step from silence.
        const std::int64_t edge = 200;
        const double step = s.Format.nBlockAlign == 2 ? 1 / 32768.0 : 1 / 128.0;
        double worst = 0;
        double sumSquares = 0;
        double expectedSquares = 0;
        for (std::int64_t i = edge; i < s.SampleCount - edge; ++i) {
            const double expected = meanValue(static_cast<double>(i) / c.expectedRate, c.channels);
            const double got = importedAt(s, i);
            worst = std::max(worst, std::abs(got - expected));
            sumSquares += got * got;
            expectedSquares += expected * expected;
        }
        if (c.lossy) {
            // A codec keeps the level of a steady tone; the mean's level tells it from any one
            // channel's and from their sum.
            EXPECT_NEAR(std::sqrt(sumSquares / expectedSquares), 1.0, 0.03);
        } else {
            // The file's rounding, the import's rounding and dither, and the resampler: two steps.
            EXPECT_LE(worst, 2 * step);
        }
    }
}

TEST(ImportTest, MpegLayerThreeWhereLibsndfileHasIt)
{
    const int format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    if (!test::canWrite(format, 44100, 2)) {
        GTEST_SKIP() << "this libsndfile has no MP3";
    }
    TempDir dir;
    const std::string path = dir.file("in.mp3");
    test::writeSoundFile(path, format, 44100, 2, 22050,
                         [](std::int64_t i, int ch) { return channelValue(i, ch, 44100); });
    const ImportOutcome imported = importSound(SoundInput::file(path), ImportChoice{22050, 16});
    ASSERT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, "");
    EXPECT_EQ(imported.sound.Format, pcmFormat(22050, 2));
    // An MP3 frame holds 1152 samples; the encoder may pad the last one.
    EXPECT_NEAR(imported.sound.SampleCount, 11025, 1152);
}

TEST(ImportTest, IdentityImportKeepsTheBytes)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        test::WavBuilder file;
        ImportChoice choice;
    };
    std::vector<std::int16_t> values;
    for (int i = 0; i < 4000; ++i) {
        values.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
    }
    values.insert(values.end(), {-32768, 32767, 0, -1, 1});
    std::vector<std::uint8_t> bytes8;
    for (int i = 0; i < 600; ++i) {
        bytes8.push_back(static_cast<std::uint8_t>(i * 37));
    }
    const Case cases[] = {
        {"16-bit mono 44100 Hz", test::WavBuilder::pcm16(44100, values), {44100, 16}},
        {"8-bit mono 11025 Hz", test::WavBuilder::pcm(11025, 1, bytes8), {11025, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("in.wav");
        c.file.writeTo(path);
        const ProbeOutcome probe = probeSound(SoundInput::file(path));
        ASSERT_TRUE(probe.info) << probe.refusal->detail;
        EXPECT_EQ(defaultImportChoice(*probe.info).rate, c.choice.rate);
        EXPECT_EQ(defaultImportChoice(*probe.info).bits, c.choice.bits);
        const ImportOutcome imported = importSound(SoundInput::file(path), c.choice);
        ASSERT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, "");
        EXPECT_EQ(imported.sound.Format,
                  c.file.nBlockAlign == 2 ? pcmFormat(44100, 2) : pcmFormat(11025, 1));
        EXPECT_EQ(*imported.sound.Data, c.file.samples);
    }
}

TEST(ImportTest, ReducedBitsAreDitheredTheSameWayEachTime)
{
    TempDir dir;
    const std::string path = dir.file("quiet.wav");
    // A quarter of a 16-bit step, held: rounded plainly it would vanish to silence.
    test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1, 44100,
                         [](std::int64_t, int) { return 0.25 / 32768; });
    const ImportOutcome first = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    const ImportOutcome second = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(*first.sound.Data, *second.sound.Data);
    double sum = 0;
    int lowest = 0;
    int highest = 0;
    for (std::int32_t i = 0; i < first.sound.SampleCount; ++i) {
        const int v = readSample16(first.sound.Data->data(), i);
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Triangular dither of ±1 step: the mean survives, and no sample strays beyond one step.
    EXPECT_NEAR(sum / first.sound.SampleCount, 0.25, 0.02);
    EXPECT_EQ(lowest, -1);
    EXPECT_EQ(highest, 1);
}

TEST(ImportTest, AWidthKeptIsRoundedWithoutDither)
{
    // Two 16-bit channels one step apart: their mean lies halfway and rounds to even.
    TempDir dir;
    const std::string path = dir.file("halves.wav");
    const auto value = [](std::int64_t i, int c) {
        return static_cast<double>(i % 9 - 4 + c) / 32768.0;
    };
    test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3000, value);
    const ImportOutcome imported = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    ASSERT_TRUE(imported.ok());
    for (std::int32_t i = 0; i < imported.sound.SampleCount; ++i) {
        const double mean = (value(i, 0) + value(i, 1)) / 2 * 32768;
        ASSERT_EQ(readSample16(imported.sound.Data->data(), i), std::nearbyint(mean)) << i;
    }
}

TEST(ImportTest, SamplesAlreadyExactAtTheWidthAreNotDithered)
{
    // A 24-bit file holding 16-bit values (an export of a 16-bit sound) comes back unchanged.
    TempDir dir;
    const std::string path = dir.file("wide.wav");
    const auto value = [](std::int64_t i, int) {
        return static_cast<double>((i * 131) % 65536 - 32768) / 32768.0;
    };
    test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1, 5000, value);
    const ImportOutcome imported = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    ASSERT_TRUE(imported.ok());
    for (std::int32_t i = 0; i < imported.sound.SampleCount; ++i) {
        ASSERT_EQ(readSample16(imported.sound.Data->data(), i), value(i, 0) * 32768) << i;
    }
}

TEST(ImportTest, ResamplingKeepsASineNinetyDecibelsClean)
{
    TempDir dir;
    const std::string path = dir.file("sine.wav");
    constexpr double kHz = 1000;
    constexpr double kAmplitude = 0.5;
    test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1, 48000,
                         [](std::int64_t i, int) { return sineAt(i, 48000, kHz, kAmplitude); });
    const ImportedSignal signal = importSignal(SoundInput::file(path), 44100);
    ASSERT_TRUE(signal.outcome.ok());
    ASSERT_NEAR(static_cast<double>(signal.samples.size()), 44100, 1);
    double error = 0;
    double power = 0;
    // Away from the ends, where the filter sees the file start and stop.
    for (std::size_t i = 2000; i + 2000 < signal.samples.size(); ++i) {
        const double exact = sineAt(static_cast<std::int64_t>(i), 44100, kHz, kAmplitude);
        error += (signal.samples[i] - exact) * (signal.samples[i] - exact);
        power += exact * exact;
    }
    const double decibels = 10 * std::log10(error / power);
    RecordProperty("errorDecibels", std::to_string(decibels));
    std::printf("error of the resampled sine: %.1f dB below the signal\n", -decibels);
    EXPECT_LE(decibels, -90.0);
    // libsoxr's very high quality gives about 154 dB here, its high quality about 134.
    EXPECT_LE(decibels, -140.0);
}

TEST(ImportTest, RefusedFilesGiveTheirMessage)
{
    TempDir dir;
    const std::string corrupt = dir.file("corrupt.flac");
    const std::string empty = dir.file("empty.wav");
    const std::string tooLong = dir.file("long.wav");
    const std::string justTen = dir.file("ten.wav");
    const std::string missing = dir.file("missing.wav");
    {
        std::ofstream out(corrupt, std::ios::binary);
        out << "fLaC" << std::string(200, '\x7f');
        std::ofstream{empty};
    }
    // 8000 Hz: the limit is 80000 frames.
    const auto silence = [](std::int64_t, int) { return 0.0; };
    test::writeSoundFile(tooLong, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 80001, silence);
    test::writeSoundFile(justTen, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 80000, silence);

    struct Case
    {
        const char* name;
        std::string path;
        RefusalKind kind;
        std::string messageEnd;
    };
    const Case cases[] = {
        {"corrupt", corrupt, RefusalKind::Unreadable, ")"},
        {"empty", empty, RefusalKind::Unreadable, ")"},
        {"missing", missing, RefusalKind::Unreadable, "(No such file or directory)"},
        {"one frame too long", tooLong, RefusalKind::TooLong, "長さ 10.001 秒 (上限 10 秒)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportOutcome out = importSound(SoundInput::file(c.path), ImportChoice{});
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->kind, c.kind);
        EXPECT_FALSE(out.sound.Data);
        const std::string message = importRefusalMessage(*out.refusal, c.path);
        const std::string head =
            c.path + "\r\r" +
            (c.kind == RefusalKind::TooLong ? "このファイルは長すぎて取り込めません。\r"
                                            : "このファイルは取り込めません。\r(");
        EXPECT_EQ(message.substr(0, head.size()), head);
        EXPECT_TRUE(message.ends_with(c.messageEnd)) << message;
    }
    const ImportOutcome ten = importSound(SoundInput::file(justTen), ImportChoice{11025, 16});
    ASSERT_TRUE(ten.ok());
    EXPECT_EQ(ten.sound.SampleCount, 110250);
}

TEST(ImportTest, OnlyRegularFilesAreReadAndNothingWaits)
{
    // The window calls these very functions: a pipe with no writer must be refused, not waited
    // for (a blocking open would never return), and so must anything that is not a file.
    TempDir dir;
    const std::string pipe = dir.file("pipe.flac");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string loop = dir.file("loop.wav");
    std::filesystem::create_symlink(loop, loop);
    struct Case
    {
        const char* what;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"a pipe without a writer", pipe, "a pipe, not a regular file"},
        {"a folder", dir.path(), "Is a directory"},
        {"a device", "/dev/zero", "a device, not a regular file"},
        {"a link to itself", loop, "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message =
            c.path + "\r\rこのファイルは取り込めません。\r(" + c.reason + ")";
        const ImportOutcome probe = probeImport(SoundInput::file(c.path));
        ASSERT_TRUE(probe.refusal);
        EXPECT_EQ(probe.refusal->kind, RefusalKind::Unreadable);
        EXPECT_EQ(importRefusalMessage(*probe.refusal, c.path), message);
        const ImportOutcome imported = importSound(SoundInput::file(c.path), ImportChoice{});
        ASSERT_TRUE(imported.refusal);
        EXPECT_EQ(imported.refusal->kind, RefusalKind::Unreadable);
        EXPECT_EQ(importRefusalMessage(*imported.refusal, c.path), message);
    }
}

TEST(ImportTest, SamplesBeyondWhatResamplingTakesAreClippedToFullScale)
{
    // Doubles near the largest, in a square wave of 100-sample halves: resampled as they are
    // they added up to infinities and then NaN, which became silence (or anything: converting
    // NaN to an integer is undefined). Clipped first, the sound stays a loud square wave.
    TempDir dir;
    const auto square = [](double magnitude) {
        return
            [magnitude](std::int64_t i, int) { return i / 100 % 2 == 0 ? magnitude : -magnitude; };
    };
    struct Case
    {
        const char* what;
        int rate;
        int channels;
        double magnitude;
    };
    const Case cases[] = {
        {"mono at 48 kHz", 48000, 1, 1.7e308},
        {"two channels whose sum overflows, at 8 kHz", 8000, 2, 1.7e308},
        {"beyond 2^100 at 22050 Hz", 22050, 1, 0x1p101},
        {"at the import's own rate, not resampled", 44100, 1, 1.7e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("huge.wav");
        test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, c.rate, c.channels,
                             c.rate / 10, square(c.magnitude));
        const ImportedSignal signal = importSignal(SoundInput::file(path), 44100);
        ASSERT_TRUE(signal.outcome.ok());
        ASSERT_FALSE(signal.samples.empty());
        EXPECT_TRUE(std::all_of(signal.samples.begin(), signal.samples.end(),
                                [](double x) { return std::isfinite(x); }));
        const ImportOutcome out = importSound(SoundInput::file(path), ImportChoice{44100, 16});
        ASSERT_TRUE(out.ok());
        ASSERT_TRUE(out.sound.Data);
        // Loud: nearly every sample near full scale, of both signs. Two channels alike add up to
        // an infinity before their mean is taken.
        int loud = 0;
        int positive = 0;
        for (std::int32_t i = 0; i < out.sound.SampleCount; ++i) {
            const int v = readSample16(out.sound.Data->data(), i);
            loud += std::abs(v) >= 30000 ? 1 : 0;
            positive += v > 0 ? 1 : 0;
        }
        EXPECT_GT(loud, out.sound.SampleCount * 8 / 10);
        EXPECT_GT(positive, 0);
    }
}

TEST(ImportTest, NonFiniteValuesAreClippedByTheirSignWhenRounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SampleBuffer wide = encodeSamples(std::vector<double>{inf, -inf, nan, -nan}, 16, true);
    EXPECT_EQ(wide, (SampleBuffer{0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x80}));
    const SampleBuffer narrow = encodeSamples(std::vector<double>{inf, -inf, nan, -nan}, 8, false);
    EXPECT_EQ(narrow, (SampleBuffer{255, 0, 255, 0}));
}

TEST(ImportTest, AStreamThatDoesNotSayItsLengthIsCountedAsItIsRead)
{
    TempDir dir;
    for (const std::int64_t frames : {80000, 80001}) {
        SCOPED_TRACE(frames);
        const std::string path = dir.file("stream.flac");
        test::writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, frames,
                             [](std::int64_t i, int) { return sineAt(i, 8000, 100, 0.5); });
        test::eraseFlacLength(path);

        const ProbeOutcome probe = probeSound(SoundInput::file(path));
        ASSERT_TRUE(probe.info) << probe.refusal->detail;
        EXPECT_EQ(probe.info->frames, kUnknownFrames);
        const ImportOutcome imported = importSound(SoundInput::file(path), ImportChoice{11025, 16});
        if (frames == 80000) {
            ASSERT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, "");
            EXPECT_EQ(imported.sound.SampleCount, 110250);
        } else {
            ASSERT_TRUE(imported.refusal);
            EXPECT_EQ(imported.refusal->kind, RefusalKind::TooLong);
            const std::string message = importRefusalMessage(*imported.refusal, path);
            EXPECT_TRUE(message.ends_with("長さ 10.001 秒 (上限 10 秒)")) << message;
        }
    }
}

/// A 16-bit value of channel c at frame i that tells the frame and the channel apart.
double stretchValue(std::int64_t i, int c)
{
    const std::int64_t v = (i * 7919 + c * 12345) % 60000 - 30000;
    return static_cast<double>(c == 1 ? -v / 2 : v) / 32768.0;
}

// A stretch of a minute-long file comes in at exactly its samples, from the channel chosen; the
// mean of channels in opposite phase is told as losing their energy.
TEST(ImportTest, AStretchOfALongFileAndTheChannelChosen)
{
    TempDir dir;
    const std::string path = dir.file("long.wav");
    constexpr int kRate = 22050;
    test::writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2, 60LL * kRate,
                         stretchValue);
    const std::int64_t start = 37LL * kRate + 17;
    const std::int64_t frames = 3LL * kRate;
    struct Case
    {
        ChannelChoice channels;
        int taken;
        std::function<double(std::int64_t)> expected;
    };
    const Case cases[] = {
        {ChannelChoice::Left, 0, [](std::int64_t i) { return stretchValue(i, 0); }},
        {ChannelChoice::Right, 1, [](std::int64_t i) { return stretchValue(i, 1); }},
        // The left channel is twice as loud as the right.
        {ChannelChoice::Loudest, 0, [](std::int64_t i) { return stretchValue(i, 0); }},
        {ChannelChoice::Mean, -1,
         [](std::int64_t i) { return (stretchValue(i, 0) + stretchValue(i, 1)) / 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        ImportChoice choice{kRate, 16};
        choice.startFrame = start;
        choice.frames = frames;
        choice.channels = c.channels;
        const ImportOutcome imported = importSound(SoundInput::file(path), choice, {});
        ASSERT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, path);
        ASSERT_EQ(imported.sound.SampleCount, frames);
        EXPECT_EQ(imported.energy.channelTaken, c.taken);
        for (std::int64_t i = 0; i < frames; ++i) {
            ASSERT_EQ(readSample16(imported.sound.Data->data(), static_cast<std::int32_t>(i)),
                      std::nearbyint(c.expected(start + i) * 32768))
                << i;
        }
    }

    // Unrelated channels: the mean keeps half of their energy. Channels in opposite phase leave
    // next to none.
    const ImportOutcome mean =
        importSound(SoundInput::file(path), ImportChoice{kRate, 16, start, frames}, {});
    EXPECT_NEAR(mean.energy.meanKept, 0.5, 0.02);
    EXPECT_FALSE(mean.meanLosesEnergy());
    const std::string antiphase = dir.file("antiphase.flac");
    test::writeSoundFile(
        antiphase, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRate, 2, kRate,
        [](std::int64_t i, int c) { return (c == 0 ? 0.5 : -0.5) * sineAt(i, kRate, 220, 1); });
    const ImportOutcome silent =
        importSound(SoundInput::file(antiphase), ImportChoice{kRate, 16}, {});
    ASSERT_TRUE(silent.ok());
    EXPECT_TRUE(silent.meanLosesEnergy());
    ImportChoice left{kRate, 16};
    left.channels = ChannelChoice::Left;
    EXPECT_FALSE(importSound(SoundInput::file(antiphase), left, {}).meanLosesEnergy());
}

TEST(ImportTest, AStretchPastTheEndOrLongerThanASoundIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("short.flac");
    test::writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 12000,
                         [](std::int64_t i, int) { return sineAt(i, 8000, 100, 0.5); });
    for (const bool stated : {true, false}) {
        SCOPED_TRACE(stated ? "length stated" : "length not stated");
        if (!stated) {
            test::eraseFlacLength(path);
        }
        ImportChoice past{8000, 16};
        past.startFrame = 12000;
        past.frames = 100;
        const ImportOutcome out = importSound(SoundInput::file(path), past, {});
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->kind, RefusalKind::StartPastEnd);
        EXPECT_EQ(importRefusalMessage(*out.refusal, "short.flac"),
                  "short.flac\r\r開始位置がファイルの終わりより後にあります。\r長さ 1.5 秒");
        // The file's end comes before the stretch's: what there is.
        ImportChoice tail{8000, 16};
        tail.startFrame = 11000;
        tail.frames = 8000;
        EXPECT_EQ(importSound(SoundInput::file(path), tail, {}).sound.SampleCount, 1000);
    }
    ImportChoice tooLong{8000, 16};
    tooLong.frames = 80001;
    const ImportOutcome out = importSound(SoundInput::file(path), tooLong, {});
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->kind, RefusalKind::TooLong);
}

// The progress rises to the end, and a read stopped from it leaves no sound; a length the file
// does not state is counted with the same progress and the same way to stop.
TEST(ImportTest, ProgressAndCancel)
{
    TempDir dir;
    const std::string path = dir.file("stream.flac");
    test::writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, 60000,
                         [](std::int64_t i, int) { return sineAt(i, 8000, 100, 0.5); });
    test::eraseFlacLength(path);
    std::vector<double> seen;
    const auto record = [&](double done) {
        seen.push_back(done);
        return true;
    };
    const FrameCount counted = countFrames(SoundInput::file(path), record);
    EXPECT_FALSE(counted.refusal);
    EXPECT_EQ(counted.frames, 60000);
    ASSERT_GT(seen.size(), 3U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);

    seen.clear();
    const ImportOutcome whole = importSound(SoundInput::file(path), ImportChoice{8000, 16}, record);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_EQ(*whole.sound.Data,
              *importSound(SoundInput::file(path), ImportChoice{8000, 16}).sound.Data);

    int calls = 0;
    const auto stopAtThird = [&](double) { return ++calls < 3; };
    const ImportOutcome stopped =
        importSound(SoundInput::file(path), ImportChoice{8000, 16}, stopAtThird);
    ASSERT_TRUE(stopped.refusal);
    EXPECT_EQ(stopped.refusal->kind, RefusalKind::Cancelled);
    EXPECT_FALSE(stopped.sound.Data);
    calls = 0;
    EXPECT_EQ(countFrames(SoundInput::file(path), stopAtThird).refusal->kind,
              RefusalKind::Cancelled);
}

// The import the window and the command line run resamples and encodes a block at a time, the
// plain and the dithered encoding side by side: its bytes are those of the one-call resampler
// and encoder the other import uses, dithered or not, at every width, over sounds of many blocks.
TEST(ImportTest, TheImportABlockAtATimeGivesTheBytesOfTheWholeAtOnce)
{
    struct Case
    {
        const char* what;
        int format;
        int rate;
        int channels;
        std::uint32_t toRate;
        std::uint16_t bits;
        /// How many of the three seconds, from the start, hold 16-bit values in a wider file;
        /// with all three the sound is not dithered.
        int exactSeconds;
    };
    const Case cases[] = {
        {"24-bit stereo 48 kHz, dithered", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 44100, 16,
         0},
        {"24-bit to 8 bits at 11025 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 1, 11025, 8, 0},
        {"16-bit values in 24 bits, not dithered", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1,
         44100, 16, 3},
        {"16-bit values but in the last second, dithered", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100,
         1, 44100, 16, 2},
        {"float at its own rate, dithered", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, 22050, 16,
         0},
        {"16-bit up from 8 kHz, kept", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 22050, 16, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("in.wav");
        // A few seconds: many blocks of the resampler's output.
        test::writeSoundFile(
            path, c.format, c.rate, c.channels, 3 * c.rate, [&](std::int64_t i, int ch) {
                const double v = channelValue(i, ch, c.rate);
                return i < c.exactSeconds * c.rate ? std::nearbyint(v * 32767) / 32768 : v;
            });
        const ImportChoice choice{c.toRate, c.bits};
        const ImportOutcome whole = importSound(SoundInput::file(path), choice);
        const ImportOutcome blocks = importSound(SoundInput::file(path), choice, ReadProgress{});
        ASSERT_TRUE(whole.ok() && blocks.ok());
        ASSERT_GT(whole.sound.SampleCount, 2 * 16384);
        EXPECT_EQ(blocks.sound.SampleCount, whole.sound.SampleCount);
        EXPECT_EQ(blocks.sound.ByteCount, whole.sound.ByteCount);
        EXPECT_EQ(blocks.sound.Format, whole.sound.Format);
        EXPECT_TRUE(*blocks.sound.Data == *whole.sound.Data);
    }
}

TEST(ImportTest, ReadsFromMemoryAsFromTheFile)
{
    TempDir dir;
    const std::string path = dir.file("in.flac");
    test::writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, 4800,
                         [](std::int64_t i, int ch) { return channelValue(i, ch, 48000); });
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const ImportOutcome fromFile = importSound(SoundInput::file(path), ImportChoice{22050, 16});
    const ImportOutcome fromMemory =
        importSound(SoundInput::memory("-", std::move(bytes)), ImportChoice{22050, 16});
    ASSERT_TRUE(fromMemory.ok()) << importRefusalMessage(*fromMemory.refusal, "");
    EXPECT_EQ(*fromMemory.sound.Data, *fromFile.sound.Data);
}

TEST(ImportTest, DefaultChoiceTable)
{
    struct Case
    {
        std::uint32_t rate;
        SampleKind kind;
        int bits;
        ImportChoice expected;
    };
    // 11024, 22049 and 44099 lie one below an editor rate and 11025, 22050 and 44100 on it, which
    // fixes the limits exactly. The 192000 Hz row keeps 8 bits although its rate changes: width
    // and rate are chosen apart.
    const Case cases[] = {
        {8000, SampleKind::Integer, 16, {11025, 16}},
        {11025, SampleKind::Integer, 8, {11025, 8}},
        {11024, SampleKind::Integer, 8, {11025, 8}},
        {16000, SampleKind::Integer, 24, {11025, 16}},
        {22049, SampleKind::Integer, 16, {11025, 16}},
        {22050, SampleKind::Integer, 16, {22050, 16}},
        {32000, SampleKind::Float, 32, {22050, 16}},
        {44099, SampleKind::Integer, 16, {22050, 16}},
        {44100, SampleKind::Integer, 16, {44100, 16}},
        {48000, SampleKind::Compressed, 0, {44100, 16}},
        {192000, SampleKind::Integer, 8, {44100, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.bits) + " bits");
        // Just the three fields the choice is expected to rest on are set; the others keep their
        // defaults.
        SoundFileInfo info;
        info.rate = c.rate;
        info.kind = c.kind;
        info.bits = c.bits;
        const ImportChoice choice = defaultImportChoice(info);
        EXPECT_EQ(choice.rate, c.expected.rate);
        EXPECT_EQ(choice.bits, c.expected.bits);
    }
}

TEST(ImportTest, EncodingRoundsHalvesToEvenAndLimits)
{
    struct Case
    {
        double value;
        std::uint16_t bits;
        int expected;
    };
    // 1.0 at 16 bits would be 32768 and is limited to 32767. At 8 bits the value is scaled by 128
    // and moved up by 128: 0.5 gives 64 + 128 = 192, 2.5 steps give 2 + 128 = 130, and 1.0 would
    // be 256, so it becomes 255.
    const Case cases[] = {
        {0.0, 16, 0},        {2.5 / 32768, 16, 2}, {3.5 / 32768, 16, 4}, {-2.5 / 32768, 16, -2},
        {1.0, 16, 32767},    {-1.0, 16, -32768},   {-7.0, 16, -32768},   {0.0, 8, 128},
        {-1.0, 8, 0},        {1.0, 8, 255},        {0.5, 8, 192},        {2.5 / 128, 8, 130},
        {3.5 / 128, 8, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.bits) + " bits");
        const double values[] = {c.value};
        // With false the results are plain roundings, which a table can state exactly.
        const SampleBuffer out = encodeSamples(values, c.bits, false);
        EXPECT_EQ(c.bits == 16 ? readSample16(out.data(), 0) : out[0], c.expected);
    }
}

TEST(ImportTest, ImportedFileNameNeverNamesAFileThatExists)
{
    TempDir dir;
    // The two taken names exist as empty files; their names are all that matters to this test.
    std::ofstream{dir.file("taken.wav")};
    std::ofstream{dir.file("taken (2).wav")};
    struct Case
    {
        std::string source;
        std::string expected;
    };
    // boom.wav gets a number though this test makes no such file: the source's own name counts as
    // taken. Both taken names are passed over for (3). A leading dot starts no extension, so
    // .hidden is kept whole, and of a.b.c.mp3 just the last part is replaced.
    const Case cases[] = {
        {dir.file("boom.flac"), dir.file("boom.wav")},
        {dir.file("boom.wav"), dir.file("boom (2).wav")},
        {dir.file("taken.ogg"), dir.file("taken (3).wav")},
        {dir.file("no-extension"), dir.file("no-extension.wav")},
        {dir.file(".hidden"), dir.file(".hidden.wav")},
        {dir.file("a.b.c.mp3"), dir.file("a.b.c.wav")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(importedFileName(c.source), c.expected);
    }
}

} // namespace
} // namespace purmok
