// Export: a sound written as WAV, FLAC or Ogg Vorbis and imported again comes back, exactly
// where the format is lossless at the sound's own rate; failures name the file.
#include "exchange/Export.h"

#include "base/Errors.h"
#include "exchange/Import.h"
#include "storage/WavFile.h"
#include "tests/exchange/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace purmok {
namespace {

using test::TempDir;

/// A sound of `count` samples in `format`: a 300 Hz sine at half scale with a little of a
/// 5 kHz one, so that rounding and filtering both show.
WaveSlot sineSound(const WAVEFORMATEX& format, std::int32_t count)
{
    WaveSlot s = slotOfLength(format, count);
    s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
    for (std::int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / format.nSamplesPerSec;
        const double x = 0.5 * std::sin(2 * std::numbers::pi * 300 * t) +
                         0.05 * std::sin(2 * std::numbers::pi * 5000 * t);
        std::uint8_t* p = s.Data->data() + static_cast<std::ptrdiff_t>(i) * format.nBlockAlign;
        const auto v = static_cast<std::int32_t>(std::lround(x * 8388608)); // 24-bit
        switch (format.nBlockAlign) {
        case 1:
            p[0] = static_cast<std::uint8_t>((v >> 16) + 128);
            break;
        case 2:
            writeSample16(s.Data->data(), i, v >> 8);
            break;
        case 3:
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            break;
        }
    }
    return s;
}

/// Sample i full scale, for the widths sineSound makes.
double sampleOf(const WaveSlot& s, std::int32_t i)
{
    const std::uint8_t* p = s.Data->data() + static_cast<std::ptrdiff_t>(i) * s.Format.nBlockAlign;
    switch (s.Format.nBlockAlign) {
    case 1:
        return (p[0] - 128) / 128.0;
    case 2:
        return readSample16(s.Data->data(), i) / 32768.0;
    default:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 24) /
               2147483648.0;
    }
}

TEST(ExportTest, EachFormatComesBack)
{
    struct SoundCase
    {
        const char* name;
        WAVEFORMATEX format;
        int bits;
    };
    const SoundCase sounds[] = {
        {"8-bit 11025 Hz", pcmFormat(11025, 1), 8},
        {"16-bit 22050 Hz", pcmFormat(22050, 2), 16},
        {"16-bit 44100 Hz", pcmFormat(44100, 2), 16},
        {"24-bit 48000 Hz", pcmFormat(48000, 3), 24},
    };
    struct FormatCase
    {
        ExportFormat format;
        int major;
        bool lossless;
    };
    const FormatCase formats[] = {
        {ExportFormat::Wav16, SF_FORMAT_WAV, true},
        {ExportFormat::Wav24, SF_FORMAT_WAV, true},
        {ExportFormat::Flac, SF_FORMAT_FLAC, true},
        {ExportFormat::OggVorbis, SF_FORMAT_OGG, false},
    };
    TempDir dir;
    for (const SoundCase& sc : sounds) {
        const WaveSlot sound =
            sineSound(sc.format, static_cast<std::int32_t>(sc.format.nSamplesPerSec / 2));
        for (const FormatCase& fc : formats) {
            const ExportFormatName& name = exportFormatName(fc.format);
            SCOPED_TRACE(std::string(sc.name) + " as " + name.label);
            const std::string path = dir.file(std::string("out.") + name.extension);
            exportSound(sound, ExportChoice{fc.format, sc.format.nSamplesPerSec}, path);

            const test::SoundFileSamples back = test::readSoundFile(path);
            const SF_INFO& info = back.info;
            EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, fc.major);
            EXPECT_EQ(info.channels, 1);
            EXPECT_EQ(info.samplerate, static_cast<int>(sc.format.nSamplesPerSec));
            ASSERT_EQ(info.frames, sound.SampleCount);
            // Lossless where the file is at least as wide as the sound: the same values.
            const bool exact = fc.lossless && (fc.format != ExportFormat::Wav16 || sc.bits <= 16);
            double worst = 0;
            for (std::int32_t i = 0; i < sound.SampleCount; ++i) {
                const double read = back.samples[static_cast<std::size_t>(i)] / 2147483648.0;
                worst = std::max(worst, std::abs(read - sampleOf(sound, i)));
            }
            if (exact) {
                EXPECT_EQ(worst, 0.0);
            } else {
                EXPECT_LE(worst, fc.lossless ? 0.5 / 32768 : 0.05);
            }
        }
    }
}

TEST(ExportTest, LosslessExportImportsToTheSameBytes)
{
    TempDir dir;
    for (const WAVEFORMATEX& format : {pcmFormat(11025, 1), pcmFormat(44100, 2)}) {
        const WaveSlot sound = sineSound(format, 7000);
        for (const ExportFormat f :
             {ExportFormat::Wav16, ExportFormat::Wav24, ExportFormat::Flac}) {
            SCOPED_TRACE(std::string(exportFormatName(f).label) + " of " +
                         std::to_string(format.wBitsPerSample) + " bits");
            const std::string path = dir.file("round.trip");
            exportSound(sound, ExportChoice{f, format.nSamplesPerSec}, path);
            const ImportOutcome back = importSound(
                SoundInput::file(path), ImportChoice{format.nSamplesPerSec, format.wBitsPerSample});
            ASSERT_TRUE(back.ok()) << importRefusalMessage(*back.refusal, path);
            EXPECT_EQ(back.sound.Format, format);
            EXPECT_EQ(*back.sound.Data, *sound.Data);
        }
    }
}

TEST(ExportTest, AnotherRateIsResampled)
{
    TempDir dir;
    const WaveSlot sound = sineSound(pcmFormat(44100, 2), 22050);
    const std::string path = dir.file("out.wav");
    exportSound(sound, ExportChoice{ExportFormat::Wav16, 48000}, path);
    const SF_INFO info = test::readSoundFile(path).info;
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 24000);

    // Back to 44100 Hz: the sound again, but for the filter's ends and two roundings.
    const ImportOutcome back = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.sound.SampleCount, sound.SampleCount);
    for (std::int32_t i = 200; i < sound.SampleCount - 200; ++i) {
        ASSERT_NEAR(readSample16(back.sound.Data->data(), i), readSample16(sound.Data->data(), i),
                    2)
            << i;
    }
}

TEST(ExportTest, TheWavFileOpensInTheEditorsOwnReader)
{
    TempDir dir;
    const WaveSlot sound = sineSound(pcmFormat(22050, 2), 3000);
    const std::string path = dir.file("out.wav");
    exportSound(sound, ExportChoice{ExportFormat::Wav16, 22050}, path);
    const WavReadOutcome read = readWavFile(path, WAVEFORMATEX{});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.sound.Format, pcmFormat(22050, 2));
    EXPECT_EQ(*read.sound.Data, *sound.Data);
}

TEST(ExportTest, AnEmptySoundWritesAFileOfNoSamples)
{
    TempDir dir;
    WaveSlot empty = slotOfLength(pcmFormat(11025, 1), 0);
    for (const ExportFormatName& f : kExportFormats) {
        SCOPED_TRACE(f.label);
        const std::string path = dir.file(std::string("empty.") + f.extension);
        exportSound(empty, ExportChoice{f.format, 48000}, path);
        const ImportOutcome back = importSound(SoundInput::file(path), ImportChoice{44100, 16});
        ASSERT_TRUE(back.ok()) << importRefusalMessage(*back.refusal, path);
        EXPECT_EQ(back.sound.SampleCount, 0);
        EXPECT_FALSE(back.sound.Data);
    }
}

TEST(ExportTest, AFileThatCantBeWrittenNamesItself)
{
    TempDir dir;
    const std::string path = dir.file("no/such/folder/out.flac");
    const WaveSlot sound = sineSound(pcmFormat(11025, 1), 100);
    try {
        exportSound(sound, ExportChoice{ExportFormat::Flac, 11025}, path);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(std::string(e.what()),
                  path + "\r\rファイルの書き込みに失敗しました。 (No such file or directory)");
    }
}

TEST(ExportTest, AFileTooLongToWriteIsRefusedBeforeItIsTouched)
{
    TempDir dir;
    // A WAV file can say 1000 Hz while holding 400 KB of samples: 19.2 million at 48 kHz.
    const WaveSlot sound = sineSound(pcmFormat(1000, 1), 400000);
    const std::string path = dir.file("long.wav");
    EXPECT_THROW(exportSound(sound, ExportChoice{ExportFormat::Wav16, 48000}, path), SizeError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ExportTest, OnlyMonoPcmOfOneToFourBytesCanBeExported)
{
    struct Case
    {
        const char* name;
        WAVEFORMATEX format;
        bool expected;
    };
    WAVEFORMATEX stereo = pcmFormat(11025, 2);
    stereo.nChannels = 2;
    WAVEFORMATEX compressed = pcmFormat(11025, 1);
    compressed.wFormatTag = 7;
    const Case cases[] = {
        {"8-bit", pcmFormat(11025, 1), true},   {"16-bit", pcmFormat(44100, 2), true},
        {"24-bit", pcmFormat(8000, 3), true},   {"32-bit", pcmFormat(96000, 4), true},
        {"40-bit", pcmFormat(11025, 5), false}, {"no block align", pcmFormat(11025, 0), false},
        {"rate 0", pcmFormat(0, 2), false},     {"rate 999", pcmFormat(999, 2), false},
        {"two channels", stereo, false},        {"not PCM", compressed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveSlot s = slotOfLength(pcmFormat(11025, 1), 10);
        s.Format = c.format;
        s.ByteCount = 10 * c.format.nBlockAlign;
        s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
        EXPECT_EQ(canExport(s), c.expected);
    }
}

} // namespace
} // namespace purmok
