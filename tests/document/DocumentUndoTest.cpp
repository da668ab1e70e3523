// Undo and redo of applied changes through the document: exact sounds, the candidate discarded,
// and Saved following the history.
#include "document/Document.h"
#include "document/WavFile.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

using test::FakePlayer;
using test::RecordingMessages;
using test::TempDir;

class DocumentUndoTest : public ::testing::Test
{
protected:
    TempDir dir;
    FakePlayer player;
    RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    void SetUp() override { doc.NewFile(10, 10); }

    /// A builder of the group `kind` that installs `sound` as its candidate, as the edit and
    /// format builders do.
    std::function<void()> builderOf(PreviewKind kind, const WaveSlot& sound)
    {
        return [this, kind, sound] {
            doc.Dmem();
            doc.installCandidate(kind, sound);
        };
    }

    static WaveSlot sound(const WAVEFORMATEX& format, std::int32_t samples, std::uint8_t fill)
    {
        WaveSlot s = slotOfLength(format, samples);
        s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount), fill);
        return s;
    }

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
        const WaveSlot& c = doc.CurrentWave;
        return {c.Data.value_or(SampleBuffer{}), c.Format, c.SampleCount, c.ByteCount, c.Seconds};
    }
};

TEST_F(DocumentUndoTest, EachKindOfApplyIsUndoneAndRedoneExactly)
{
    const Snapshot start = current();
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(5); });
    const Snapshot afterLength = current();
    doc.Apply(PreviewKind::psEdit,
              builderOf(PreviewKind::psEdit, sound(pcmFormat(11025, 1), 5512, 200)));
    const Snapshot afterEdit = current();
    doc.Apply(PreviewKind::psFormat,
              builderOf(PreviewKind::psFormat, sound(pcmFormat(44100, 2), 22050, 7)));
    const Snapshot afterFormat = current();
    ASSERT_EQ(afterFormat.format, pcmFormat(44100, 2));

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), afterEdit); // the format comes back with the sound
    EXPECT_EQ(doc.WorkWave.Format, pcmFormat(11025, 1));
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), afterLength);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(current(), start);
    EXPECT_FALSE(doc.canUndo());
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
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(5); });
    doc.Test(PreviewKind::psLength, [&] { doc.LongHenkanWave(20); });
    ASSERT_EQ(doc.PreviewState, PreviewKind::psLength);
    const int stops = player.stops;
    doc.undo();
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_FALSE(doc.WorkWave.Data.has_value());
    EXPECT_GT(player.stops, stops);
}

TEST_F(DocumentUndoTest, SavedFollowsTheHistory)
{
    EXPECT_FALSE(doc.canUndo()); // a new document has no history
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(5); });
    EXPECT_FALSE(doc.Saved);
    doc.undo();
    EXPECT_TRUE(doc.Saved); // back at the new document
    doc.redo();
    EXPECT_FALSE(doc.Saved);

    doc.markSaved();
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(7); });
    EXPECT_FALSE(doc.Saved);
    doc.undo();
    EXPECT_TRUE(doc.Saved); // the saved sound
    doc.undo();
    EXPECT_FALSE(doc.Saved);
    doc.redo();
    EXPECT_TRUE(doc.Saved);

    doc.undo();
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(9); });
    EXPECT_FALSE(doc.canRedo()); // a new apply drops what could be redone
    EXPECT_FALSE(doc.Saved);
}

TEST_F(DocumentUndoTest, NewAndOpenClearTheHistory)
{
    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(5); });
    doc.NewFile(10, 10);
    EXPECT_FALSE(doc.canUndo());

    doc.Apply(PreviewKind::psLength, [&] { doc.LongHenkanWave(5); });
    const std::string path = dir.path() + "in.wav";
    test::WavBuilder::pcm(11025, 1, {1, 2, 3}).writeTo(path);
    ASSERT_TRUE(doc.openFile(path));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.Saved);
}

} // namespace
} // namespace purmok
