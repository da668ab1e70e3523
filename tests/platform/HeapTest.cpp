// The heap prepared for sound buffers.
#include "platform/Heap.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace purmok
