// Memory for the sound buffers of a run, taken from the kernel in one step.
#include "cli/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace purmok::cli {

namespace {

/// The largest block glibc lets come from the heap instead of a mapping of its own.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr std::uintptr_t kPage = 4096;

} // namespace

void prepareHeap(std::size_t bytes)
{
    // Blocks up to the largest stay on the heap, and the heap keeps what is freed instead of
    // giving it back, so the populated pages serve every buffer of the run.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock * 4);
    mallopt(M_TOP_PAD, static_cast<int>(kHugePage));
    void* block = std::malloc(bytes);
    if (block == nullptr) {
        return;
    }
    // The whole pages inside the block; huge pages where a 2 MiB-aligned stretch lies inside.
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPage - 1);
    if (end > start) {
        auto* const first = reinterpret_cast<void*>(start);
        madvise(first, end - start, MADV_HUGEPAGE);
        madvise(first, end - start, MADV_POPULATE_WRITE);
    }
    std::free(block);
}

} // namespace purmok::cli
