// The applied changes of the current sound that can be taken back and redone.
#pragma once

#include "sound/WaveSlot.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace purmok {

/// A linear history of committed sounds. Each apply records the sound it replaces; undo and
/// redo exchange the current sound with a recorded one. Sounds move in and out, their buffers
/// are never copied. The held buffers are bounded by a byte budget: the oldest recorded sounds
/// are dropped first. Each state carries a number, so the history can tell whether the current
/// sound is the one last saved or opened.
class History
{
public:
    /// 64 MiB: about seventy ten-second sounds at 44.1 kHz 16-bit.
    static constexpr std::size_t kDefaultBudgetBytes = 64U * 1024U * 1024U;

    explicit History(std::size_t budgetBytes = kDefaultBudgetBytes);

    /// Forgets every recorded sound. The current sound counts as saved (a new or opened file)
    /// unless `currentIsSaved` is false (a sound that no file holds yet).
    void clear(bool currentIsSaved = true);
    /// Records `replaced`, the current sound an apply is about to replace, and drops whatever
    /// could have been redone. The sound committed next is a new, unsaved state.
    void push(WaveSlot&& replaced);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// Exchanges `current` with the sound before it; false, and nothing changed, when there is
    /// none.
    bool undo(WaveSlot& current);
    /// Exchanges `current` with the sound an undo took back; false, and nothing changed, when
    /// there is none.
    bool redo(WaveSlot& current);

    /// The current sound is now the one saved.
    void markSaved() { m_savedState = m_currentState; }
    /// Whether the current sound is the one last saved or opened.
    bool atSavedState() const { return m_currentState == m_savedState; }
    /// Bytes of sample buffers held by the recorded sounds.
    std::size_t heldBytes() const { return m_heldBytes; }

private:
    struct Entry
    {
        WaveSlot sound;
        std::uint64_t state;
    };

    /// A state number no sound ever has: they count up from 0.
    static constexpr std::uint64_t kNeverSaved = std::numeric_limits<std::uint64_t>::max();

    std::size_t m_budgetBytes;
    std::size_t m_heldBytes = 0;
    std::deque<Entry> m_undo;  ///< oldest first
    std::vector<Entry> m_redo; ///< the next redo last
    std::uint64_t m_currentState = 0;
    std::uint64_t m_savedState = 0;
    std::uint64_t m_nextState = 1;

    static std::size_t bytesOf(const WaveSlot& sound);
    void add(std::size_t bytes) { m_heldBytes += bytes; }
    void remove(std::size_t bytes) { m_heldBytes -= bytes; }
    /// Drops the oldest recorded sounds, then the farthest redo, until the budget holds.
    void trim();
};

} // namespace purmok
