// The stream resampler against the one-call resampler it stands in for: fed in blocks of any
// size, it gives the very same samples, to the last one of the rounded length.
#include "exchange/Resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace purmok {
namespace {

/// Seeded noise and a few full-scale and silent stretches, as sounds have them.
std::vector<double> signalOf(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> level(-1.0, 1.0);
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t stretch = i / 997 % 5;
        out[i] = stretch == 3 ? 0.0 : stretch == 4 ? (i % 2 ? 1.0 : -1.0) : level(random);
    }
    return out;
}

TEST(ResampleTest, TheStreamGivesTheSameSamplesAsOneCallForAnyBlocks)
{
    struct Case
    {
        std::uint32_t from;
        std::uint32_t to;
        std::size_t samples;
    };
    // The editor's rates to the export's and back from files' (44.1 kHz to 48 kHz and 96 kHz
    // to 44.1 kHz the common ones), and lengths from one sample to ten seconds.
    const Case cases[] = {
        {44100, 48000, 441000}, {48000, 44100, 96001}, {11025, 48000, 11025}, {22050, 44100, 4097},
        {96000, 22050, 50000},  {44100, 8000, 3},      {8000, 192000, 1},     {32000, 11025, 40000},
    };
    std::mt19937 random(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + ", " +
                     std::to_string(c.samples) + " samples");
        const std::vector<double> in = signalOf(c.samples, c.from ^ c.to);
        const std::vector<double> whole = resampleMono(in, c.from, c.to);
        for (const std::size_t largest : {std::size_t{1}, std::size_t{4096}, in.size()}) {
            SCOPED_TRACE("blocks up to " + std::to_string(largest));
            MonoResampler stream(c.from, c.to);
            std::vector<double> out;
            std::uniform_int_distribution<std::size_t> size(1, largest);
            for (std::size_t at = 0; at < in.size();) {
                const std::size_t n = std::min(size(random), in.size() - at);
                stream.process(std::span(in).subspan(at, n), out);
                at += n;
            }
            stream.finish(out);
            ASSERT_EQ(out.size(), whole.size());
            // Bit for bit: == on doubles, and no NaN in either.
            for (std::size_t i = 0; i < out.size(); ++i) {
                ASSERT_EQ(out[i], whole[i]) << "sample " << i;
            }
        }
    }
}

} // namespace
} // namespace purmok
