// The edit rules' run loops in vector arithmetic for processors with AVX-512, picked at run time:
// each gives the samples of the rule's double form (rules::*Double in EditRules.h) with the same
// operations in the same order, on sixteen samples at once.
#pragma once

#include <cstdint>

namespace purmok::rulekernel {

// Every loop takes n samples, n a multiple of 16: levels L[0 .. n − 1], samples in[...], results
// out[...] (bytes of 8-bit or 16-bit little-endian samples, not overlapping), and returns how many
// it has done, a multiple of 16. It stops before the first sixteen with a level that is not
// coarse (0 or at least kLeast8 or kLeast16 in magnitude), which the caller takes itself.

/// volume, and waveform at amplitude 100.
using Plain = std::int32_t (*)(std::int32_t n, const float* L, const std::uint8_t* in,
                               std::uint8_t* out);

/// noise: `multiplier` and `increment` are rules::LaneSeeds, `seed` the noise generator's seed,
/// moved on by one draw for each sample done.
using Noise = std::int32_t (*)(std::int32_t n, const float* L, const std::uint32_t* multiplier,
                               const std::uint32_t* increment, std::uint32_t& seed,
                               const std::uint8_t* in, std::uint8_t* out);

/// mixing: w[0 .. n − 1] the mixing source's samples.
using Mixing = std::int32_t (*)(std::int32_t n, const float* L, const std::int32_t* w,
                                const std::uint8_t* in, std::uint8_t* out);

/// mixing from a source in the sound's own format: w[0 .. n − 1] its samples, as bytes.
using MixingBytes = std::int32_t (*)(std::int32_t n, const float* L, const std::uint8_t* w,
                                     const std::uint8_t* in, std::uint8_t* out);

/// One processor's loops.
struct Kernels
{
    Plain volume8;
    Plain volume16;
    Plain waveform8;
    Plain waveform16;
    Noise noise8;
    Noise noise16;
    Mixing mixing8;
    Mixing mixing16;
    MixingBytes mixing8Bytes;
    MixingBytes mixing16Bytes;
};

/// The loops for AVX-512 (F, BW, DQ and VL), or null where the processor or the build has none.
const Kernels* avx512Rules();

/// The fastest loops the processor runs, or null for none (the rules' own run loops then take
/// every sample).
const Kernels* fastestRules();

} // namespace purmok::rulekernel
