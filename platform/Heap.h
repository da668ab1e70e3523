// Memory for sound buffers, taken from the kernel ahead of their first use.
#pragma once

#include <cstddef>
#include <thread>

namespace purmok {

/// What the editor prepares once its window is up: the buffers of a test of a 10-second 44.1 kHz
/// 16-bit sound that the window's thread allocates (the candidate and what the edit builds it
/// from, the device's queue) several times over. The player's read-back buffer is its own,
/// warmed by its start thread.
constexpr std::size_t kEditorHeapBytes = 8 * 1024 * 1024;

/// A stretch of the heap's free end that the next large allocations will take.
struct HeapStretch
{
    void* first = nullptr;
    std::size_t bytes = 0;
};

/// Makes the next `bytes` of allocations of the calling thread, however large each, come from
/// the process heap: large blocks are kept off mappings of their own, freed blocks stay with the
/// heap, and the heap is grown by `bytes` from a 2 MiB boundary, advised as huge pages where the
/// kernel allows. Touches none of the stretch's pages. The heap of other threads is another
/// arena, so call it on the thread that will allocate the buffers.
HeapStretch reserveHeap(std::size_t bytes);

/// Faults the stretch's pages in, in one call; from any thread. A fresh buffer otherwise takes
/// one page fault per 4 KiB on first use, about 12 µs each on a virtual machine: three buffers
/// of a 10-second sound pay more than an edit of it. Memory that can't be populated is left to
/// fault in as before.
void populateHeap(const HeapStretch& stretch);

/// Both at once, for a run that is about to read and write its sounds.
inline void prepareHeap(std::size_t bytes)
{
    populateHeap(reserveHeap(bytes));
}

/// Makes what the threads of a batch free stay with their heaps for their next files, from now
/// on: blocks up to 32 MiB come from the heap of the thread that asks (each worker has one of its
/// own) instead of mappings of their own, heaps grow 2 MiB at a time, and no heap is trimmed. A
/// freed buffer then serves the same worker's next file, already in memory, and no free sends every
/// processor that runs a thread of the process an interrupt to drop its translations of the freed
/// pages, as giving pages back to the kernel (a trim, an unmapping) does while other threads run.
void keepFreedMemory();

/// Gives the free memory of the heaps back to the kernel. Call it with one thread left: no other
/// processor then holds translations of the pages dropped.
void trimHeap();

/// Reserves on the calling thread and populates on a thread of its own, for a program that
/// must not wait: the returned thread is to be joined before the program ends. When no thread
/// can be had, the pages fault in on first use as before and the result is not joinable.
std::thread prepareHeapInBackground(std::size_t bytes);

} // namespace purmok
