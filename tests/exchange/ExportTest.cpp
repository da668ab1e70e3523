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
#include <fstream>
#include <iterator>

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

/// FNV-1a, 64 bits, of `bytes`: a short fingerprint of a file for a table.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The decoded samples' fingerprint: each sample libsndfile reads as an integer, its four bytes
/// from the lowest.
std::uint64_t decodedFingerprint(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    for (const int v : test::readSoundFile(path).samples) {
        for (int k = 0; k < 4; ++k) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        }
    }
    return fingerprint(bytes);
}

// With every option off an export is the file it was before the options came: the table holds
// the size and fingerprint of each file as the export wrote it then (Ogg's stream serial number
// is drawn anew for every file, so an Ogg file is held to its decoded samples).
TEST(ExportTest, WithEveryOptionOffTheFileIsTheSameAsBefore)
{
    struct Case
    {
        std::uint16_t blockAlign;
        std::uint32_t rate;
        ExportFormat format;
        std::uint32_t fileRate;
        std::size_t size;
        std::uint64_t bytes;
        std::uint64_t decoded;
    };
    const Case cases[] = {
        {1, 11025, ExportFormat::Wav16, 11025, 6044, 0x1065e0188a6de890, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Wav16, 48000, 26166, 0xe0db680438be71ba, 0x1c3615c906a084ac},
        {1, 11025, ExportFormat::Wav24, 11025, 9044, 0x14d8fcce9a14167f, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Wav24, 48000, 39228, 0x568feb5eba1102de, 0x74080743bec34d1a},
        {1, 11025, ExportFormat::Flac, 11025, 1316, 0x86d8507fe493d5a5, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Flac, 48000, 3110, 0xdabc1cffbf6fb227, 0x82f4ca3a1a45cf82},
        {1, 11025, ExportFormat::OggVorbis, 11025, 3898, 0x0ae2c9605ab4a714, 0x8385ac96b30efc28},
        {1, 11025, ExportFormat::OggVorbis, 48000, 5834, 0x4e463059daa278d8, 0x2460ac30e98b417f},
        {1, 22050, ExportFormat::Wav16, 22050, 6044, 0x0db727b4fe0c5458, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Wav16, 48000, 13106, 0x85e16110108246a4, 0x6e4f8b7f60ed3ac2},
        {1, 22050, ExportFormat::Wav24, 22050, 9044, 0x5b278414a1c5a23e, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Wav24, 48000, 19638, 0xfeb9631012c9bf6f, 0x88eb4ef7c2b63c17},
        {1, 22050, ExportFormat::Flac, 22050, 1314, 0x1170025bb1d9d40e, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Flac, 48000, 2359, 0xdc52e0b2de9c3f58, 0xf52f1b8ff39ad47e},
        {1, 22050, ExportFormat::OggVorbis, 22050, 4799, 0x560779180c3d3879, 0x4356e61682dab49d},
        {1, 22050, ExportFormat::OggVorbis, 48000, 5404, 0x3e954cdd26142588, 0x48c14e701a126eff},
        {2, 11025, ExportFormat::Wav16, 11025, 6044, 0x4312ddf004d87853, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Wav16, 48000, 26166, 0x0ad2f4283a868408, 0xfd89c613be294946},
        {2, 11025, ExportFormat::Wav24, 11025, 9044, 0x74b41e2b0606d65c, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Wav24, 48000, 39228, 0x859878c2fbef99ec, 0x625bd273de7c4e1c},
        {2, 11025, ExportFormat::Flac, 11025, 2519, 0xc360f41966b4a054, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Flac, 48000, 5328, 0x686da9e312876552, 0xfd89c613be294946},
        {2, 11025, ExportFormat::OggVorbis, 11025, 3231, 0x5b7f82cc22bc48a6, 0x0f277d1cd679e2e3},
        {2, 11025, ExportFormat::OggVorbis, 48000, 5100, 0xab4b8cf49655f008, 0x69139e960368bda4},
        {2, 22050, ExportFormat::Wav16, 22050, 6044, 0xdf3bc47badadb99b, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Wav16, 48000, 13106, 0xbff045d0cb789e0f, 0xc72af14f47e6d091},
        {2, 22050, ExportFormat::Wav24, 22050, 9044, 0xe602ed227acef19d, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Wav24, 48000, 19638, 0x9510990bcd153144, 0xa5663609e81fae62},
        {2, 22050, ExportFormat::Flac, 22050, 2517, 0xad6c8f7e22a260a2, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Flac, 48000, 4186, 0x07d400cd3d02dbb7, 0xc72af14f47e6d091},
        {2, 22050, ExportFormat::OggVorbis, 22050, 4254, 0x4f8b1fddf3f4d737, 0xe2e3f1e402f3d7b3},
        {2, 22050, ExportFormat::OggVorbis, 48000, 4731, 0xdf16b7849bbaf3a1, 0x641c1a0197b2e283},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blockAlign * 8) + " bits at " + std::to_string(c.rate) +
                     " Hz as " + exportFormatName(c.format).option + " at " +
                     std::to_string(c.fileRate) + " Hz");
        WaveSlot s = slotOfLength(pcmFormat(c.rate, c.blockAlign), 3000);
        s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
        for (std::int32_t i = 0; i < 3000; ++i) {
            const double x = 0.6 * std::sin(i * 0.05) + 0.1 * std::sin(i * 0.9);
            if (c.blockAlign == 1) {
                (*s.Data)[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(128 + std::lround(x * 120));
            } else {
                writeSample16(s.Data->data(), i, static_cast<std::int32_t>(std::lround(x * 30000)));
            }
        }
        const std::string path = dir.file("out");
        exportSound(s, ExportChoice{c.format, c.fileRate}, path);
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        EXPECT_EQ(decodedFingerprint(path), c.decoded);
        if (c.format != ExportFormat::OggVorbis) {
            EXPECT_EQ(bytes.size(), c.size);
            EXPECT_EQ(fingerprint(bytes), c.bytes);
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
