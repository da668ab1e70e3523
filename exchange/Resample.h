// Changing the rate of one channel of samples with libsoxr.
#pragma once

#include <cstdint>
#include <vector>

namespace purmok {

/// `samples` at `fromRate` resampled to `toRate` by libsoxr at its very high quality (a linear
/// phase filter passing 95 % of the lower rate's band with 28 bits of precision), its delay taken
/// out: size × toRate ÷ fromRate samples, rounded to the nearest by libsoxr (an exact half may
/// go either way). The same samples when the rates are equal. Throws
/// std::runtime_error when libsoxr fails (it has no other failure than running out of memory).
std::vector<double> resampleMono(std::vector<double> samples, std::uint32_t fromRate,
                                 std::uint32_t toRate);

} // namespace purmok
