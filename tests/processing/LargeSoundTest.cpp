// The largest sound the document holds, read from a sparse file, through every mode, the length
// and format changes and "PLAY"; one byte more, and a header whose ten seconds are 2 GiB, are
// refused before anything changes. Under the sanitizers every count of a large sound is checked.
#include "document/Document.h"
#include "document/Errors.h"
#include "processing/Conversion.h"
#include "processing/CreateWave.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace purmok {
namespace {

/// An 8-bit header at 11025 Hz whose data chunk claims `claimed` bytes, zeros of a sparse file,
/// at byte rate `byteRate`.
void writeClaim(const std::string& path, std::uint32_t byteRate, std::uint32_t claimed)
{
    test::WavBuilder b = test::WavBuilder::pcm(11025, 1, {});
    b.nAvgBytesPerSec = byteRate;
    b.dataSize = claimed;
    b.writeSparseTo(path);
}

class LargeSoundTest : public testing::Test
{
protected:
    test::TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    void SetUp() override { doc.NewFile(10, 10); }
};

TEST_F(LargeSoundTest, TheLargestSoundGoesThroughEveryOperation)
{
    const std::string path = dir.file("largest.wav");
    writeClaim(path, 2000000, static_cast<std::uint32_t>(kMaxSoundBytes));
    ASSERT_TRUE(doc.openFile(path));
    const std::int32_t n = doc.CurrentWave.SampleCount;
    ASSERT_EQ(n, kMaxSoundBytes);
    EXPECT_FALSE(doc.ReadCut.has_value());

    // A curve that moves, over all but the first and last samples.
    doc.Curve.PointCount = 4;
    doc.Curve.Points = {0, 99, 30, 70};
    doc.Period = 0.01f;
    for (const EditKind mode : {EditKind::emWaveform, EditKind::emVolume, EditKind::emPitch,
                                EditKind::emNoise, EditKind::emDelete, EditKind::emMixing}) {
        SCOPED_TRACE(static_cast<int>(mode));
        doc.EditMode = mode;
        doc.MixFileName = std::string(PURMOK_TEST_DATA_DIR) + "/sox-8000hz-u8-mono.wav";
        doc.SelStart = 2;
        doc.SelEnd = n - 1;
        CreateWave(doc, 60);
        const WaveSlot& out = doc.WorkWave;
        ASSERT_TRUE(out.Data.has_value());
        if (mode == EditKind::emDelete) {
            EXPECT_EQ(out.SampleCount, 2);
        } else if (mode == EditKind::emPitch) {
            // Cut at ten seconds of the rate.
            EXPECT_EQ(out.SampleCount, 10 * 11025 - 2);
        } else {
            EXPECT_EQ(out.SampleCount, n);
            EXPECT_EQ(out.Data->front(), 0);
            EXPECT_EQ(out.Data->back(), 0);
        }
        EXPECT_EQ(std::filesystem::file_size(doc.ScratchFileName),
                  46u + static_cast<std::uintmax_t>(out.ByteCount));
    }

    doc.LongHenkanWave(100);
    EXPECT_EQ(doc.WorkWave.SampleCount, 110250);
    doc.Play();
    EXPECT_EQ(std::filesystem::file_size(doc.ScratchFileName), 46u + kMaxSoundBytes);
    // Four times as many bytes at 44100 Hz, 16-bit: more than a sound holds.
    EXPECT_THROW(HenkanWave(doc, {44100, true}), SizeError);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psCurrent);
}

TEST_F(LargeSoundTest, ALargerSoundIsRefusedBeforeAnythingChanges)
{
    struct Case
    {
        const char* what;
        std::uint32_t byteRate;
        std::uint32_t claimed;
    };
    const Case cases[] = {
        {"one byte more", 2000000, static_cast<std::uint32_t>(kMaxSoundBytes) + 1},
        {"ten seconds of 2 GiB", 214748364, 2147483640U},
    };
    doc.Play();
    const WaveSlot before = doc.CurrentWave;
    const int stops = player.stops;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("claim.wav");
        writeClaim(path, c.byteRate, c.claimed);
        try {
            doc.openFile(path);
            ADD_FAILURE() << "opened";
        } catch (const SizeError& e) {
            EXPECT_EQ(std::string(e.what()), path + "\r\rこのファイルの音は大きすぎて開けません。");
        }
        EXPECT_EQ(doc.CurrentWave.Data, before.Data);
        EXPECT_EQ(doc.PreviewState, PreviewKind::psCurrent);
        EXPECT_EQ(player.stops, stops);
        EXPECT_TRUE(messages.boxes.empty());
    }
}

TEST_F(LargeSoundTest, AHeaderWithAHugeRateRefusesItsTenSecondBuilds)
{
    // A small sound whose rate makes ten seconds 2 GiB: the length change and the pitch edit's
    // ten-second buffer are refused; the other edits run.
    test::WavBuilder b = test::WavBuilder::pcm(214748364, 1, std::vector<std::uint8_t>(4096, 9));
    b.nAvgBytesPerSec = 214748364;
    b.writeTo(dir.file("fast.wav"));
    ASSERT_TRUE(doc.openFile(dir.file("fast.wav")));
    EXPECT_THROW(doc.LongHenkanWave(100), SizeError);
    doc.EditMode = EditKind::emPitch;
    EXPECT_THROW(CreateWave(doc, 100), SizeError);
    doc.EditMode = EditKind::emNoise;
    doc.SelStart = 1;
    doc.SelEnd = 4096;
    CreateWave(doc, 100);
    EXPECT_EQ(doc.WorkWave.SampleCount, 4096);
}

} // namespace
} // namespace purmok
