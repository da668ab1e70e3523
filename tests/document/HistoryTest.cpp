// The undo history: exact sounds back and forth, the redo branch, the byte budget, and the saved
// state.
#include "document/History.h"

#include <gtest/gtest.h>

#include <cstring>

namespace purmok {
namespace {

/// A sound of `bytes` bytes of `fill` in `format`, with counts and seconds to tell it apart.
WaveSlot sound(std::uint8_t fill, std::int32_t bytes, WAVEFORMATEX format = pcmFormat(11025, 1))
{
    WaveSlot s;
    s.Format = format;
    s.Data = SampleBuffer(static_cast<std::size_t>(bytes), fill);
    s.ByteCount = bytes;
    s.SampleCount = bytes / format.nBlockAlign;
    s.Seconds = static_cast<float>(s.SampleCount) / static_cast<float>(format.nSamplesPerSec);
    return s;
}

void expectSame(const WaveSlot& actual, const WaveSlot& expected)
{
    ASSERT_TRUE(actual.Data.has_value());
    EXPECT_EQ(*actual.Data, *expected.Data);
    EXPECT_EQ(std::memcmp(&actual.Format, &expected.Format, sizeof(WAVEFORMATEX)), 0);
    EXPECT_EQ(actual.SampleCount, expected.SampleCount);
    EXPECT_EQ(actual.ByteCount, expected.ByteCount);
    EXPECT_EQ(actual.Seconds, expected.Seconds);
}

/// Applies `next` the way the document does: the replaced sound goes into the history.
void apply(History& history, WaveSlot& current, WaveSlot next)
{
    history.push(std::move(current));
    current = std::move(next);
}

TEST(HistoryTest, UndoAndRedoWalkTheAppliedSoundsExactly)
{
    History history;
    history.clear();
    const WaveSlot a = sound(1, 10);
    const WaveSlot b = sound(2, 40, pcmFormat(44100, 2)); // a format change
    const WaveSlot c = sound(3, 7);
    WaveSlot current = a;
    apply(history, current, b);
    apply(history, current, c);

    ASSERT_TRUE(history.undo(current));
    expectSame(current, b);
    ASSERT_TRUE(history.undo(current));
    expectSame(current, a);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo(current)); // nothing further: unchanged
    expectSame(current, a);

    ASSERT_TRUE(history.redo(current));
    expectSame(current, b);
    ASSERT_TRUE(history.redo(current));
    expectSame(current, c);
    EXPECT_FALSE(history.redo(current));
    expectSame(current, c);
}

TEST(HistoryTest, ABufferMovesInAndOutWithoutACopy)
{
    History history;
    WaveSlot current = sound(1, 1000);
    const std::uint8_t* original = current.Data->data();
    apply(history, current, sound(2, 10));
    history.undo(current);
    EXPECT_EQ(current.Data->data(), original);
}

TEST(HistoryTest, AnApplyAfterAnUndoDropsTheRedoBranch)
{
    History history;
    WaveSlot current = sound(1, 10);
    apply(history, current, sound(2, 10));
    history.undo(current);
    ASSERT_TRUE(history.canRedo());
    apply(history, current, sound(3, 10));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.heldBytes(), 10U); // only the first sound is held
    history.undo(current);
    expectSame(current, sound(1, 10));
}

TEST(HistoryTest, TheBudgetDropsTheOldestFirst)
{
    History history(250);
    WaveSlot current = sound(0, 100);
    for (std::uint8_t i = 1; i <= 4; ++i) {
        apply(history, current, sound(i, 100)); // records sounds 0, 1, 2, 3
    }
    // 400 bytes recorded against 250: sounds 0 and 1 are gone, 2 and 3 remain.
    EXPECT_EQ(history.heldBytes(), 200U);
    ASSERT_TRUE(history.undo(current));
    expectSame(current, sound(3, 100));
    ASSERT_TRUE(history.undo(current));
    expectSame(current, sound(2, 100));
    EXPECT_FALSE(history.canUndo());
}

TEST(HistoryTest, TheSavedStateFollowsUndoAndRedo)
{
    History history;
    WaveSlot current = sound(1, 10);
    history.clear(); // opened: saved
    EXPECT_TRUE(history.atSavedState());

    apply(history, current, sound(2, 10));
    EXPECT_FALSE(history.atSavedState());
    history.undo(current);
    EXPECT_TRUE(history.atSavedState()); // back at the opened sound
    history.redo(current);
    EXPECT_FALSE(history.atSavedState());

    history.markSaved(); // saved the second sound
    history.undo(current);
    EXPECT_FALSE(history.atSavedState());
    history.redo(current);
    EXPECT_TRUE(history.atSavedState());

    // An apply after an undo from the saved state can never come back to it by redo.
    history.undo(current);
    apply(history, current, sound(3, 10));
    EXPECT_FALSE(history.atSavedState());
    history.undo(current);
    EXPECT_FALSE(history.atSavedState()); // the first sound, not the saved second one
}

TEST(HistoryTest, ClearForgetsEverything)
{
    History history;
    WaveSlot current = sound(1, 10);
    apply(history, current, sound(2, 10));
    history.undo(current);
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.heldBytes(), 0U);
    EXPECT_TRUE(history.atSavedState());
}

} // namespace
} // namespace purmok
