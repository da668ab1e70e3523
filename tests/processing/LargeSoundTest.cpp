// The largest sound the document holds, read from a sparse file, through every mode, the length
// and format changes and "PLAY"; one byte more, and a header whose ten seconds are 2 GiB, are
// refused before anything changes. Under the sanitizers every count of a large sound is checked.
#include "base/Errors.h"
#include "document/Document.h"
#include "processing/Conversion.h"
#include "processing/CreateWave.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDocument.h"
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
    test::TestDocument t;
    test::TempDir& dir = t.dir;
    test::FakePlayer& player = t.player;
    test::RecordingMessages& messages = t.messages;
    Document& doc = t.doc;

    void SetUp() override { ASSERT_FALSE(doc.NewFile()); }
};

TEST_F(LargeSoundTest, TheLargestSoundGoesThroughEveryOperation)
{
    const std::string path = dir.file("largest.wav");
    writeClaim(path, 2000000, static_cast<std::uint32_t>(kMaxSoundBytes));
    ASSERT_TRUE(doc.openFile(path));
    const std::int32_t n = doc.CurrentWave().SampleCount;
    ASSERT_EQ(n, kMaxSoundBytes);
    EXPECT_FALSE(doc.ReadCut().has_value());

    // A curve that moves, over all but the first and last samples.
    EditCurve curve;
    curve.PointCount = 4;
    curve.Points = {0, 99, 30, 70};
    doc.setCurve(curve);
    doc.setPeriod(0.01f);
    doc.setVolume(60);
    doc.setMixFileName(std::string(PURMOK_TEST_DATA_DIR) + "/sox-8000hz-u8-mono.wav");
    for (const EditKind mode : {EditKind::emWaveform, EditKind::emVolume, EditKind::emPitch,
                                EditKind::emNoise, EditKind::emDelete, EditKind::emMixing}) {
        SCOPED_TRACE(static_cast<int>(mode));
        doc.setEditMode(mode);
        doc.selectSamples(2, n - 1);
        doc.Test(PreviewKind::psEdit);
        const WaveSlot& out = doc.WorkWave();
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
        EXPECT_EQ(std::filesystem::file_size(doc.ScratchFileName()),
                  46u + static_cast<std::uintmax_t>(out.ByteCount));
    }

    doc.setLengthPosition(100);
    doc.Test(PreviewKind::psLength);
    EXPECT_EQ(doc.WorkWave().SampleCount, 110250);
    // Four times as many bytes at 44100 Hz, 16-bit: more than a sound holds.
    doc.setFormatChoice({44100, true});
    doc.Play();
    EXPECT_EQ(std::filesystem::file_size(doc.ScratchFileName()), 46u + kMaxSoundBytes);
    EXPECT_THROW(doc.Test(PreviewKind::psFormat), SizeError);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psCurrent);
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
    const WaveSlot before = doc.CurrentWave();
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
        EXPECT_EQ(doc.CurrentWave().Data, before.Data);
        EXPECT_EQ(doc.PreviewState(), PreviewKind::psCurrent);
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
    doc.setLengthPosition(100);
    EXPECT_THROW(doc.Test(PreviewKind::psLength), SizeError);
    doc.setEditMode(EditKind::emPitch);
    EXPECT_THROW(doc.Test(PreviewKind::psEdit), SizeError);
    doc.setEditMode(EditKind::emNoise);
    doc.selectSamples(1, 4096);
    doc.Test(PreviewKind::psEdit);
    EXPECT_EQ(doc.WorkWave().SampleCount, 4096);
}

} // namespace
} // namespace purmok
