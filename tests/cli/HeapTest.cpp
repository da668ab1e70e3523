// The heap prepared for one file's sound buffers.
#include "cli/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace purmok::cli {
namespace {

TEST(HeapTest, TheNextLargeBlockBeginsOnThePreparedHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    // A 10-second sound's buffer, as the reader asks for it after the preparation: it must lie
    // at the start of the stretch that begins on a 2 MiB boundary, not below it on small pages.
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    prepareHeap(4 * 1024 * 1024);
    void* const block = std::malloc(882000);
    ASSERT_NE(block, nullptr);
    const auto intoHugePage = reinterpret_cast<std::uintptr_t>(block) % kHugePage;
    std::free(block);
    EXPECT_LT(intoHugePage, 64u);
#endif
}

} // namespace
} // namespace purmok::cli
