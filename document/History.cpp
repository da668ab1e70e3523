// The applied changes of the current sound that can be taken back and redone.
#include "document/History.h"

#include <utility>

namespace purmok {

// Whole sounds move between an undo stack, the caller's current sound and a redo stack. A running
// byte total follows each move, and trimming then holds it to the budget. State numbers travel
// with the sounds, so undo and redo can land on the saved one again.
History::History(std::size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

std::size_t History::bytesOf(const WaveSlot& sound)
{
    // Capacity rather than size, since that is what the buffer occupies.
    return sound.Data ? sound.Data->capacity() : 0;
}

void History::clear(bool currentIsSaved)
{
    m_undo.clear();
    m_redo.clear();
    m_heldBytes = 0;
    m_currentState = m_nextState++;
    m_savedState = currentIsSaved ? m_currentState : kNeverSaved;
}

void History::push(WaveSlot&& replaced)
{
    for (const Entry& e : m_redo) {
        remove(bytesOf(e.sound));
    }
    m_redo.clear();
    // Counted before the move, while `replaced` still holds its buffer.
    add(bytesOf(replaced));
    m_undo.push_back({std::move(replaced), m_currentState});
    // Numbers are not reused: saved at 2, undone to 1, a new apply gives 3, which can't pass for
    // the saved sound.
    m_currentState = m_nextState++;
    trim();
}

bool History::undo(WaveSlot& current)
{
    if (m_undo.empty()) {
        return false;
    }
    Entry previous = std::move(m_undo.back());
    m_undo.pop_back();
    remove(bytesOf(previous.sound));
    add(bytesOf(current));
    m_redo.push_back({std::move(current), m_currentState});
    current = std::move(previous.sound);
    m_currentState = previous.state;
    trim();
    return true;
}

bool History::redo(WaveSlot& current)
{
    if (m_redo.empty()) {
        return false;
    }
    Entry next = std::move(m_redo.back());
    m_redo.pop_back();
    remove(bytesOf(next.sound));
    add(bytesOf(current));
    m_undo.push_back({std::move(current), m_currentState});
    current = std::move(next.sound);
    m_currentState = next.state;
    trim();
    return true;
}

void History::trim()
{
    // A sound larger than the whole budget goes too, even one just pushed.
    while (m_heldBytes > m_budgetBytes && !m_undo.empty()) {
        remove(bytesOf(m_undo.front().sound));
        m_undo.pop_front();
    }
    while (m_heldBytes > m_budgetBytes && !m_redo.empty()) {
        remove(bytesOf(m_redo.front().sound));
        m_redo.erase(m_redo.begin());
    }
}

} // namespace purmok
