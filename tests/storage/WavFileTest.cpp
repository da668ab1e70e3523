// The WAV writer's exact layout and the reader's handling of every kind of file it can meet.
#include "storage/WavFile.h"
#include "base/Errors.h"
#include "tests/support/Refusals.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {
namespace {

using test::kindOf;

using test::TempDir;
using test::WavBuilder;

std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WavReadOutcome readBuilt(const WavBuilder& b)
{
    return readWavBytes(b.bytes(), WAVEFORMATEX{});
}

TEST(WavWriter, WritesTheFixedHeaderAndNoPadByte)
{
    TempDir dir;
    const std::vector<std::uint8_t> samples{1, 2, 3};
    writeWavFile(dir.file("t.wav"), pcmFormat(22050, 1), samples.data(), 3);

    const std::vector<std::uint8_t> expected{
        'R', 'I', 'F', 'F', 41,   0,    0, 0, 'W',  'A',  'V', 'E', // size = 3 + 38
        'f', 'm', 't', ' ', 18,   0,    0, 0,                       // an 18-byte format chunk
        1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x22, 0x56, 0,   0,
        1,   0,   8,   0,   0,    0,                          // PCM, mono, 22050
        'd', 'a', 't', 'a', 3,    0,    0, 0, 1,    2,    3}; // no pad after odd count
    EXPECT_EQ(fileBytes(dir.file("t.wav")), expected);
}

TEST(WavWriter, ReadsBackWhatItWrote)
{
    struct Case
    {
        WAVEFORMATEX format;
        std::vector<std::uint8_t> samples;
        std::int32_t sampleCount;
    };
    const Case cases[] = {
        {pcmFormat(11025, 1), {0, 128, 255, 7}, 4},
        {pcmFormat(44100, 2), {0x00, 0x80, 0xFF, 0x7F, 0x34, 0x12}, 3},
        {pcmFormat(22050, 2), {0x01, 0x02, 0x03}, 1}, // a trailing part-sample is kept as bytes
        {pcmFormat(11025, 1), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples.size());
        TempDir dir;
        const std::string path = dir.file("t.wav");
        writeWavFile(path, c.format, c.samples.empty() ? nullptr : c.samples.data(),
                     static_cast<std::int32_t>(c.samples.size()));
        EXPECT_EQ(fileBytes(path).size(), kWavHeaderBytes + c.samples.size());

        const WavReadOutcome read = readWavFile(path, WAVEFORMATEX{});
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.sound.Format, c.format);
        EXPECT_EQ(read.sound.ByteCount, static_cast<std::int32_t>(c.samples.size()));
        EXPECT_EQ(read.sound.SampleCount, c.sampleCount);
        EXPECT_EQ(read.sound.Data.value_or(SampleBuffer{}), c.samples);
    }
}

TEST(WavWriter, ThrowsWithThePathWhenTheFileCannotBeCreated)
{
    TempDir dir;
    const std::string path = dir.file("missing-folder/tmp.wav");
    try {
        writeWavFile(path, pcmFormat(11025, 1), nullptr, 0);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

// The scratch file is rewritten in place: a shorter sound must not leave the old one's tail.
TEST(WavWriter, ReplacesALongerFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("t.wav");
    const std::vector<std::uint8_t> longer(1000, 7);
    writeWavFile(path, pcmFormat(44100, 2), longer.data(), 1000);
    const std::vector<std::uint8_t> samples{1, 2, 3};
    writeWavFile(path, pcmFormat(11025, 1), samples.data(), 3);

    writeWavFile(dir.file("fresh.wav"), pcmFormat(11025, 1), samples.data(), 3);
    EXPECT_EQ(fileBytes(path), fileBytes(dir.file("fresh.wav")));
}

TEST(WavWriter, ThrowsWithThePathWhenTheDeviceIsFull)
{
    const std::string path = "/dev/full";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::vector<std::uint8_t> samples(100, 1);
    try {
        writeWavFile(path, pcmFormat(11025, 1), samples.data(), 100);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
    }
}

TEST(WavReader, RefusesEachKindOfBadFileWithItsOwnReason)
{
    struct Case
    {
        const char* what;
        WavBuilder file;
        std::optional<RefusalKind> error; ///< none: read
        bool formatAccepted;
    };
    const auto pcm8 = [](std::vector<std::uint8_t> s) { return WavBuilder::pcm(11025, 1, s); };
    auto withField = [&](auto change) {
        WavBuilder b = pcm8({1, 2, 3, 4});
        change(b);
        return b;
    };
    const Case cases[] = {
        {"RIFF tag", withField([](WavBuilder& b) { b.riffTag = "RIFX"; }), RefusalKind::NotWave,
         false},
        {"WAVE tag", withField([](WavBuilder& b) { b.waveTag = "AVI "; }), RefusalKind::NotWave,
         false},
        {"compressed", withField([](WavBuilder& b) { b.wFormatTag = 7; }),
         RefusalKind::UnsupportedWave, false},
        {"stereo", withField([](WavBuilder& b) { b.nChannels = 2; }), RefusalKind::UnsupportedWave,
         false},
        {"no format chunk before data", withField([](WavBuilder& b) { b.withFormatChunk = false; }),
         RefusalKind::UnsupportedWave, false},
        {"format chunk under 16 bytes", withField([](WavBuilder& b) { b.formatSize = 14; }),
         RefusalKind::BrokenWave, false},
        {"data beyond the file", withField([](WavBuilder& b) { b.dataSize = 5; }),
         RefusalKind::BrokenWave, true},
        {"4 GiB claimed", withField([](WavBuilder& b) {
             b.nAvgBytesPerSec = 0x20000000;
             b.dataSize = 0xFFFFFFF0;
         }),
         RefusalKind::BrokenWave, true},
        {"no data chunk", withField([](WavBuilder& b) { b.withDataChunk = false; }),
         RefusalKind::BrokenWave, true},
        {"block align 0", withField([](WavBuilder& b) { b.nBlockAlign = 0; }),
         RefusalKind::BrokenWave, true},
        {"rate 0", withField([](WavBuilder& b) { b.nSamplesPerSec = 0; }), RefusalKind::BrokenWave,
         true},
        {"the file ends before its data chunk",
         withField([](WavBuilder& b) { b.dataTag = "LIST"; }), RefusalKind::BrokenWave, true},
        {"more chunks before the data than a file holds", withField([](WavBuilder& b) {
             b.chunks.assign(4096, {"junk", {}});
         }),
         RefusalKind::BrokenWave, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavReadOutcome read = readBuilt(c.file);
        EXPECT_EQ(kindOf(read.refusal), c.error);
        EXPECT_EQ(read.formatAccepted, c.formatAccepted);
        if (c.error) {
            EXPECT_FALSE(read.sound.Data.has_value());
        }
    }

    // Short files: all three header words are read before any is compared.
    const std::vector<std::uint8_t> shortFile{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'};
    EXPECT_EQ(kindOf(readWavBytes(shortFile, WAVEFORMATEX{}).refusal), RefusalKind::BrokenWave);
    const std::vector<std::uint8_t> notRiff{'A', 'B', 'C', 'D', 4, 0, 0, 0, 'W', 'A', 'V'};
    EXPECT_EQ(kindOf(readWavBytes(notRiff, WAVEFORMATEX{}).refusal), RefusalKind::BrokenWave);

    TempDir dir;
    EXPECT_EQ(kindOf(readWavFile(dir.file("absent.wav"), WAVEFORMATEX{}).refusal),
              RefusalKind::OpenFailed);
    EXPECT_EQ(kindOf(readWavFile(dir.path(), WAVEFORMATEX{}).refusal), RefusalKind::OpenFailed);
    // A pipe nobody writes to is refused at once, not waited for.
    ASSERT_EQ(::mkfifo(dir.file("pipe.wav").c_str(), 0600), 0);
    EXPECT_EQ(kindOf(readWavFile(dir.file("pipe.wav"), WAVEFORMATEX{}).refusal),
              RefusalKind::OpenFailed);
}

TEST(WavReader, WalksPastEveryChunkThatIsNotData)
{
    WavBuilder b = WavBuilder::pcm(8000, 1, {10, 20, 30});
    b.formatExtra = {5, 0};              // cbSize 5: never read; the sound's cbSize stays 0
    b.chunks.assign(4000, {"junk", {}}); // many empty ones: still a file
    b.chunks.insert(b.chunks.end(),
                    {{"fact", {3, 0, 0, 0}},
                     {"LIST", {'I', 'N', 'F', 'O', 'x'}}, // odd size: a pad byte follows
                     {"fmt ", {2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}); // a second one
    const WavReadOutcome read = readBuilt(b);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.sound.Format, pcmFormat(8000, 1));
    EXPECT_EQ(read.sound.Data, (SampleBuffer{10, 20, 30}));
    EXPECT_EQ(read.sound.Seconds, 0x1.89374cp-12f); // 3 ÷ 8000 rounded once to a float
}

TEST(WavReader, KeepsAtMostTenSecondsInWrappingArithmetic)
{
    struct Case
    {
        const char* what;
        std::uint32_t byteRate;
        std::uint32_t declared;
        std::size_t present;
        std::int32_t kept;
        std::optional<WavCut> cut; ///< the bytes the file holds and their seconds
        std::uint16_t blockAlign = 1;
    };
    const Case cases[] = {
        // The cut's length is the samples held at the rate (11025 Hz), whatever the byte rate.
        {"cut to ten seconds before the size check", 1, 1000000, 12, 10, WavCut{12, 12 / 11025.0}},
        {"ten times the byte rate wraps to 4", 429496730, 100, 100, 4, WavCut{100, 100 / 11025.0}},
        {"under the cap", 11025, 12, 12, 12, std::nullopt},
        {"exactly ten seconds", 1, 10, 10, 10, std::nullopt},
        {"empty data chunk", 11025, 0, 0, 0, std::nullopt},
        // A chunk that declares more than the file holds loses nothing when the file ends at the
        // cap: no notice.
        {"declares more, holds only what is kept", 1, 1000, 10, 10, std::nullopt},
        {"declares more, holds one sample more", 1, 1000, 11, 10, WavCut{11, 11 / 11025.0}},
        // A byte rate of 0 keeps nothing; the length is still finite.
        {"a byte rate of 0", 0, 50, 50, 0, WavCut{50, 50 / 11025.0}},
        {"a byte rate of 0 and no samples", 0, 50, 0, 0, std::nullopt},
        // 16-bit: a part-sample past the cap is no sample dropped.
        {"a part-sample past the cap", 1, 1000, 11, 10, std::nullopt, 2},
        {"a whole sample past the cap", 1, 1000, 12, 10, WavCut{12, 6 / 11025.0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavBuilder b =
            WavBuilder::pcm(11025, c.blockAlign, std::vector<std::uint8_t>(c.present, 7));
        b.nAvgBytesPerSec = c.byteRate;
        b.dataSize = c.declared;
        TempDir dir;
        const std::string path = dir.file("cut.wav");
        b.writeTo(path);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // From memory, from the file, and from its descriptor read as a stream: the same.
        const WavReadOutcome reads[] = {readBuilt(b), readWavFile(path, WAVEFORMATEX{}),
                                        readWavStream(fd, "stream", WAVEFORMATEX{})};
        ::close(fd);
        for (const WavReadOutcome& read : reads) {
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.sound.ByteCount, c.kept);
            EXPECT_EQ(read.sound.SampleCount, c.kept / c.blockAlign);
            EXPECT_EQ(read.sound.Data.has_value(), c.kept > 0); // an empty sound has no buffer
            ASSERT_EQ(read.cut.has_value(), c.cut.has_value());
            if (c.cut) {
                EXPECT_EQ(read.cut->fileBytes, c.cut->fileBytes);
                EXPECT_DOUBLE_EQ(read.cut->fileSeconds, c.cut->fileSeconds);
            }
        }
    }
}

// One buffer read into file after file, as the player does: each read leaves exactly what the
// plain reader returns, whatever the buffer held before (a longer sound, nothing).
TEST(WavReader, ReadsIntoAGivenBufferWhatItWouldReturn)
{
    TempDir dir;
    WavBuilder capped = WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(30, 9));
    capped.nAvgBytesPerSec = 2; // ten seconds are 20 bytes
    WavBuilder empty = WavBuilder::pcm(22050, 2, {});
    const std::pair<const char*, std::string> files[] = {
        {"long", std::string(PURMOK_TEST_DATA_DIR) + "/espeak-22050hz-s16-mono.wav"},
        {"shorter", std::string(PURMOK_TEST_DATA_DIR) + "/sox-8000hz-u8-mono.wav"},
        {"cut to ten seconds", dir.file("capped.wav")},
        {"empty", dir.file("empty.wav")},
        {"after a refusal", std::string(PURMOK_TEST_DATA_DIR) + "/sox-44100hz-s16-stereo.wav"},
        {"list chunk", std::string(PURMOK_TEST_DATA_DIR) + "/ffmpeg-11025hz-s16-mono-list.wav"},
    };
    capped.writeTo(dir.file("capped.wav"));
    empty.writeTo(dir.file("empty.wav"));

    SampleBuffer samples;
    for (const auto& [what, path] : files) {
        SCOPED_TRACE(what);
        const WavReadOutcome plain = readWavFile(path, WAVEFORMATEX{});
        const WavReadOutcome into = readWavFile(path, WAVEFORMATEX{}, samples);
        EXPECT_EQ(into.refusal, plain.refusal);
        EXPECT_EQ(into.sound.Format, plain.sound.Format);
        EXPECT_FALSE(into.sound.Data.has_value());
        if (plain.ok()) {
            EXPECT_EQ(into.sound.ByteCount, plain.sound.ByteCount);
            EXPECT_EQ(into.sound.SampleCount, plain.sound.SampleCount);
            EXPECT_EQ(into.sound.Seconds, plain.sound.Seconds);
            EXPECT_EQ(samples, plain.sound.Data.value_or(SampleBuffer{}));
        }
    }
}

TEST(WavReader, OpensFilesItCannotWrite)
{
    // This running test program can't be opened for writing, not even by root (ETXTBSY): a
    // reader that asked for write access would report an open failure instead of "not WAVE".
    EXPECT_EQ(kindOf(readWavFile("/proc/self/exe", WAVEFORMATEX{}).refusal), RefusalKind::NotWave);

    TempDir dir;
    const std::string path = dir.file("readonly.wav");
    WavBuilder::pcm(11025, 1, {1, 2}).writeTo(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    EXPECT_TRUE(readWavFile(path, WAVEFORMATEX{}).ok());
}

TEST(WavReader, MessagesAreTheUsersTexts)
{
    EXPECT_EQ(refusalMessage(refusalOf(RefusalKind::NotWave), "/a.wav"),
              "このファイルは\rWAVEファイルではありません");
    EXPECT_EQ(refusalMessage(refusalOf(RefusalKind::UnsupportedWave), "/a.wav"),
              "この形式のファイルには\r対応しておりません");
    EXPECT_EQ(refusalMessage(refusalOf(RefusalKind::OpenFailed), "/a.wav"),
              "/a.wav\r\rファイルのオープンに失敗しました。");
    // A file that could not be read at all names the system's reason.
    EXPECT_EQ(refusalMessage(refusalOf(RefusalKind::OpenFailed, "Permission denied"), "/a.pcurve"),
              "/a.pcurve\r\rファイルのオープンに失敗しました。 (Permission denied)");
}

} // namespace
} // namespace purmok
