// CreateWave: the edit builder with the document, the scratch file and the mixing file.
#include "tests/processing/EditTestSupport.h"

#include "document/Errors.h"
#include "document/Texts.h"
#include "document/WavFile.h"
#include "processing/Random.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

class CreateWaveTest : public ::testing::Test
{
protected:
    test::TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    void SetUp() override
    {
        doc.ScratchFileName() = dir.file("tmp.wav");
        setCurrent(soundOf({100, 110, 120, 130, 140, 150}, 1));
        doc.Curve().PointCount = 40;
        doc.Curve().Points.fill(99);
        doc.Period() = 0.001f;
    }

    void setCurrent(WaveSlot sound)
    {
        doc.CurrentWave() = std::move(sound);
        doc.SelStart() = 1;
        doc.SelEnd() = doc.CurrentWave().SampleCount;
        doc.Dmem();
    }

    WavReadOutcome scratch() const { return readWavFile(doc.ScratchFileName(), WAVEFORMATEX{}); }
};

TEST_F(CreateWaveTest, WritesTheCandidateAndThenMarksItTheEditPreview)
{
    doc.EditMode() = EditKind::emVolume;
    doc.SelStart() = 2;
    doc.SelEnd() = 3;
    doc.PreviewState() = PreviewKind::psFormat;
    const int stopsBefore = player.stops;

    CreateWave(doc, 100);

    EXPECT_EQ(player.stops, stopsBefore + 1);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit);
    EXPECT_EQ(samplesOf(doc.WorkWave()), (Samples{100, 93, 113, 130, 140, 150}));
    const WavReadOutcome written = scratch();
    ASSERT_EQ(written.error, WavReadError::None);
    EXPECT_EQ(written.sound.Format, doc.CurrentWave().Format);
    EXPECT_EQ(written.sound.Data, doc.WorkWave().Data);
}

TEST_F(CreateWaveTest, AFailedScratchWriteKeepsTheBuiltSoundAndNoPreview)
{
    doc.EditMode() = EditKind::emDelete;
    doc.SelStart() = 1;
    doc.SelEnd() = 2;
    doc.ScratchFileName() = dir.file("missing/tmp.wav");

    EXPECT_THROW(CreateWave(doc, 100), IoError);

    EXPECT_EQ(samplesOf(doc.WorkWave()), (Samples{120, 130, 140, 150}));
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
}

TEST_F(CreateWaveTest, NoiseTestThenApplyCommitsTheSoundThatWasHeard)
{
    doc.EditMode() = EditKind::emNoise;
    doc.Curve().Points.fill(60);
    auto build = [&] { CreateWave(doc, 100); };

    doc.Test(PreviewKind::psEdit, build);
    doc.Apply(PreviewKind::psEdit, build);

    ASSERT_EQ(player.playedBytes.size(), 1u);
    const std::vector<char>& heard = player.playedBytes[0];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(heard.data());
    const SampleBuffer heardSamples(bytes + 46, bytes + heard.size());
    EXPECT_EQ(doc.CurrentWave().Data, heardSamples);
    EXPECT_NE(heardSamples, soundOf({100, 110, 120, 130, 140, 150}, 1).Data);
    // Built once: one draw per sample.
    std::uint32_t seed = 0;
    for (int i = 0; i < 6; ++i) {
        RandomInt(seed, 0);
    }
    EXPECT_EQ(doc.RandSeed(), seed);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CreateWaveTest, MixingReadsTheFileAfreshOnEveryBuild)
{
    doc.EditMode() = EditKind::emMixing;
    doc.MixFileName() = dir.file("mix.wav");
    test::WavBuilder::pcm(22050, 1, {228, 28, 228, 28, 228, 28, 228, 28, 228, 28, 228, 28})
        .writeTo(doc.MixFileName());

    const int stops = player.stops;
    CreateWave(doc, 100);
    EXPECT_EQ(player.stops, stops + 1); // the builder's own discard only
    EXPECT_EQ(samplesOf(doc.WorkWave()), (Samples{199, 209, 219, 229, 239, 249}));
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(scratch().sound.Format, doc.CurrentWave().Format);

    test::WavBuilder::pcm(11025, 1, {28}).writeTo(doc.MixFileName());
    CreateWave(doc, 100);
    EXPECT_EQ(samplesOf(doc.WorkWave()), (Samples{1, 11, 21, 31, 41, 51}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(CreateWaveTest, MixingWithoutAFileOrWithARefusedFileGivesTheUnchangedSound)
{
    doc.EditMode() = EditKind::emMixing;
    CreateWave(doc, 100);
    EXPECT_EQ(doc.WorkWave().Data, doc.CurrentWave().Data);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit);
    EXPECT_TRUE(messages.boxes.empty());

    doc.MixFileName() = dir.file("stereo.wav");
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2, 3, 4});
    stereo.nChannels = 2;
    stereo.writeTo(doc.MixFileName());
    CreateWave(doc, 100);
    EXPECT_EQ(doc.WorkWave().Data, doc.CurrentWave().Data);
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(scratch().sound.Data, doc.CurrentWave().Data);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, texts::kUnsupportedFormat);
    EXPECT_EQ(messages.beeps, 1);
}

} // namespace
} // namespace purmok
