// The sample conversion's interpolation in vector arithmetic for processors with AVX-512, picked
// at run time: sixteen target samples at once, each with the operations, in the order, of
// SampleConverter's own form where its sum is exact in a double.
#pragma once

#include <cstdint>

namespace purmok::conversionkernel {

/// The source of a conversion as the loops read it.
struct Source
{
    const std::uint8_t* data = nullptr; ///< count samples, bytes or 16-bit little-endian words
    std::int32_t count = 0;
    float ratio = 0.0f; ///< source samples per target sample
};

/// Target samples first .. first + 15 into out[0 .. 15], first + 15 below 2^29. Each position
/// (first + i) × ratio, rounded to a float, must be at least the converter's exact-double
/// position, and its whole part at most count − 4: the sum is then exact in a double, no sample
/// is held, and the four bytes read at each position lie within the source.
using Run = void (*)(const Source& source, std::int32_t first, std::int32_t* out);

/// One processor's loops, by source and target block align (1 or 2).
struct Kernels
{
    Run from8To8;
    Run from8To16;
    Run from16To8;
    Run from16To16;
};

/// The loops for AVX-512 (F, BW, DQ and VL), or null where the processor or the build has none.
const Kernels* avx512Conversion();

/// The fastest loops the processor runs, or null for none.
const Kernels* fastestConversion();

} // namespace purmok::conversionkernel
