// The level loop for processors with AVX2 (this file alone is built with -mavx2): the baseline
// loop's operations in the same order on twice the lanes, its points read from a window of the
// packed table.
#include "processing/LevelKernel.h"

#include <immintrin.h>

namespace purmok::levelkernel {

// Works out eight levels per pass: sample numbers become float times, positionsOf turns each half
// of four into positions along the curve, the tables give the curve level there, and levelsOf
// scales it to a float. Wherever a rounding could differ from the scalar path, a stage clears that
// lane's bit in its mask. The loop joins the masks, overwrites lanes with a clear bit with NaN and
// returns true if it did so at least once, so the caller knows there are samples to redo.
bool levelsAvx2(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);

namespace {

/// Four lanes of CurveReader::operator() from the times: the positions p along the curve and,
/// in bits 0 to 3, whether each is readCurve's.
struct Positions
{
    __m128 p;
    int kept;
};

// The position is the fraction of x times the point count. With t = 0.75, perSecond = 2 and count
// = 3, x is 1.5, u is 0.5 and p is 1.5, halfway between points 1 and 2.
[[gnu::always_inline]] inline Positions positionsOf(__m256d t, __m256d perSecond, __m256d count)
{
    const __m256d tiny = _mm256_set1_pd(0x1p-51);
    const __m256d x = _mm256_mul_pd(t, perSecond);
    const __m256d dx = _mm256_mul_pd(x, tiny);
    const __m256d u = _mm256_sub_pd(x, _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    // An error of dx must not carry x across a whole number, so u has to stay at least dx above 0
    // and more than dx below 1. At x = 0 both u and dx are 0 and the lane is kept; at x = 1, u = 0
    // is below dx and it is not. The ordered comparisons also drop NaN.
    const __m256d wholeKept =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(0x1p52), _CMP_LT_OQ),
                                    _mm256_cmp_pd(u, dx, _CMP_GE_OQ)),
                      _mm256_cmp_pd(_mm256_add_pd(u, dx), _mm256_set1_pd(1.0), _CMP_LT_OQ));
    const __m256d y = _mm256_mul_pd(u, count);
    // The error of u grows by the factor count, and the product y adds its own rounding.
    const __m256d dy = _mm256_add_pd(_mm256_mul_pd(count, dx), _mm256_mul_pd(y, tiny));
    const __m128 p = _mm256_cvtpd_ps(y);
    // Rounding is monotonic: if both ends of y ± dy give the float p, so does every value between
    // them.
    const __m128 floatKept = _mm_and_ps(_mm_cmpeq_ps(_mm256_cvtpd_ps(_mm256_sub_pd(y, dy)), p),
                                        _mm_cmpeq_ps(_mm256_cvtpd_ps(_mm256_add_pd(y, dy)), p));
    return {p, _mm256_movemask_pd(wholeKept) & _mm_movemask_ps(floatKept)};
}

/// Four lanes of rules::levelFast from the exact curve levels c: the quotient taken as a
/// product, or as itself where the product lies next to a float rounding boundary.
[[gnu::always_inline]] inline __m128 levelsOf(__m256d c, __m256d offset, __m256d perDivisor,
                                              __m256d divisor)
{
    const __m256d n = _mm256_sub_pd(c, offset);
    const __m256d q = _mm256_mul_pd(n, perDivisor);
    const __m256i fromBoundary =
        _mm256_sub_epi64(_mm256_and_si256(_mm256_castpd_si256(q), _mm256_set1_epi64x(kBelowFloat)),
                         _mm256_set1_epi64x(kBoundary - kBoundaryWindow));
    const __m256i clear =
        _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), fromBoundary),
                        _mm256_cmpgt_epi64(fromBoundary, _mm256_set1_epi64x(2 * kBoundaryWindow)));
    if (_mm256_movemask_pd(_mm256_castsi256_pd(clear)) != 0xF) {
        return _mm256_cvtpd_ps(_mm256_div_pd(n, divisor));
    }
    return _mm256_cvtpd_ps(q);
}

/// The packed points of the eight whole parts, all within 0 .. count: picked out of the 16
/// entries from the first lane's on where every lane's lies among them (counted on past the
/// end of a period, where the table repeats), else gathered.
[[gnu::always_inline]] inline __m256i pointsAt(const KernelInput& in, __m256i whole)
{
    const int base = _mm_cvtsi128_si32(_mm256_castsi256_si128(whole));
    __m256i offset = _mm256_sub_epi32(whole, _mm256_set1_epi32(base));
    offset = _mm256_add_epi32(offset,
                              _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), offset),
                                               _mm256_set1_epi32(in.count)));
    const __m256i far = _mm256_cmpgt_epi32(offset, _mm256_set1_epi32(15));
    if (_mm256_testz_si256(far, far) == 0) {
        return _mm256_i32gather_epi32(in.points, whole, 4);
    }
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in.points + base));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in.points + base + 8));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, offset),
                              _mm256_permutevar8x32_epi32(high, offset),
                              _mm256_cmpgt_epi32(offset, _mm256_set1_epi32(7)));
}

} // namespace

bool levelsAvx2(const KernelInput& in, std::int32_t first, std::int32_t n, float* out)
{
    const __m256d perRate = _mm256_set1_pd(in.perRate);
    const __m256d perSecond = _mm256_set1_pd(in.perSecond);
    const __m256d count = _mm256_set1_pd(in.count);
    const __m256i lastWhole = _mm256_set1_epi32(in.count);
    const __m256d offset = _mm256_set1_pd(in.offset);
    const __m256d perDivisor = _mm256_set1_pd(in.perDivisor);
    const __m256d divisor = _mm256_set1_pd(in.divisor);
    const __m256 leastFraction = _mm256_set1_ps(kLeastFraction);
    bool redo = false;
    for (std::int32_t b = 0; b < n; b += 8) {
        const __m256i k = _mm256_add_epi32(_mm256_set1_epi32(first + b),
                                           _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256d tLow = _mm256_cvtps_pd(
            _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(k)), perRate)));
        const __m256d tHigh = _mm256_cvtps_pd(_mm256_cvtpd_ps(
            _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(k, 1)), perRate)));
        const Positions low = positionsOf(tLow, perSecond, count);
        const Positions high = positionsOf(tHigh, perSecond, count);
        const __m256 p = _mm256_set_m128(high.p, low.p);
        // Limited to 0 .. count, so that a lane not kept never reads outside the table.
        const __m256i whole = _mm256_min_epi32(
            _mm256_max_epi32(_mm256_cvttps_epi32(p), _mm256_setzero_si256()), lastWhole);
        const __m256 f = _mm256_sub_ps(p, _mm256_cvtepi32_ps(whole));
        const int fractionKept =
            _mm256_movemask_ps(_mm256_or_ps(_mm256_cmp_ps(f, _mm256_setzero_ps(), _CMP_EQ_OQ),
                                            _mm256_cmp_ps(f, leastFraction, _CMP_GE_OQ)));
        const __m256i packed = pointsAt(in, whole);
        const __m256i a = _mm256_and_si256(packed, _mm256_set1_epi32(0xFFFF));
        const __m256i d = _mm256_srai_epi32(packed, 16);
        const __m256d cLow =
            _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(d)),
                                        _mm256_cvtps_pd(_mm256_castps256_ps128(f))),
                          _mm256_cvtepi32_pd(_mm256_castsi256_si128(a)));
        const __m256d cHigh =
            _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(d, 1)),
                                        _mm256_cvtps_pd(_mm256_extractf128_ps(f, 1))),
                          _mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1)));
        const __m256 level = _mm256_set_m128(levelsOf(cHigh, offset, perDivisor, divisor),
                                             levelsOf(cLow, offset, perDivisor, divisor));
        const int kept = (low.kept | high.kept << 4) & fractionKept;
        if (kept != 0xFF) {
            // The lanes not kept become NaN.
            const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
            const __m256 clear = _mm256_castsi256_ps(_mm256_cmpeq_epi32(
                _mm256_and_si256(_mm256_set1_epi32(kept), lane), _mm256_setzero_si256()));
            _mm256_storeu_ps(out + b,
                             _mm256_blendv_ps(level, _mm256_set1_ps(__builtin_nanf("")), clear));
            redo = true;
        } else {
            _mm256_storeu_ps(out + b, level);
        }
    }
    return redo;
}

} // namespace purmok::levelkernel
