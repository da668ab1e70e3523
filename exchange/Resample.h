// Changing the rate of one channel of samples with libsoxr.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace purmok {

/// `samples` at `fromRate` resampled to `toRate` by libsoxr at its very high quality (a linear
/// phase filter passing 95 % of the lower rate's band with 28 bits of precision), its delay taken
/// out: size × toRate ÷ fromRate samples, rounded to the nearest by libsoxr (an exact half may
/// go either way). The same samples when the rates are equal. Throws
/// std::runtime_error when libsoxr fails (it has no other failure than running out of memory).
std::vector<double> resampleMono(std::vector<double> samples, std::uint32_t fromRate,
                                 std::uint32_t toRate);

/// About the most heap memory libsoxr takes for one channel at its very high quality, bytes: its
/// filter's tables, its buffers and the output of one call.
constexpr std::uint64_t kResamplerBytes = 3 << 19; // 1.5 MiB

/// The same change of rate, fed a block at a time and giving its output as it comes, so that a
/// long sound is never held whole at either rate: the whole of its output is, sample for sample,
/// what resampleMono gives for the whole input (libsoxr's stream resampler computes each output
/// sample from the same input samples, however they were divided; the tests compare the two).
/// The rates differ. Throws std::runtime_error when libsoxr fails.
class MonoResampler
{
public:
    MonoResampler(std::uint32_t fromRate, std::uint32_t toRate);
    ~MonoResampler();
    MonoResampler(const MonoResampler&) = delete;
    MonoResampler& operator=(const MonoResampler&) = delete;

    /// Takes all of `in` and appends the output samples ready so far to `out`.
    void process(std::span<const double> in, std::vector<double>& out);
    /// After the last input: appends the rest of the output, up to the rounded length.
    void finish(std::vector<double>& out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace purmok
