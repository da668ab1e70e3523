// The noise edit's random numbers: a linear congruential generator with one 32-bit seed.
#pragma once

#include <cstdint>

namespace purmok {

/// "random integer": a number in 0..n − 1 (0 when n = 0). Advances `seed` on every call, n = 0
/// included. The seed is 0 when the program starts and is never reseeded, so every run draws the
/// same sequence: from the start, RandomInt(65536) gives 0 and then 2056.
inline std::uint32_t RandomInt(std::uint32_t& seed, std::uint32_t n)
{
    seed = seed * 134775813u + 1u; // modulo 2^32
    return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
}

} // namespace purmok
