// The document when its scratch folder can't be written, and its memory of a file the reader
// cut: what a save over that file would lose.
#include "base/Errors.h"
#include "document/Document.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedBuilders.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace purmok {
namespace {

using test::TempDir;
using test::WavBuilder;

// The scratch folder is a path that was never created, so writing fails, yet the failure comes
// back as a value and the document must still be complete in memory.
TEST(DocumentFaultsTest, ANewDocumentIsWholeWhenItsScratchFileCannotBeWritten)
{
    TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    test::ScriptedBuilders builders;
    // The slash belongs to the folder's name: the document appends "tmp.wav" and "NewFile.wav"
    // directly to it, as the expected paths below show.
    const std::string missing = dir.file("none") + "/";
    Document doc(player, messages, missing, builders);
    const std::optional<IoError> unwritten = doc.NewFile();
    ASSERT_TRUE(unwritten);
    EXPECT_EQ(unwritten->path(), missing + "tmp.wav");
    EXPECT_EQ(doc.CurrentWave().SampleCount, 11025);
    ASSERT_TRUE(doc.CurrentWave().Data.has_value());
    // 128 is the midpoint of unsigned 8-bit samples, so the new sound is silence: 11025 samples,
    // lasting 1.0 second.
    EXPECT_TRUE(std::all_of(doc.CurrentWave().Data->begin(), doc.CurrentWave().Data->end(),
                            [](std::uint8_t v) { return v == 128; }));
    EXPECT_EQ(doc.CurrentWave().Seconds, 1.0f);
    EXPECT_EQ(doc.SelEnd(), 11025);
    EXPECT_EQ(doc.FileName(), missing + "NewFile.wav");
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_FALSE(doc.WorkWave().Data.has_value());
    EXPECT_TRUE(doc.Saved());
    EXPECT_FALSE(doc.canUndo());
}

TEST(DocumentFaultsTest, RemembersAFileTheReaderCutUntilItIsSavedOrLeft)
{
    TempDir dir;
    test::FakePlayer player;
    test::RecordingMessages messages;
    test::ScriptedBuilders builders;
    Document doc(player, messages, dir.path(), builders);
    ASSERT_FALSE(doc.NewFile());

    // Sixty seconds at 11025 Hz: the reader keeps ten.
    const std::string longFile = dir.file("long.wav");
    // One byte per sample: 60 × 11025 = 661500 bytes in the file, of which 10 × 11025 = 110250
    // samples are kept.
    WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(60 * 11025, 100)).writeTo(longFile);
    const std::string shortFile = dir.file("short.wav");
    WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(300, 100)).writeTo(shortFile);

    ASSERT_TRUE(doc.openFile(longFile));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 10 * 11025);
    ASSERT_TRUE(doc.FileNameCut().has_value());
    EXPECT_EQ(doc.FileNameCut()->fileBytes, 60u * 11025u);
    EXPECT_EQ(doc.FileNameCut()->fileSeconds, 60.0);

    // Reading another file (a mixing file, a drop not yet taken) leaves the document's alone.
    ASSERT_TRUE(doc.hFileOpen(shortFile));
    // ReadCut tells of the latest read, here the uncut short file, while FileNameCut stays with
    // the document's own file.
    EXPECT_FALSE(doc.ReadCut().has_value());
    EXPECT_TRUE(doc.FileNameCut().has_value());

    // Saving ends the memory even though the path differs from the cut file's.
    doc.saveTo(dir.file("saved.wav"));
    EXPECT_FALSE(doc.FileNameCut().has_value());

    // The long file is opened again because the save cleared the cut; without that, the check
    // after the short file would prove nothing.
    ASSERT_TRUE(doc.openFile(longFile));
    ASSERT_TRUE(doc.openFile(shortFile));
    EXPECT_FALSE(doc.FileNameCut().has_value());

    // Set once more, so that NewFile has a cut to clear.
    ASSERT_TRUE(doc.openFile(longFile));
    ASSERT_FALSE(doc.NewFile());
    EXPECT_FALSE(doc.FileNameCut().has_value());
}

} // namespace
} // namespace purmok
