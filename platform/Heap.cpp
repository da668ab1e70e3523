// Memory for sound buffers, taken from the kernel ahead of their first use.
#include "platform/Heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <system_error>

namespace purmok {

namespace {

/// The largest block glibc lets come from the heap instead of a mapping of its own.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
/// glibc's chunk header before each block, the size field of it that a request pays for, and
/// the smallest chunk it makes: a request of r bytes takes a chunk of r + 8 rounded up to 16.
constexpr std::uintptr_t kChunkHeader = 16;
constexpr std::uintptr_t kSizeField = 8;
constexpr std::uintptr_t kSmallestChunk = 32;

/// The block that keeps the free end of the heap on a huge-page boundary; kept here so that the
/// compiler can't drop it as unused.
void* volatile g_spacer = nullptr;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t to)
{
    return (value + to - 1) & ~(to - 1);
}

} // namespace

HeapStretch reserveHeap(std::size_t bytes)
{
    // Blocks up to the largest stay on the heap, and the heap keeps what is freed instead of
    // giving it back, so the populated pages serve every buffer that follows.
    keepFreedMemory();
    mallopt(M_TOP_PAD, static_cast<int>(kHugePage));
    const std::uintptr_t prepared = roundUp(bytes, kHugePage);

    // A large block comes from the free end of the heap, and freeing it gives that back. The
    // stretch to prepare starts at a 2 MiB boundary inside such a block (only a stretch aligned so
    // can be huge pages) and is advised before anything touches it: a page faulted in as a small
    // one keeps its whole 2 MiB small. A block kept for good then fills the heap up to the
    // boundary, so the sound buffers that follow lie on the prepared pages. The freed stretch
    // stays mapped: the heap is trimmed only when far more than it is free.
    void* probe = std::malloc(prepared + kHugePage + 2 * kSmallestChunk);
    if (probe == nullptr) {
        return {};
    }
    const auto freeEnd = reinterpret_cast<std::uintptr_t>(probe) - kChunkHeader;
    std::uintptr_t boundary = roundUp(freeEnd, kHugePage);
    if (boundary - freeEnd < kSmallestChunk) {
        boundary += kHugePage;
    }
    auto* const first = reinterpret_cast<void*>(boundary);
    madvise(first, prepared, MADV_HUGEPAGE);
    std::free(probe);
    // Never freed: the few bytes of its header are all it takes in memory.
    g_spacer = std::malloc(boundary - freeEnd - kSizeField);
    return {first, prepared};
}

void populateHeap(const HeapStretch& stretch)
{
    if (stretch.first != nullptr) {
        // Pages already there are left as they are, so blocks in use meanwhile keep their bytes.
        madvise(stretch.first, stretch.bytes, MADV_POPULATE_WRITE);
    }
}

void keepFreedMemory()
{
    // A heap grows 2 MiB at a time: each growth of a thread's heap is a change of the process's
    // mappings, which waits for every other thread's page faults and makes them wait.
    mallopt(M_TOP_PAD, static_cast<int>(kHugePage));
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // Far more than the buffers of a sound: a heap gives back only what is left of a run that
    // allocated much more.
    mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock * 4);
}

void trimHeap()
{
    malloc_trim(0);
}

std::thread prepareHeapInBackground(std::size_t bytes)
{
    const HeapStretch stretch = reserveHeap(bytes);
    try {
        return std::thread([stretch] { populateHeap(stretch); });
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace purmok
