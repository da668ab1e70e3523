// Memory for the sound buffers of a run, taken from the kernel in one step.
#pragma once

#include <cstddef>

namespace purmok::cli {

/// Makes the next `bytes` of allocations, however large each, come from the process heap and
/// fault in at once: large blocks are kept off their own mappings, the heap is grown by `bytes`
/// and its pages are populated in one call, as huge pages where the kernel allows. A fresh buffer
/// otherwise takes one page fault per 4 KiB on first use, about 12 µs each on a virtual
/// machine: three buffers of a 10-second sound pay more than the edit itself. Memory that can't
/// be prepared is left to fault in as before. For one thread: the heap of other threads is
/// another arena.
void prepareHeap(std::size_t bytes);

} // namespace purmok::cli
