// Changing the rate of one channel of samples with libsoxr.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace purmok {

/// The frames `frames` frames at `fromRate` become at `toRate`: frames × toRate ÷ fromRate,
/// rounded to the nearest (halves up).
std::int64_t resampledLength(std::int64_t frames, std::uint32_t fromRate, std::uint32_t toRate);

/// `samples` at `fromRate` resampled to `toRate` by libsoxr at its very high quality (a linear
/// phase filter passing 95 % of the lower rate's band with 28 bits of precision), its delay taken
/// out, resampledLength() samples long. The same samples when the rates are equal. Throws
/// std::runtime_error when libsoxr fails (it has no other failure than running out of memory).
std::vector<double> resampleMono(std::span<const double> samples, std::uint32_t fromRate,
                                 std::uint32_t toRate);

} // namespace purmok
