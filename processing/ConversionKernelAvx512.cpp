// The sample conversion's loops for processors with AVX-512 F, BW, DQ and VL (this file alone is
// built with them). Every function here has internal linkage, so no code built for AVX-512 can
// stand in for one that other files call; the table of the loops is data.
#include "processing/ConversionKernel.h"

// GCC 12 takes the deliberately undefined registers inside its own AVX-512 intrinsics for
// uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

namespace purmok::conversionkernel {

namespace {

/// Eight int32 lanes as doubles, exactly.
[[gnu::always_inline]] inline __m512d low(__m512i v)
{
    return _mm512_cvtepi32_pd(_mm512_castsi512_si256(v));
}

[[gnu::always_inline]] inline __m512d high(__m512i v)
{
    return _mm512_cvtepi32_pd(_mm512_extracti32x8_epi32(v, 1));
}

/// Sixteen doubles rounded to floats, as a cast of each does.
[[gnu::always_inline]] inline __m512 floats(__m512d lowHalf, __m512d highHalf)
{
    return _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(lowHalf)),
                              _mm512_cvtpd_ps(highHalf), 1);
}

template <int SrcAlign, int DstAlign>
void run(const Source& source, std::int32_t first, std::int32_t* out)
{
    // The position: the index times the ratio, exact in a double, rounded to a float. The
    // indices are whole doubles below 2^29, so their sums are exact too.
    const __m512d indexLow = _mm512_add_pd(_mm512_set1_pd(static_cast<double>(first)),
                                           _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
    const __m512d indexHigh = _mm512_add_pd(indexLow, _mm512_set1_pd(8.0));
    const __m512d ratio = _mm512_set1_pd(static_cast<double>(source.ratio));
    const __m512 pos = floats(_mm512_mul_pd(indexLow, ratio), _mm512_mul_pd(indexHigh, ratio));
    // The sample's index and the fraction are exact: from 2^23 up a float has no fraction.
    const __m512i j = _mm512_cvttps_epi32(pos);
    const __m512 f = _mm512_sub_ps(pos, _mm512_cvtepi32_ps(j));
    // The sample and the next one, read together: within the source, as the caller promises.
    // Where the sixteen positions lie within a window of 32 samples that the source holds whole,
    // the pairs are picked from it (as 16-bit words: the sample low, the next one high); else
    // each pair is gathered.
    const std::int32_t j0 = _mm512_cvtsi512_si32(j);
    const std::int32_t jLast = _mm_extract_epi32(_mm512_extracti32x4_epi32(j, 3), 3);
    __m512i s0;
    __m512i s1;
    if (jLast - j0 <= 30 && j0 <= source.count - 32) {
        const __m512i at = _mm512_sub_epi32(j, _mm512_set1_epi32(j0));
        const __m512i pairs =
            _mm512_or_si512(at, _mm512_slli_epi32(_mm512_add_epi32(at, _mm512_set1_epi32(1)), 16));
        __m512i window;
        if constexpr (SrcAlign == 1) {
            window = _mm512_cvtepu8_epi16(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source.data + j0)));
        } else {
            window = _mm512_loadu_si512(source.data + 2 * static_cast<std::int64_t>(j0));
        }
        const __m512i words = _mm512_permutexvar_epi16(pairs, window);
        if constexpr (SrcAlign == 1) {
            s0 = _mm512_and_si512(words, _mm512_set1_epi32(0xFFFF));
            s1 = _mm512_srli_epi32(words, 16);
        } else {
            s0 = _mm512_srai_epi32(_mm512_slli_epi32(words, 16), 16);
            s1 = _mm512_srai_epi32(words, 16);
        }
    } else if constexpr (SrcAlign == 1) {
        const __m512i bytes = _mm512_i32gather_epi32(j, source.data, 1);
        s0 = _mm512_and_si512(bytes, _mm512_set1_epi32(0xFF));
        s1 = _mm512_and_si512(_mm512_srli_epi32(bytes, 8), _mm512_set1_epi32(0xFF));
    } else {
        const __m512i words = _mm512_i32gather_epi32(j, source.data, 2);
        s0 = _mm512_srai_epi32(_mm512_slli_epi32(words, 16), 16);
        s1 = _mm512_srai_epi32(words, 16);
    }
    const __m512i d = _mm512_sub_epi32(s1, s0);
    // (d × f + s0) × 256 or + 32768, in double, where every step is exact, then to a float.
    const __m512d fLow = _mm512_cvtps_pd(_mm512_castps512_ps256(f));
    const __m512d fHigh = _mm512_cvtps_pd(_mm512_extractf32x8_ps(f, 1));
    __m512d lLow = _mm512_add_pd(_mm512_mul_pd(low(d), fLow), low(s0));
    __m512d lHigh = _mm512_add_pd(_mm512_mul_pd(high(d), fHigh), high(s0));
    if constexpr (SrcAlign == 1) {
        lLow = _mm512_mul_pd(lLow, _mm512_set1_pd(256.0));
        lHigh = _mm512_mul_pd(lHigh, _mm512_set1_pd(256.0));
    } else {
        lLow = _mm512_add_pd(lLow, _mm512_set1_pd(32768.0));
        lHigh = _mm512_add_pd(lHigh, _mm512_set1_pd(32768.0));
    }
    __m512 l = floats(lLow, lHigh);
    // Rounded with halves to even as roundSmallHalfEven does: the sum with 2^23, then back.
    const __m512 shift = _mm512_set1_ps(0x1p23f);
    __m512i value;
    if constexpr (DstAlign == 1) {
        l = _mm512_mul_ps(l, _mm512_set1_ps(1.0f / 256)); // exact: a power of two
        value = _mm512_cvttps_epi32(_mm512_sub_ps(_mm512_add_ps(l, shift), shift));
        value = _mm512_min_epi32(_mm512_max_epi32(value, _mm512_setzero_si512()),
                                 _mm512_set1_epi32(255));
    } else {
        value = _mm512_sub_epi32(_mm512_cvttps_epi32(_mm512_sub_ps(_mm512_add_ps(l, shift), shift)),
                                 _mm512_set1_epi32(32768));
        value = _mm512_min_epi32(_mm512_max_epi32(value, _mm512_set1_epi32(-32768)),
                                 _mm512_set1_epi32(32767));
    }
    _mm512_storeu_si512(out, value);
}

} // namespace

// Read through avx512Conversion (ConversionKernel.cpp), which checks the processor first.
extern const Kernels kConversionAvx512;
constexpr Kernels kConversionAvx512{run<1, 1>, run<1, 2>, run<2, 1>, run<2, 2>};

} // namespace purmok::conversionkernel
