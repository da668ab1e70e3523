// The inner loop of CurveReader::levelRun in vector arithmetic: one copy for the baseline x86-64
// processor of the build (four lanes), one for processors with AVX2 (eight) and one for
// processors with AVX-512 (sixteen), the widest the processor has picked when first used.
//
// Each lane runs CurveReader::operator() and rules::levelFast in double, with their two divisions
// taken as products with reciprocals:
//  - x = t × (1 ÷ Period): two roundings of at most 2^-53 each put it within x × 2^-52 of the
//    exact quotient, and the extended one lies within x × 2^-64 of that, so both stay inside the
//    x × 2^-51 that operator() allows for.
//  - q = (c − offset) × (1 ÷ divisor): within 2 units in the last place of the exact quotient,
//    so it rounds to the quotient's float where no float rounding boundary lies within
//    kBoundaryWindow units of it. Where one does, the lanes take the quotient itself, whose
//    float is always the extended quotient's (rules::levelFast).
//  - t = f32(k ÷ rate) in the AVX2 copy as f32(k × (1 ÷ rate)) in double. With k and rate
//    below 2^24 the quotient is no float rounding boundary (that would make k × 2^j = rate × m
//    for an odd m of 25 bits, which would then divide the smaller k), and lies at least
//    1 ÷ (rate × 2^25), more than 2^-49, of itself away from one; the product lies within
//    2^-52 of itself of the quotient, so both round to the same float.
// A lane whose other checks fail is left to the caller, which works it out on the scalar path.
//
// The points around a lane's position come from a short window of the packed point table that
// starts at the first lane's point: positions move slowly from sample to sample, so a run of
// lanes reads a few neighbouring points, which a permute picks out of one or two registers
// instead of a gather reading memory for each lane.
#pragma once

#include "curve/EditCurve.h"

#include <cstdint>
#include <limits>

namespace purmok::levelkernel {

/// Points of the packed table a copy may read beyond a run's first point.
constexpr int kWindowSpan = 32;

/// Entries of the packed point table: every whole part of a position, 0 .. count, and the
/// window beyond the last.
constexpr int kPointTableSize = kMaxPointCount + kWindowSpan;

/// Entry j of the packed point table of a curve of `count` points: point j and, above it, the
/// rise to point j + 1, both taken modulo count (position count is point 0 again), as
/// from + 65536 × rise. Points are 0..99, so the rise's arithmetic shift and the low 16 bits
/// give both back.
constexpr std::int32_t packedPoint(int from, int rise)
{
    return from + rise * 65536;
}

/// What the loop needs of a CurveReader and of the edit's level.
struct KernelInput
{
    const std::int32_t* points; ///< the packed point table, kPointTableSize entries
    int count;                  ///< the curve's points
    double perSecond;           ///< 1 ÷ Period, rounded to a double
    double perRate;             ///< 1 ÷ rate, rounded to a double
    float rate;                 ///< samples a second, below 2^24
    double offset;              ///< the edit's level is (c − offset) ÷ divisor ...
    double perDivisor;          ///< ... taken as (c − offset) × perDivisor
    double divisor;             ///< ... or, next to a float rounding boundary, as the quotient
};

/// The levels of the samples k = first .. first + n − 1 (n a multiple of 16, first + n ≤ 2^24)
/// into out[0 .. n − 1], each roundedLevel(readCurve(...)) to the bit, or NaN where the loop
/// can't tell the level. True when there is such a NaN.
using Kernel = bool (*)(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);

/// Samples of a run a copy takes at once; n is a multiple of it.
constexpr std::int32_t kKernelRun = 16;

/// The copy for the baseline processor (SSE4.2), or null where the build targets another.
Kernel baselineLevels();

/// The copy for AVX2, or null where the processor or the build has none.
Kernel avx2Levels();

/// The copy for AVX-512 (F, BW, DQ and VL), or null where the processor or the build has none.
Kernel avx512Levels();

/// The widest copy the processor runs; null for none (the scalar path then takes every sample).
Kernel fastestLevels();

// For the copies only.

/// The 29 bits of a double below a float's precision, the pattern of a float rounding boundary
/// there, and how many units either side of it the product quotient is not trusted.
constexpr std::int64_t kBelowFloat = (std::int64_t{1} << 29) - 1;
constexpr std::int64_t kBoundary = std::int64_t{1} << 28;
constexpr std::int64_t kBoundaryWindow = 3;

/// A fraction of 0 or of at least this keeps the curve level c = rise × f + from exact in double.
constexpr float kLeastFraction = 0x1p-22f;

} // namespace purmok::levelkernel
