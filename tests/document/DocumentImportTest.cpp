// An imported sound taken as the document: current, unsaved, named, the history cleared, and
// never counted as saved by a later undo.
#include "document/Document.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDocument.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

using test::FakePlayer;
using test::RecordingMessages;
using test::TempDir;

class DocumentImportTest : public ::testing::Test, public test::ScriptedDocument
{
protected:
    void SetUp() override { ASSERT_FALSE(doc.NewFile()); }

    static WaveSlot imported()
    {
        WaveSlot s = slotOfLength(pcmFormat(44100, 2), 300);
        s.Data = SampleBuffer(600);
        for (std::size_t i = 0; i < s.Data->size(); ++i) {
            (*s.Data)[i] = static_cast<std::uint8_t>(i * 7);
        }
        return s;
    }

    /// Applies a length change, so that there is something to undo.
    void applyLength(int position)
    {
        doc.setLengthPosition(position);
        doc.Apply(PreviewKind::psLength);
    }
};

TEST_F(DocumentImportTest, TheSoundBecomesCurrentUnsavedWithItsName)
{
    applyLength(20);
    doc.setLengthPosition(30);
    doc.Test(PreviewKind::psLength); // a candidate is built
    const int stopsBefore = player.stops;
    const WaveSlot sound = imported();

    doc.adoptSound(sound, dir.file("boom.wav"), false);

    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(44100, 2));
    EXPECT_EQ(doc.CurrentWave().Data, sound.Data);
    EXPECT_EQ(doc.CurrentWave().SampleCount, 300);
    EXPECT_EQ(doc.CurrentWave().ByteCount, 600);
    EXPECT_EQ(doc.CurrentWave().Seconds, sound.Seconds);
    EXPECT_FALSE(doc.WorkWave().Data);
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_GT(player.stops, stopsBefore);
    EXPECT_FALSE(doc.Saved());
    EXPECT_EQ(doc.FileName(), dir.file("boom.wav"));
    EXPECT_FALSE(doc.canUndo()); // the sound before the import is gone, as after an open
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(DocumentImportTest, UndoingBackToTheImportedSoundLeavesItUnsaved)
{
    doc.adoptSound(imported(), dir.file("boom.wav"), false);
    applyLength(5);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.CurrentWave().Data, imported().Data);
    EXPECT_FALSE(doc.Saved());

    // Once saved, it is the saved state like any other.
    doc.saveTo(dir.file("boom.wav"));
    applyLength(5);
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.Saved());
}

} // namespace
} // namespace purmok
