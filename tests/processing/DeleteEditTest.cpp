// The delete edit: the selection removed, crossed markers repeating the samples between them.
#include "tests/processing/EditTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

// Runs the delete edit on an eight-sample sound at both sample widths and checks the samples,
// counts, duration and format that come back. Each row names the samples that should survive by
// index, so one table serves both widths. The test turns index n into offset + n and 0 into the
// width's silence before comparing.
struct DeleteCase
{
    const char* what;
    std::int32_t selStart;
    std::int32_t selEnd;
    Samples expected; ///< as indices 1..8 of the sound, 0 for silence
};

TEST(DeleteEditTest, RemovesTheSelection)
{
    // Markers are 1-based and inclusive. With 6 and 3 the result is samples 1..5 followed by 4..8,
    // so 4 and 5 appear twice.
    const DeleteCase cases[] = {
        {"middle", 3, 5, {1, 2, 6, 7, 8}},
        {"crossed markers repeat the samples between them", 6, 3, {1, 2, 3, 4, 5, 4, 5, 6, 7, 8}},
        {"whole sound leaves one sample of silence", 1, 8, {0}},
        {"all but the last sample", 1, 7, {8}},
        {"one sample", 4, 4, {1, 2, 3, 5, 6, 7, 8}},
    };
    for (const std::uint16_t blockAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
        const int silence = blockAlign == 1 ? 128 : 0;
        // Gives 11..18 in 8-bit and -2999..-2992 in 16-bit, so no kept sample equals silence.
        const int offset = blockAlign == 1 ? 10 : -3000;
        Samples in;
        for (int i = 1; i <= 8; ++i) {
            in.push_back(offset + i);
        }
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (blockAlign == 1 ? ", 8-bit" : ", 16-bit"));
            Samples expected;
            for (int n : c.expected) {
                expected.push_back(n == 0 ? silence : offset + n);
            }
            const auto count = static_cast<std::int32_t>(expected.size());
            const WaveSlot out = build(soundOf(in, blockAlign, 8000),
                                       flat(EditKind::emDelete, 50, c.selStart, c.selEnd));
            EXPECT_EQ(samplesOf(out), expected);
            EXPECT_EQ(out.SampleCount, count);
            EXPECT_EQ(out.ByteCount, count * blockAlign);
            EXPECT_EQ(out.Seconds, static_cast<float>(Extended(count) / 8000));
            EXPECT_EQ(out.Format, pcmFormat(8000, blockAlign));
        }
    }
}

} // namespace
} // namespace purmok
