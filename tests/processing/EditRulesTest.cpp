// The run forms of the edit rules, through the lane loops and through each vector loop the
// processor has, against their fast forms sample by sample on seeded random runs.
#include "processing/EditRules.h"
#include "processing/ConversionKernel.h"
#include "processing/CpuFeatures.h"
#include "processing/LevelKernel.h"
#include "processing/Random.h"
#include "processing/RuleKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace purmok {
namespace {

/// The loops to check: the lane loops alone, and each set of vector loops the build and the
/// processor have.
std::vector<std::pair<const char*, const rulekernel::Kernels*>> ruleKernels()
{
    std::vector<std::pair<const char*, const rulekernel::Kernels*>> kernels{{"lanes", nullptr}};
    if (rulekernel::avx512Rules() != nullptr) {
        kernels.emplace_back("AVX-512", rulekernel::avx512Rules());
    }
    return kernels;
}

/// Random runs: levels as the edits' scales give them, with 0, the ends of the range and levels
/// too small for the double forms among them; samples of either width and mixing sources.
class RunSource
{
public:
    std::int32_t below(std::int32_t n)
    {
        return static_cast<std::int32_t>(m_gen() % static_cast<std::uint64_t>(n));
    }

    /// A level of one of the scales (c − offset) ÷ divisor, c a curve level 0..99.
    float level(int offset, int divisor)
    {
        const int kind = below(40);
        if (kind == 0) {
            return 0.0f;
        }
        // Curve levels a hair from a point: the edit level is tiny, or a hair from a whole one.
        const double c = kind == 1   ? offset + std::ldexp(1.0 + below(1000), -10 - below(40))
                         : kind == 2 ? 99.0
                                     : below(99 * 4096) / 4096.0;
        return static_cast<float>((c - offset) / divisor);
    }

    /// n samples of 1 or 2 bytes and their bytes.
    std::vector<std::uint8_t> bytes(std::int32_t n, std::uint16_t blockAlign)
    {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * blockAlign);
        for (std::uint8_t& b : out) {
            b = static_cast<std::uint8_t>(below(4) == 0 ? (below(2) == 0 ? 0 : 255) : below(256));
        }
        return out;
    }

    std::int32_t sample(std::uint16_t blockAlign)
    {
        return blockAlign == 1 ? below(256) : below(65536) - 32768;
    }

private:
    std::mt19937_64 m_gen{31};
};

std::int32_t sampleAt(const std::vector<std::uint8_t>& bytes, std::uint16_t blockAlign,
                      std::int32_t b)
{
    return blockAlign == 1 ? bytes[static_cast<std::size_t>(b)] : readSample16(bytes.data(), b);
}

TEST(EditRulesTest, TheRunFormsGiveTheFastFormsSamplesOnAMillionSamples)
{
    enum class Rule { Waveform, Volume, Noise, Mixing, MixingBytes };
    const rules::LaneSeeds seeds = rules::laneSeeds();
    for (const auto& [name, kernels] : ruleKernels()) {
        SCOPED_TRACE(name);
        RunSource source;
        std::int64_t samples = 0;
        for (int i = 0; samples < 1000000; ++i) {
            const auto rule = static_cast<Rule>(i % 5);
            const auto blockAlign = static_cast<std::uint16_t>(1 + (i / 5) % 2);
            const std::int32_t n = 1 + source.below(256);
            const int offset = rule == Rule::Waveform ? 50 : 0;
            const int divisor = rule == Rule::Volume ? 50 : 100;
            const int amplitude = source.below(4) == 0 ? source.below(101) : 100;
            const Extended scale = Extended(amplitude) / 100;
            std::vector<float> L(static_cast<std::size_t>(n));
            std::vector<std::int32_t> w(static_cast<std::size_t>(n));
            for (std::int32_t b = 0; b < n; ++b) {
                L[static_cast<std::size_t>(b)] = source.level(offset, divisor);
                w[static_cast<std::size_t>(b)] = source.sample(blockAlign);
            }
            const std::vector<std::uint8_t> in = source.bytes(n, blockAlign);
            const std::vector<std::uint8_t> wBytes = source.bytes(n, blockAlign);
            std::vector<std::uint8_t> out(in.size());
            const auto startSeed = static_cast<std::uint32_t>(source.below(1 << 30));
            std::uint32_t seed = startSeed;
            const bool eight = blockAlign == 1;
            switch (rule) {
            case Rule::Waveform:
                eight ? rules::waveform8Run(n, L.data(), amplitude, scale, in.data(), out.data(),
                                            kernels)
                      : rules::waveform16Run(n, L.data(), amplitude, scale, in.data(), out.data(),
                                             kernels);
                break;
            case Rule::Volume:
                eight ? rules::volume8Run(n, L.data(), in.data(), out.data(), kernels)
                      : rules::volume16Run(n, L.data(), in.data(), out.data(), kernels);
                break;
            case Rule::Noise:
                eight ? rules::noise8Run(n, L.data(), seeds, seed, in.data(), out.data(), kernels)
                      : rules::noise16Run(n, L.data(), seeds, seed, in.data(), out.data(), kernels);
                break;
            case Rule::Mixing:
                eight ? rules::mixing8Run(n, L.data(), w.data(), in.data(), out.data(), kernels)
                      : rules::mixing16Run(n, L.data(), w.data(), in.data(), out.data(), kernels);
                break;
            case Rule::MixingBytes:
                eight ? rules::mixing8BytesRun(n, L.data(), wBytes.data(), in.data(), out.data(),
                                               kernels)
                      : rules::mixing16BytesRun(n, L.data(), wBytes.data(), in.data(), out.data(),
                                                kernels);
                break;
            }
            std::uint32_t expectedSeed = startSeed;
            for (std::int32_t b = 0; b < n; ++b) {
                const float l = L[static_cast<std::size_t>(b)];
                const std::int32_t s = sampleAt(in, blockAlign, b);
                const std::int32_t v = w[static_cast<std::size_t>(b)];
                std::int32_t expected = 0;
                switch (rule) {
                case Rule::Waveform:
                    expected = eight ? rules::waveform8Fast(l, amplitude, scale, s)
                                     : rules::waveform16Fast(l, amplitude, scale, s);
                    break;
                case Rule::Volume:
                    expected = eight ? rules::volume8Fast(l, s) : rules::volume16Fast(l, s);
                    break;
                case Rule::Noise:
                    expected = eight ? rules::noise8Fast(l, expectedSeed, s)
                                     : rules::noise16Fast(l, expectedSeed, s);
                    break;
                case Rule::Mixing:
                    expected = eight ? rules::mixing8Fast(l, v, s) : rules::mixing16Fast(l, v, s);
                    break;
                case Rule::MixingBytes: {
                    const std::int32_t wb = sampleAt(wBytes, blockAlign, b);
                    expected = eight ? rules::mixing8Fast(l, wb, s) : rules::mixing16Fast(l, wb, s);
                    break;
                }
                }
                ASSERT_EQ(sampleAt(out, blockAlign, b), expected)
                    << "run " << i << " rule " << static_cast<int>(rule) << " align " << blockAlign
                    << " sample " << b << " of " << n << " level " << l;
            }
            ASSERT_EQ(seed, expectedSeed) << "run " << i;
            samples += n;
        }
    }
}

TEST(EditRulesTest, TheLaneSeedsAreTheNoiseGeneratorsDraws)
{
    const rules::LaneSeeds seeds = rules::laneSeeds();
    for (const std::uint32_t start : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        std::uint32_t seed = start;
        for (std::size_t b = 0; b < rules::kLanes; ++b) {
            RandomInt(seed, 0);
            EXPECT_EQ(seeds.multiplier[b] * start + seeds.increment[b], seed) << start << " " << b;
        }
    }
}

#if defined(__x86_64__)
// The C library's reading of the processor decides which loops run; the compiler's own probe asks
// the processor again. A reading that missed a feature would leave the wide loops unused and
// untested without any other test failing.
TEST(EditRulesTest, TheWidestLoopsTheProcessorRunsAreChosen)
{
    const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    EXPECT_EQ(hasAvx2(), avx2);
    EXPECT_EQ(hasAvx512(), avx512);
    EXPECT_EQ(rulekernel::fastestRules() != nullptr, avx512);
    EXPECT_EQ(conversionkernel::fastestConversion() != nullptr, avx512);
    EXPECT_EQ(levelkernel::avx512Levels() != nullptr, avx512);
    EXPECT_EQ(levelkernel::avx2Levels() != nullptr, avx2);
}
#endif

} // namespace
} // namespace purmok
