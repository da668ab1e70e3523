// Undo and redo of applied changes through the document: exact sounds, the candidate discarded,
// and Saved following the history.
#include "document/Document.h"
#include "storage/WavFile.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

using test::FakePlayer;
using test::RecordingMessages;
using test::TempDir;

// Applies changes, walks back and forth over them with undo and redo, and compares whole sounds at
// each stop. Each apply adds a step to the document's history, and undo and redo put the
// neighbouring sound, format included, back in the current slot. Saved depends on whether the
// current step is the one last saved, opened or newly made. Any candidate in the work slot is
// dropped on the way.
class DocumentUndoTest : public ::testing::Test, public test::ScriptedDocument
{
protected:
    void SetUp() override { ASSERT_FALSE(doc.NewFile()); }

    /// The length apply at `position` tenths of a second.
    void applyLength(int position)
    {
        doc.setLengthPosition(position);
        doc.Apply(PreviewKind::psLength);
    }

    // Holds copies, because the current slot is overwritten by the next apply or undo. The
    // defaulted comparison covers every field, and Seconds has to match exactly.
    struct Snapshot
    {
        SampleBuffer data;
        WAVEFORMATEX format;
        std::int32_t samples;
        std::int32_t bytes;
        float seconds;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot current() const
    {
        const WaveSlot& c = doc.CurrentWave();
        return {c.Data.value_or(SampleBuffer{}), c.Format, c.SampleCount, c.ByteCount, c.Seconds};
    }
};

TEST_F(DocumentUndoTest, EachKindOfApplyIsUndoneAndRedoneExactly)
{
    const Snapshot start = current();
    applyLength(5);
    const Snapshot afterLength = current();
    builders.editSound = test::filledSound(pcmFormat(11025, 1), 5512, 200);
    doc.Apply(PreviewKind::psEdit);
    const Snapshot afterEdit = current();
    // 22050 samples at 44100 Hz. Rate, sample width and count all change, so an undo that restored
    // the samples alone would be caught.
    builders.formatSound = test::filledSound(pcmFormat(44100, 2), 22050, 7);
    doc.Apply(PreviewKind::psFormat);
    const Snapshot afterFormat = current();
    ASSERT_EQ(afterFormat.format, pcmFormat(44100, 2));

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), afterEdit); // the format comes back with the sound
    EXPECT_EQ(doc.WorkWave().Format, pcmFormat(11025, 1));
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), afterLength);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), start);
    EXPECT_FALSE(doc.canUndo());
    // At the oldest step undo reports false.
    EXPECT_FALSE(doc.undo());

    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(current(), afterLength);
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(current(), afterFormat);
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(DocumentUndoTest, UndoDiscardsTheCandidate)
{
    applyLength(5);
    doc.setLengthPosition(20);
    doc.Test(PreviewKind::psLength);
    ASSERT_EQ(doc.PreviewState(), PreviewKind::psLength);
    const int stops = player.stops;
    doc.undo();
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_FALSE(doc.WorkWave().Data.has_value());
    EXPECT_GT(player.stops, stops);
}

TEST_F(DocumentUndoTest, SavedFollowsTheHistory)
{
    EXPECT_FALSE(doc.canUndo()); // a new document has no history
    applyLength(5);
    EXPECT_FALSE(doc.Saved());
    doc.undo();
    EXPECT_TRUE(doc.Saved()); // back at the new document
    doc.redo();
    EXPECT_FALSE(doc.Saved());

    // Moves the saved mark from the new document to the half-second sound, which is why a second
    // undo further down ends up unsaved.
    doc.saveTo(dir.file("saved.wav"));
    applyLength(7);
    EXPECT_FALSE(doc.Saved());
    doc.undo();
    EXPECT_TRUE(doc.Saved()); // the saved sound
    doc.undo();
    EXPECT_FALSE(doc.Saved());
    doc.redo();
    EXPECT_TRUE(doc.Saved());

    doc.undo();
    // The saved sound was the step ahead and is dropped by this apply, so the history no longer
    // holds a saved step.
    applyLength(9);
    EXPECT_FALSE(doc.canRedo()); // a new apply drops what could be redone
    EXPECT_FALSE(doc.Saved());
}

TEST_F(DocumentUndoTest, NewAndOpenClearTheHistory)
{
    applyLength(5);
    ASSERT_FALSE(doc.NewFile());
    EXPECT_FALSE(doc.canUndo());

    // NewFile has just emptied the history, so it needs a new step for the open to clear.
    applyLength(5);
    const std::string path = dir.path() + "in.wav";
    test::WavBuilder::pcm(11025, 1, {1, 2, 3}).writeTo(path);
    ASSERT_TRUE(doc.openFile(path));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.Saved());
}

} // namespace
} // namespace purmok
