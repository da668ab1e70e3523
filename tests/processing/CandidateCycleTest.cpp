// The candidate cycle with the real builders of the length, edit and format groups and "PLAY":
// each installs its candidate the same way, and the format group's apply takes the format.
#include "base/Errors.h"
#include "document/Document.h"
#include "processing/Conversion.h"
#include "processing/CreateWave.h"
#include "storage/WavFile.h"
#include "tests/support/TestDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace purmok {
namespace {

class CandidateCycleTest : public ::testing::Test
{
protected:
    test::TestDocument t;
    Document& doc = t.doc;

    void SetUp() override
    {
        ASSERT_FALSE(doc.NewFile());
        doc.setEditMode(EditKind::emDelete);
        doc.selectSamples(1, 1000);
    }

    WavReadOutcome scratch() const { return readWavFile(doc.ScratchFileName(), WAVEFORMATEX{}); }
};

struct Group
{
    const char* what;
    PreviewKind own;
    std::function<void(Document&)> press; ///< the group's test button, or "PLAY"
    std::int32_t samples;                 ///< of the candidate it writes
};

TEST_F(CandidateCycleTest, AFailedWriteLeavesNoCandidateAndTheNextPressWritesAgain)
{
    doc.setLengthPosition(5);
    doc.setFormatChoice({22050, false});
    const Group groups[] = {
        {"length", PreviewKind::psLength, [](Document& d) { d.Test(PreviewKind::psLength); }, 5512},
        {"edit", PreviewKind::psEdit, [](Document& d) { d.Test(PreviewKind::psEdit); }, 10025},
        {"format", PreviewKind::psFormat, [](Document& d) { d.Test(PreviewKind::psFormat); },
         22050},
        {"PLAY", PreviewKind::psCurrent, [](Document& d) { d.Play(); }, 11025},
    };
    const std::string scratchPath = doc.ScratchFileName();
    for (const Group& g : groups) {
        SCOPED_TRACE(g.what);
        doc.Dmem();
        // A folder in place of the scratch file: the write fails.
        std::filesystem::remove(scratchPath);
        std::filesystem::create_directory(scratchPath);
        const std::size_t played = t.player.played.size();

        EXPECT_THROW(g.press(doc), IoError);
        EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
        EXPECT_EQ(t.player.played.size(), played);

        // The scratch file holds an older sound now; the next press must not play it.
        std::filesystem::remove(scratchPath);
        writeWavFile(scratchPath, pcmFormat(11025, 1), nullptr, 0);
        g.press(doc);
        EXPECT_EQ(doc.PreviewState(), g.own);
        EXPECT_EQ(t.player.played.size(), played + 1);
        EXPECT_EQ(scratch().sound.SampleCount, g.samples);
    }
}

TEST_F(CandidateCycleTest, TheFormatApplyTakesTheCandidatesFormat)
{
    doc.setFormatChoice({44100, true});
    doc.Apply(PreviewKind::psFormat);
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(44100, 2));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 44100);
    EXPECT_EQ(doc.CurrentWave().ByteCount, 88200);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CandidateCycleTest, AChangedFormatChoiceAfterATestIsBuiltByTheApply)
{
    doc.setFormatChoice({22050, false});
    doc.Test(PreviewKind::psFormat);
    doc.setFormatChoice({44100, true});
    doc.Apply(PreviewKind::psFormat);
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(44100, 2));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 44100);
}

} // namespace
} // namespace purmok
