// The candidate cycle with the real builders of the length, edit and format groups and "PLAY":
// each installs its candidate the same way, and the format group's apply takes the format.
#include "document/Document.h"
#include "document/Errors.h"
#include "document/WavFile.h"
#include "processing/Conversion.h"
#include "processing/CreateWave.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace purmok {
namespace {

class CandidateCycleTest : public ::testing::Test
{
protected:
    test::TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    void SetUp() override
    {
        doc.NewFile(10, 10);
        doc.EditMode() = EditKind::emDelete;
        doc.SelStart() = 1;
        doc.SelEnd() = 1000;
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
    const Group groups[] = {
        {"length", PreviewKind::psLength,
         [](Document& d) { d.Test(PreviewKind::psLength, [&] { d.LongHenkanWave(5); }); }, 5512},
        {"edit", PreviewKind::psEdit,
         [](Document& d) { d.Test(PreviewKind::psEdit, [&] { CreateWave(d, 100); }); }, 10025},
        {"format", PreviewKind::psFormat,
         [](Document& d) { d.Test(PreviewKind::psFormat, [&] {
                               HenkanWave(d, {22050, false});
                           }); },
         22050},
        {"PLAY", PreviewKind::psCurrent, [](Document& d) { d.Play(); }, 11025},
    };
    const std::string scratchPath = doc.ScratchFileName();
    for (const Group& g : groups) {
        SCOPED_TRACE(g.what);
        doc.Dmem();
        doc.ScratchFileName() = dir.file("no-such-folder/tmp.wav");
        const std::size_t played = player.played.size();

        EXPECT_THROW(g.press(doc), IoError);
        EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
        EXPECT_EQ(player.played.size(), played);

        // The scratch file holds an older sound now; the next press must not play it.
        doc.ScratchFileName() = scratchPath;
        writeWavFile(scratchPath, pcmFormat(11025, 1), nullptr, 0);
        g.press(doc);
        EXPECT_EQ(doc.PreviewState(), g.own);
        EXPECT_EQ(player.played.size(), played + 1);
        EXPECT_EQ(scratch().sound.SampleCount, g.samples);
    }
}

TEST_F(CandidateCycleTest, TheFormatApplyTakesTheCandidatesFormat)
{
    doc.Apply(PreviewKind::psFormat, [&] { HenkanWave(doc, {44100, true}); });
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(44100, 2));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 44100);
    EXPECT_EQ(doc.CurrentWave().ByteCount, 88200);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CandidateCycleTest, AChangedFormatChoiceAfterATestIsBuiltByTheApply)
{
    FormatChoice choice{22050, false};
    const auto build = [&] { HenkanWave(doc, choice); };
    doc.Test(PreviewKind::psFormat, build);
    // The rate buttons' click handler: the choice changes and the candidate is discarded.
    choice = FormatChoice{44100, true};
    doc.Dmem();
    doc.Apply(PreviewKind::psFormat, build);
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(44100, 2));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 44100);
}

} // namespace
} // namespace purmok
