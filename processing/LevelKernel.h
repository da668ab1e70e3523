// The inner loop of CurveReader::levelRun in vector arithmetic: one copy for the baseline x86-64
// processor of the build (four lanes), one for processors with AVX2 (eight), picked when first
// used.
//
// Each lane runs CurveReader::operator() and rules::levelFast in double, with their two divisions
// taken as products with reciprocals:
//  - x = t × (1 ÷ Period): two roundings of at most 2^-53 each put it within x × 2^-52 of the
//    exact quotient, and the extended one lies within x × 2^-64 of that, so both stay inside the
//    x × 2^-51 that operator() allows for.
//  - q = (c − offset) × (1 ÷ divisor): within 2 units in the last place of the exact quotient
//    instead of half of one, so a float rounding boundary must lie more than kBoundaryWindow
//    units away instead of 2.
// A lane whose checks fail is left to the caller, which works it out on the scalar path.
#pragma once

#include <cstdint>
#include <limits>

namespace purmok::levelkernel {

/// What the loop needs of a CurveReader and of the edit's level.
struct KernelInput
{
    const std::int32_t* from; ///< point j for each whole part j = 0 .. count of a position
    const std::int32_t* rise; ///< point j + 1 less point j, likewise
    int count;                ///< the curve's points
    double perSecond;         ///< 1 ÷ Period, rounded to a double
    float rate;               ///< samples a second, below 2^24
    double offset;            ///< the edit's level is (c − offset) ÷ divisor ...
    double perDivisor;        ///< ... taken as (c − offset) × perDivisor
};

/// The levels of the samples k = first .. first + n − 1 (n a multiple of 8, first + n ≤ 2^24)
/// into out[0 .. n − 1], each roundedLevel(readCurve(...)) to the bit, or NaN where the loop
/// can't tell the level. True when there is such a NaN.
using Kernel = bool (*)(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);

/// The copy for the baseline processor (SSE4.2), or null where the build targets another.
Kernel baselineLevels();

/// The copy for AVX2, or null where the processor or the build has none.
Kernel avx2Levels();

/// The AVX2 copy where there is one, else the baseline one; null for neither (the scalar path
/// then takes every sample).
Kernel fastestLevels();

// For the copies only.

/// The 29 bits of a double below a float's precision, the pattern of a float rounding boundary
/// there, and how many units either side of it the product quotient is not trusted.
constexpr std::int64_t kBelowFloat = (std::int64_t{1} << 29) - 1;
constexpr std::int64_t kBoundary = std::int64_t{1} << 28;
constexpr std::int64_t kBoundaryWindow = 3;

/// A fraction of 0 or of at least this keeps the curve level c = rise × f + from exact in double.
constexpr float kLeastFraction = 0x1p-22f;

/// Sets the lanes of out[0 .. lanes − 1] whose bit in `kept` is clear to NaN.
inline void markUnknown(float* out, int kept, int lanes)
{
    for (int lane = 0; lane < lanes; ++lane) {
        if ((kept & (1 << lane)) == 0) {
            out[lane] = std::numeric_limits<float>::quiet_NaN();
        }
    }
}

} // namespace purmok::levelkernel
