// The level loop for processors with AVX-512 F, BW, DQ and VL (this file alone is built with
// them): the baseline loop's arithmetic on sixteen lanes, its checks as mask registers, its points
// picked out of a 32-entry window of the packed table by one two-register permute. It is limited
// by its conversions, so it makes fewer: the float time comes from one float division, and the
// position's check and fraction from the position itself in double.
#include "processing/LevelKernel.h"

// GCC 12 takes the deliberately undefined registers inside its own AVX-512 intrinsics for
// uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cmath>

namespace purmok::levelkernel {

bool levelsAvx512(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);

namespace {

/// The constants of the loop, in registers.
struct Constants
{
    /// `lastX` is x at the run's last sample, the largest.
    Constants(const KernelInput& in, double lastX)
        : rate(_mm512_set1_ps(in.rate)), perSecond(_mm512_set1_pd(in.perSecond)),
          count(_mm512_set1_pd(in.count)), lastWhole(_mm512_set1_epi32(in.count)),
          offset(_mm512_set1_pd(in.offset)), perDivisor(_mm512_set1_pd(in.perDivisor)),
          divisor(_mm512_set1_pd(in.divisor)), dx(_mm512_set1_pd(lastX * 0x1p-51)),
          belowOne(_mm512_set1_pd(std::nextafter(1 - lastX * 0x1p-51, 0.0))),
          dy(_mm512_set1_pd(in.count * (lastX * 0x1p-51) + in.count * 0x1p-51))
    {
    }
    __m512 rate;
    __m512d perSecond;
    __m512d count;
    __m512i lastWhole;
    __m512d offset;
    __m512d perDivisor;
    __m512d divisor;
    // operator()'s allowances x × 2^-51 and points × dx + y × 2^-51 for every lane at once, from
    // the largest x (and y below points): larger for the other lanes, so no less safe.
    __m512d dx;
    __m512d belowOne; ///< the largest double not above 1 − dx
    __m512d dy;
};

/// Eight lanes of CurveReader::operator() from the times t: the positions p along the curve, p
/// again in double, the fraction f = p − trunc(p) in double, and whether each is readCurve's.
/// x < 2^52 holds for every lane.
struct Positions
{
    __m256 p;
    __m512d f;
    __mmask8 kept;
};

[[gnu::always_inline]] inline Positions positionsOf(const Constants& c, __m512d t)
{
    const __m512d x = _mm512_mul_pd(t, c.perSecond);
    const __m512d u =
        _mm512_sub_pd(x, _mm512_roundscale_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    // u ≥ dx and u + dx < 1.
    __mmask8 kept = _mm512_cmp_pd_mask(u, c.dx, _CMP_GE_OQ);
    kept = _mm512_mask_cmp_pd_mask(kept, u, c.belowOne, _CMP_LT_OQ);
    const __m512d y = _mm512_mul_pd(u, c.count);
    const __m512d dy = c.dy;
    const __m256 p = _mm512_cvtpd_ps(y);
    const __m512d pd = _mm512_cvtps_pd(p);
    // Every value within dy of y rounds to p when |y − p| + dy is below half a unit in the last
    // place of p, 2^(e − 24) for p in [2^e, 2^(e + 1)); the caller keeps p off the powers of two
    // (and 0), below which the unit halves. |y − p| is exact, and a sum that reaches the bound
    // does not round below it.
    const __m512d halfUnit =
        _mm512_mul_pd(_mm512_and_pd(pd, _mm512_castsi512_pd(_mm512_set1_epi64(0x7FF0000000000000))),
                      _mm512_set1_pd(0x1p-24));
    const __m512d distance = _mm512_add_pd(_mm512_abs_pd(_mm512_sub_pd(y, pd)), dy); // |y − p| + dy
    kept = _mm512_mask_cmp_pd_mask(kept, distance, halfUnit, _CMP_LT_OQ);
    const __m512d f =
        _mm512_sub_pd(pd, _mm512_roundscale_pd(pd, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    kept = _kand_mask8(
        kept,
        _kor_mask8(_mm512_cmp_pd_mask(f, _mm512_setzero_pd(), _CMP_EQ_OQ),
                   _mm512_cmp_pd_mask(f, _mm512_set1_pd(double{kLeastFraction}), _CMP_GE_OQ)));
    return {p, f, kept};
}

/// Eight lanes of rules::levelFast from the exact curve levels c: the quotient taken as a
/// product, or as itself where the product lies next to a float rounding boundary.
[[gnu::always_inline]] inline __m256 levelsOf(const Constants& k, __m512d c)
{
    const __m512d n = _mm512_sub_pd(c, k.offset);
    const __m512d q = _mm512_mul_pd(n, k.perDivisor);
    // Unsigned, the distance from kBoundary − kBoundaryWindow wraps below it to a large number.
    const __m512i fromBoundary =
        _mm512_sub_epi64(_mm512_and_si512(_mm512_castpd_si512(q), _mm512_set1_epi64(kBelowFloat)),
                         _mm512_set1_epi64(kBoundary - kBoundaryWindow));
    if (_mm512_cmple_epu64_mask(fromBoundary, _mm512_set1_epi64(2 * kBoundaryWindow)) != 0) {
        return _mm512_cvtpd_ps(_mm512_div_pd(n, k.divisor));
    }
    return _mm512_cvtpd_ps(q);
}

/// The packed points of the sixteen whole parts, all within 0 .. count: picked out of the 32
/// entries from the first lane's on where every lane's lies among them (counted on past the
/// end of a period, where the table repeats), else gathered.
[[gnu::always_inline]] inline __m512i pointsAt(const KernelInput& in, __m512i whole)
{
    const int base = _mm_cvtsi128_si32(_mm512_castsi512_si128(whole));
    __m512i offset = _mm512_sub_epi32(whole, _mm512_set1_epi32(base));
    offset = _mm512_mask_add_epi32(offset, _mm512_cmplt_epi32_mask(offset, _mm512_setzero_si512()),
                                   offset, _mm512_set1_epi32(in.count));
    if (_mm512_cmpgt_epi32_mask(offset, _mm512_set1_epi32(kWindowSpan - 1)) != 0) {
        return _mm512_i32gather_epi32(whole, in.points, 4);
    }
    const __m512i low = _mm512_loadu_si512(in.points + base);
    const __m512i high = _mm512_loadu_si512(in.points + base + 16);
    return _mm512_permutex2var_epi32(low, offset, high);
}

/// Sixteen lanes on their way through the loop.
struct Run
{
    Positions low;
    Positions high;
    __m512i whole;
    __mmask16 kept;
};

/// The positions of samples k0 .. k0 + 15.
[[gnu::always_inline]] inline Run positionsAt(const Constants& c, std::int32_t k0)
{
    const __m512i k =
        _mm512_add_epi32(_mm512_set1_epi32(k0),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // k below 2^24 is a float; the float division is sampleTime's.
    const __m512 t = _mm512_div_ps(_mm512_cvtepi32_ps(k), c.rate);
    Run run;
    run.low = positionsOf(c, _mm512_cvtps_pd(_mm512_castps512_ps256(t)));
    run.high = positionsOf(c, _mm512_cvtps_pd(_mm512_extractf32x8_ps(t, 1)));
    const __m512 p = _mm512_insertf32x8(_mm512_castps256_ps512(run.low.p), run.high.p, 1);
    // Limited to 0 .. count, so that a lane not kept never reads outside the table.
    run.whole = _mm512_min_epi32(_mm512_max_epi32(_mm512_cvttps_epi32(p), _mm512_setzero_si512()),
                                 c.lastWhole);
    // A position with no fraction bits (0 or a power of two) has a smaller unit below it.
    const __mmask16 fractionBits =
        _mm512_test_epi32_mask(_mm512_castps_si512(p), _mm512_set1_epi32(0x7FFFFF));
    run.kept = _mm512_kunpackb(run.high.kept, run.low.kept) & fractionBits;
    return run;
}

/// Stores the levels of the run at `out`; true when a lane is left to the caller.
[[gnu::always_inline]] inline bool storeLevels(const KernelInput& in, const Constants& c,
                                               const Run& run, float* out)
{
    const __m512i packed = pointsAt(in, run.whole);
    const __m512i a = _mm512_and_si512(packed, _mm512_set1_epi32(0xFFFF));
    const __m512i d = _mm512_srai_epi32(packed, 16);
    const __m512d cLow =
        _mm512_add_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(d)), run.low.f),
                      _mm512_cvtepi32_pd(_mm512_castsi512_si256(a)));
    const __m512d cHigh = _mm512_add_pd(
        _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(d, 1)), run.high.f),
        _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(a, 1)));
    const __m512 level =
        _mm512_insertf32x8(_mm512_castps256_ps512(levelsOf(c, cLow)), levelsOf(c, cHigh), 1);
    _mm512_storeu_ps(out, level);
    if (run.kept != 0xFFFF) {
        // The lanes not kept become NaN.
        _mm512_mask_storeu_ps(out, static_cast<__mmask16>(~run.kept),
                              _mm512_set1_ps(__builtin_nanf("")));
        return true;
    }
    return false;
}

} // namespace

bool levelsAvx512(const KernelInput& in, std::int32_t first, std::int32_t n, float* out)
{
    // x = t ÷ Period grows with k: below 2^52 at the last sample, it is below at every one.
    const double lastX =
        double{static_cast<float>(first + n - 1) / in.rate} * in.perSecond; // the loop's form
    if (!(lastX < 0x1p52)) {
        for (std::int32_t b = 0; b < n; b += 16) {
            _mm512_storeu_ps(out + b, _mm512_set1_ps(__builtin_nanf("")));
        }
        return true;
    }
    const Constants c(in, lastX);
    bool redo = false;
    std::int32_t b = 0;
    // Four runs at a time, step by step: each step's latency is long, and the runs are
    // independent.
    for (; b + 64 <= n; b += 64) {
        const Run one = positionsAt(c, first + b);
        const Run two = positionsAt(c, first + b + 16);
        const Run three = positionsAt(c, first + b + 32);
        const Run four = positionsAt(c, first + b + 48);
        redo |= storeLevels(in, c, one, out + b);
        redo |= storeLevels(in, c, two, out + b + 16);
        redo |= storeLevels(in, c, three, out + b + 32);
        redo |= storeLevels(in, c, four, out + b + 48);
    }
    for (; b < n; b += 16) {
        redo |= storeLevels(in, c, positionsAt(c, first + b), out + b);
    }
    return redo;
}

} // namespace purmok::levelkernel
