// The edit curve read over time: CurveReader's runs of samples and its extended readings.
#include "processing/CurveLevel.h"

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

namespace purmok {

CurveReading CurveReader::readExtended(float t) const
{
    return readCurve(m_curve, m_periodFloat, t);
}

void CurveReader::readRun(std::int32_t first, std::int32_t n, std::uint32_t rate,
                          CurveReading* out) const
{
    std::int32_t b = 0;
#if defined(__SSE4_1__)
    // operator() on two lanes: the same operations in the same order, so the same results. The
    // times need k and rate below 2^24, where the float division is sampleTime's.
    constexpr std::int64_t kFloatWhole = 1 << 24;
    if (std::int64_t{first} + n <= kFloatWhole && rate < kFloatWhole) {
        const __m128 rateLanes = _mm_set1_ps(static_cast<float>(rate));
        const __m128d period = _mm_set1_pd(m_period);
        const __m128d count = _mm_set1_pd(m_count);
        const __m128d tiny = _mm_set1_pd(0x1p-51);
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d limit = _mm_set1_pd(0x1p52);
        for (; b + 1 < n; b += 2) {
            const std::int32_t k = first + b;
            const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(_mm_setr_epi32(k, k + 1, 0, 0)), rateLanes);
            const __m128d x = _mm_div_pd(_mm_cvtps_pd(t), period);
            const __m128d dx = _mm_mul_pd(x, tiny);
            const __m128d u =
                _mm_sub_pd(x, _mm_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
            const __m128d wholeKept =
                _mm_and_pd(_mm_and_pd(_mm_cmplt_pd(x, limit), _mm_cmpge_pd(u, dx)),
                           _mm_cmplt_pd(_mm_add_pd(u, dx), one));
            const __m128d y = _mm_mul_pd(u, count);
            const __m128d dy = _mm_add_pd(_mm_mul_pd(count, dx), _mm_mul_pd(y, tiny));
            const __m128 p = _mm_cvtpd_ps(y);
            const __m128 floatKept = _mm_and_ps(_mm_cmpeq_ps(_mm_cvtpd_ps(_mm_sub_pd(y, dy)), p),
                                                _mm_cmpeq_ps(_mm_cvtpd_ps(_mm_add_pd(y, dy)), p));
            const int kept = _mm_movemask_pd(wholeKept) & _mm_movemask_ps(floatKept);
            const float p0 = _mm_cvtss_f32(p);
            const float p1 = _mm_cvtss_f32(_mm_shuffle_ps(p, p, 1));
            out[b] = (kept & 1) ? readingAt(m_curve, m_count, p0) : readExtended(_mm_cvtss_f32(t));
            out[b + 1] = (kept & 2) ? readingAt(m_curve, m_count, p1)
                                    : readExtended(_mm_cvtss_f32(_mm_shuffle_ps(t, t, 1)));
        }
    }
#endif
    for (; b < n; ++b) {
        out[b] = (*this)(sampleTime(first + b, rate));
    }
}

} // namespace purmok
