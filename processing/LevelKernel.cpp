// The level loop for the baseline processor (SSE4.2), and the choice between the copies.
#include "processing/LevelKernel.h"

#include "processing/CpuFeatures.h"

#include <array>
#include <limits>

#if defined(__SSE4_2__)
#include <nmmintrin.h>
#endif

namespace purmok::levelkernel {

#if defined(PURMOK_LEVEL_KERNEL_AVX2)
// Declared under the same macro that guards its use in avx2Levels, so a build without that macro
// never refers to the name. levelsAvx512 follows the same pattern.
bool levelsAvx2(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);
#endif
#if defined(PURMOK_LEVEL_KERNEL_AVX512)
bool levelsAvx512(const KernelInput& in, std::int32_t first, std::int32_t n, float* out);
#endif

#if defined(__SSE4_2__)

namespace {

/// Two lanes of CurveReader::operator() from the times: the positions p along the curve (low
/// lanes) and, in bits 0 and 1, whether each is readCurve's.
struct Positions
{
    __m128 p;
    // A clear bit means that rounding could have led to another position, so p must not be relied
    // on in that lane.
    int kept;
};

// Carries an error bound beside each value instead of computing more precisely. A lane is kept
// only if every value within the bound gives the same whole number of cycles and the same float
// position.
[[gnu::always_inline]] inline Positions positionsOf(__m128d t, __m128d perSecond, __m128d count)
{
    // Four times 2^-53, the largest relative error of one double rounding, so dx covers more than
    // the rounding of the product x.
    const __m128d tiny = _mm_set1_pd(0x1p-51);
    const __m128d x = _mm_mul_pd(t, perSecond);
    const __m128d dx = _mm_mul_pd(x, tiny);
    const __m128d u = _mm_sub_pd(x, _mm_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    // Near a whole number of cycles the fraction could belong to either side. At x = 3, u is 0 and
    // less than dx, so the lane is dropped; at x = 0, dx is 0 too and the lane stays.
    const __m128d wholeKept =
        _mm_and_pd(_mm_and_pd(_mm_cmplt_pd(x, _mm_set1_pd(0x1p52)), _mm_cmpge_pd(u, dx)),
                   _mm_cmplt_pd(_mm_add_pd(u, dx), _mm_set1_pd(1.0)));
    const __m128d y = _mm_mul_pd(u, count);
    const __m128d dy = _mm_add_pd(_mm_mul_pd(count, dx), _mm_mul_pd(y, tiny));
    const __m128 p = _mm_cvtpd_ps(y);
    // Rounding to float is monotonic: if both ends y − dy and y + dy round to p, so does
    // everything between them.
    const __m128 floatKept = _mm_and_ps(_mm_cmpeq_ps(_mm_cvtpd_ps(_mm_sub_pd(y, dy)), p),
                                        _mm_cmpeq_ps(_mm_cvtpd_ps(_mm_add_pd(y, dy)), p));
    return {p, _mm_movemask_pd(wholeKept) & _mm_movemask_ps(floatKept) & 3};
}

/// Two lanes of rules::levelFast from the exact curve levels c (low lanes): the quotient taken
/// as a product, or as itself where the product lies next to a float rounding boundary.
[[gnu::always_inline]] inline __m128 levelsOf(__m128d c, __m128d offset, __m128d perDivisor,
                                              __m128d divisor)
{
    const __m128d n = _mm_sub_pd(c, offset);
    const __m128d q = _mm_mul_pd(n, perDivisor);
    // Bits of q below float precision, shifted so that 0 .. 2 × kBoundaryWindow means within the
    // window around the boundary. One signed range test then covers both sides.
    const __m128i fromBoundary =
        _mm_sub_epi64(_mm_and_si128(_mm_castpd_si128(q), _mm_set1_epi64x(kBelowFloat)),
                      _mm_set1_epi64x(kBoundary - kBoundaryWindow));
    const __m128i clear =
        _mm_or_si128(_mm_cmpgt_epi64(_mm_setzero_si128(), fromBoundary),
                     _mm_cmpgt_epi64(fromBoundary, _mm_set1_epi64x(2 * kBoundaryWindow)));
    // One lane near a boundary sends both through the slower division, which is the quotient
    // levelFast takes.
    if (_mm_movemask_pd(_mm_castsi128_pd(clear)) != 3) {
        return _mm_cvtpd_ps(_mm_div_pd(n, divisor));
    }
    return _mm_cvtpd_ps(q);
}

// Writes four levels per step, so `out` needs room for n rounded up to a multiple of 4: n = 6
// writes 8. Returns true if at least one lane was set to NaN; the other lanes are still valid.
bool levelsSse42(const KernelInput& in, std::int32_t first, std::int32_t n, float* out)
{
    const __m128 rate = _mm_set1_ps(in.rate);
    const __m128d perSecond = _mm_set1_pd(in.perSecond);
    const __m128d count = _mm_set1_pd(in.count);
    // The limit is count itself, not count − 1, because a position just below count can round up
    // to it as a float. in.points therefore needs count + 1 entries.
    const __m128i lastWhole = _mm_set1_epi32(in.count);
    const __m128d offset = _mm_set1_pd(in.offset);
    const __m128d perDivisor = _mm_set1_pd(in.perDivisor);
    const __m128d divisor = _mm_set1_pd(in.divisor);
    const __m128 leastFraction = _mm_set1_ps(kLeastFraction);
    bool redo = false;
    for (std::int32_t b = 0; b < n; b += 4) {
        const __m128i k = _mm_add_epi32(_mm_set1_epi32(first + b), _mm_setr_epi32(0, 1, 2, 3));
        const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(k), rate);
        const Positions low = positionsOf(_mm_cvtps_pd(t), perSecond, count);
        const Positions high = positionsOf(_mm_cvtps_pd(_mm_movehl_ps(t, t)), perSecond, count);
        const __m128 p = _mm_movelh_ps(low.p, high.p);
        // Limited to 0 .. count, so that a lane not kept never reads outside the tables.
        const __m128i whole =
            _mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(p), _mm_setzero_si128()), lastWhole);
        const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(whole));
        // The test levelFast makes on its fraction: zero or large enough for the level to be exact
        // in double. A negative or NaN f fails both comparisons.
        const int fractionKept = _mm_movemask_ps(
            _mm_or_ps(_mm_cmpeq_ps(f, _mm_setzero_ps()), _mm_cmpge_ps(f, leastFraction)));
        alignas(16) std::array<std::int32_t, 4> j{};
        _mm_store_si128(reinterpret_cast<__m128i*>(j.data()), whole);
        const __m128i packed =
            _mm_setr_epi32(in.points[j[0]], in.points[j[1]], in.points[j[2]], in.points[j[3]]);
        // Each table entry packs a curve point in its low 16 bits, unsigned, and the signed step
        // to the next in its high 16. With point 200, step −56 and f = 0.5, the level is 172.
        const __m128i a = _mm_and_si128(packed, _mm_set1_epi32(0xFFFF));
        const __m128i d = _mm_srai_epi32(packed, 16);
        const __m128d cLow =
            _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(d), _mm_cvtps_pd(f)), _mm_cvtepi32_pd(a));
        // The conversions to double read only the two low lanes, so the upper halves are moved
        // down first.
        const __m128d cHigh = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(d, d)),
                                                    _mm_cvtps_pd(_mm_movehl_ps(f, f))),
                                         _mm_cvtepi32_pd(_mm_unpackhi_epi64(a, a)));
        const __m128 level = _mm_movelh_ps(levelsOf(cLow, offset, perDivisor, divisor),
                                           levelsOf(cHigh, offset, perDivisor, divisor));
        // Bit b stands for lane b. With low.kept 3, high.kept 1 and all fractions kept, the result
        // is 7 and only lane 3 becomes NaN.
        const int kept = (low.kept | high.kept << 2) & fractionKept;
        if (kept != 0xF) {
            // The lanes not kept become NaN.
            const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
            const __m128 clear = _mm_castsi128_ps(
                _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(kept), lane), _mm_setzero_si128()));
            _mm_storeu_ps(
                out + b,
                _mm_blendv_ps(level, _mm_set1_ps(std::numeric_limits<float>::quiet_NaN()), clear));
            redo = true;
        } else {
            _mm_storeu_ps(out + b, level);
        }
    }
    return redo;
}

} // namespace

#endif

// Needs no processor check: this whole file is then compiled for SSE4.2 already.
Kernel baselineLevels()
{
#if defined(__SSE4_2__)
    return levelsSse42;
#else
    return nullptr;
#endif
}

// Null when the copy is not built in or the processor lacks AVX2, so callers must test the result.
Kernel avx2Levels()
{
#if defined(PURMOK_LEVEL_KERNEL_AVX2)
    if (hasAvx2()) {
        return levelsAvx2;
    }
#endif
    return nullptr;
}

Kernel avx512Levels()
{
#if defined(PURMOK_LEVEL_KERNEL_AVX512)
    if (hasAvx512()) {
        return levelsAvx512;
    }
#endif
    return nullptr;
}

Kernel fastestLevels()
{
    // Chosen once, on the first call, and the initialisation is thread-safe. The list runs from
    // widest to narrowest and the first non-null entry wins, so its order matters.
    static const Kernel chosen = [] {
        for (const Kernel kernel : {avx512Levels(), avx2Levels(), baselineLevels()}) {
            if (kernel != nullptr) {
                return kernel;
            }
        }
        // Spelled as Kernel because both returns of the lambda must deduce the same type. Callers
        // get null when no loop is available.
        return Kernel{nullptr};
    }();
    return chosen;
}

} // namespace purmok::levelkernel
