// The heap prepared for sound buffers.
#include "platform/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace purmok {
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

/// How many of the stretch's pages are in memory (unused where the sanitizer keeps its own heap).
[[maybe_unused]] std::size_t residentPages(const HeapStretch& stretch)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((stretch.bytes + page - 1) / page);
    if (mincore(stretch.first, stretch.bytes, resident.data()) != 0) {
        ADD_FAILURE() << "the stretch is not mapped";
        return 0;
    }
    std::size_t count = 0;
    for (const unsigned char r : resident) {
        count += r & 1U;
    }
    return count;
}

TEST(HeapTest, TheNextLargeBlockBeginsOnThePreparedHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    // A 10-second sound's buffer, as the reader asks for it after the preparation: it must lie
    // at the start of the stretch that begins on a 2 MiB boundary, not below it on small pages.
    prepareHeap(4 * 1024 * 1024);
    void* const block = std::malloc(882000);
    ASSERT_NE(block, nullptr);
    const auto intoHugePage = reinterpret_cast<std::uintptr_t>(block) % kHugePage;
    std::free(block);
    EXPECT_LT(intoHugePage, 64u);
#endif
}

TEST(HeapTest, TheBackgroundPreparationLeavesTheNextBlocksPagesInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    // Reserved, the stretch is still mostly untouched; the editor's background thread then
    // faults all of it in, and the buffers that follow lie on it.
    const HeapStretch stretch = reserveHeap(4 * 1024 * 1024);
    ASSERT_NE(stretch.first, nullptr);
    ASSERT_EQ(stretch.bytes, 4u * 1024 * 1024);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = stretch.bytes / page;
    EXPECT_LT(residentPages(stretch), pages);

    std::thread filler([stretch] { populateHeap(stretch); });
    filler.join();
    EXPECT_EQ(residentPages(stretch), pages);
    void* const block = std::malloc(882000);
    ASSERT_NE(block, nullptr);
    const auto* const first = static_cast<unsigned char*>(stretch.first);
    const auto* const start = static_cast<unsigned char*>(block);
    EXPECT_TRUE(start >= first && start + 882000 <= first + stretch.bytes);
    std::free(block);
#endif
}

TEST(HeapTest, AWorkersFreedBuffersServeItsNextFileStillInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    // A worker of a batch, on a thread (and so a heap) of its own: the sound it read, the one it
    // built, and the two again for its next file. The second pair takes the first pair's memory,
    // still in memory: nothing was unmapped or trimmed in between, which on a busy process would
    // have cost every other processor an interrupt and this one its page faults again.
    keepFreedMemory();
    constexpr std::size_t kSound = 882046; // ten seconds at 44.1 kHz, 16-bit, with a header
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t residentAfterFree = 0;
    bool sameMemory = false;
    std::thread worker([&] {
        auto* read = static_cast<unsigned char*>(std::malloc(kSound));
        auto* built = static_cast<unsigned char*>(std::malloc(kSound));
        ASSERT_TRUE(read != nullptr && built != nullptr);
        std::fill(read, read + kSound, 1);
        std::fill(built, built + kSound, 2);
        // The stores are used (as a sound's are): the compiler must not drop them, nor the blocks.
        asm volatile("" : : "r"(read), "r"(built) : "memory");
        std::free(built);
        std::free(read);
        auto* nextRead = static_cast<unsigned char*>(std::malloc(kSound));
        ASSERT_NE(nextRead, nullptr);
        sameMemory = nextRead == read;
        std::vector<unsigned char> resident((kSound + page - 1) / page + 1);
        const auto start = reinterpret_cast<std::uintptr_t>(nextRead) / page * page;
        if (mincore(reinterpret_cast<void*>(start), kSound, resident.data()) == 0) {
            for (const unsigned char r : resident) {
                residentAfterFree += r & 1U;
            }
        }
        std::free(nextRead);
    });
    worker.join();
    EXPECT_TRUE(sameMemory);
    EXPECT_GE(residentAfterFree, kSound / page);
    trimHeap();
#endif
}

} // namespace
} // namespace purmok
