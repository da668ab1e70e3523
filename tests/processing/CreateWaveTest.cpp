// The edit group's candidate built from the document's inputs with the processing builders, and
// the mixing file the document reads for it.
#include "tests/processing/EditTestSupport.h"

#include "base/Errors.h"
#include "processing/Random.h"
#include "storage/Texts.h"
#include "storage/WavFile.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

// Drives a real document through its preview and apply calls and checks the candidate sound it
// builds for each edit mode. Every test starts from the same six 8-bit samples, then sets a mode
// and whatever selection, curve or mix file it needs. Building alone must leave the document
// untouched; only Apply commits a sound.
class CreateWaveTest : public ::testing::Test
{
protected:
    test::TestDocument t;
    Document& doc = t.doc;

    void SetUp() override
    {
        setCurrent(soundOf({100, 110, 120, 130, 140, 150}, 1));
        EditCurve curve;
        // With every point at 99 the level is the same at any time, so expected samples can be
        // worked out by hand whatever the period.
        curve.Points.fill(99);
        doc.setCurve(curve);
        doc.setPeriod(0.001f);
    }

    void setCurrent(const WaveSlot& sound)
    {
        doc.adoptSound(sound, t.dir.file("current.wav"), true);
    }

    /// The edit candidate of the document as it stands.
    WaveSlot build() { return doc.buildCandidate(PreviewKind::psEdit); }
};

TEST_F(CreateWaveTest, BuildsFromTheDocumentsInputsAndChangesNothing)
{
    doc.setEditMode(EditKind::emVolume);
    // Sample numbers count from 1: 2 and 3 pick 110 and 120.
    doc.selectSamples(2, 3);
    const int stops = t.player.stops;
    const WaveSlot built = build();
    // Volume scales the distance from the 8-bit centre 128 by 99/50 and truncates it: 110 gives
    // -18 × 1.98 = -35.64, hence 128 - 35 = 93.
    EXPECT_EQ(samplesOf(built), (Samples{100, 93, 113, 130, 140, 150}));
    EXPECT_EQ(built.Format, doc.CurrentWave().Format);
    EXPECT_EQ(t.player.stops, stops);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_EQ(samplesOf(doc.CurrentWave()), (Samples{100, 110, 120, 130, 140, 150}));
}

TEST_F(CreateWaveTest, NoiseTestThenApplyCommitsTheSoundThatWasHeard)
{
    doc.setEditMode(EditKind::emNoise);
    EditCurve curve;
    curve.Points.fill(60);
    doc.setCurve(curve);

    doc.Test(PreviewKind::psEdit);
    doc.Apply(PreviewKind::psEdit);

    ASSERT_EQ(t.player.playedBytes.size(), 1u);
    const std::vector<char>& heard = t.player.playedBytes[0];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(heard.data());
    // The samples follow 46 header bytes: 12 for RIFF/WAVE, 8 + 18 for the format chunk and 8 for
    // the data chunk header.
    const SampleBuffer heardSamples(bytes + 46, bytes + heard.size());
    EXPECT_EQ(doc.CurrentWave().Data, heardSamples);
    // Without this, noise that changed nothing would also pass the comparison above.
    EXPECT_NE(heardSamples, soundOf({100, 110, 120, 130, 140, 150}, 1).Data);
    // Built once: one draw per sample.
    std::uint32_t seed = 0;
    // The seed advances even for a range of 0, so six empty draws reach the expected state; a
    // second build in Apply would have made it twelve.
    for (int i = 0; i < 6; ++i) {
        RandomInt(seed, 0);
    }
    EXPECT_EQ(doc.RandSeed(), seed);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CreateWaveTest, MixingReadsTheFileAfreshOnEveryBuild)
{
    doc.setEditMode(EditKind::emMixing);
    const std::string mix = t.dir.file("mix.wav");
    test::WavBuilder::pcm(22050, 1, {228, 28, 228, 28, 228, 28, 228, 28, 228, 28, 228, 28})
        .writeTo(mix);
    ASSERT_TRUE(doc.chooseMixFile(mix));

    WaveSlot built = build();
    // At twice the rate every other frame is read, always 228: 100 + (228 - 128) × 0.99 = 199.
    EXPECT_EQ(samplesOf(built), (Samples{199, 209, 219, 229, 239, 249}));
    EXPECT_EQ(built.Format, doc.CurrentWave().Format);

    // The path is not chosen again, so only a fresh read can bring in the new content. Its single
    // sample serves all six positions, adding -99 to each.
    test::WavBuilder::pcm(11025, 1, {28}).writeTo(mix);
    built = build();
    EXPECT_EQ(samplesOf(built), (Samples{1, 11, 21, 31, 41, 51}));
    EXPECT_TRUE(t.messages.boxes.empty());
}

TEST_F(CreateWaveTest, MixingWithoutAFileOrWithARefusedFileGivesTheUnchangedSound)
{
    doc.setEditMode(EditKind::emMixing);
    EXPECT_EQ(build().Data, doc.CurrentWave().Data);
    EXPECT_TRUE(t.messages.boxes.empty());

    // A file that was good when chosen and is stereo by the time of the build.
    const std::string mix = t.dir.file("mix.wav");
    test::WavBuilder::pcm(11025, 1, {1, 2}).writeTo(mix);
    ASSERT_TRUE(doc.chooseMixFile(mix));
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2, 3, 4});
    stereo.nChannels = 2;
    stereo.writeTo(mix);
    // A refused file costs one message and one beep, yet the preview still starts, with the
    // unchanged sound.
    doc.Test(PreviewKind::psEdit);
    EXPECT_EQ(doc.WorkWave().Data, doc.CurrentWave().Data);
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit);
    ASSERT_EQ(t.messages.boxes.size(), 1u);
    EXPECT_EQ(t.messages.boxes[0].text, texts::kUnsupportedFormat);
    EXPECT_EQ(t.messages.beeps, 1);
}

} // namespace
} // namespace purmok
