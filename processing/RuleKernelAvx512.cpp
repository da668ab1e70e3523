// The edit rules' run loops for processors with AVX-512 F, BW, DQ and VL (this file alone is
// built with them). Every function here has internal linkage, so no code built for AVX-512 can
// stand in for one that other files call; the table of the loops is data.
#include "processing/RuleKernel.h"

// GCC 12 takes the deliberately undefined registers inside its own AVX-512 intrinsics for
// uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace purmok::rulekernel {

namespace {

/// Sixteen levels, each half in double.
struct Levels
{
    __m512 L;
    __m512d low;
    __m512d high;
};

[[gnu::always_inline]] inline Levels levelsAt(const float* L)
{
    const __m512 all = _mm512_loadu_ps(L);
    return {all, _mm512_cvtps_pd(_mm512_castps512_ps256(all)),
            _mm512_cvtps_pd(_mm512_extractf32x8_ps(all, 1))};
}

/// True when one of the sixteen levels is neither 0 nor at least `least` in magnitude.
[[gnu::always_inline]] inline bool notCoarse(const Levels& l, float least)
{
    return _mm512_mask_cmp_ps_mask(_mm512_cmp_ps_mask(l.L, _mm512_setzero_ps(), _CMP_NEQ_UQ),
                                   _mm512_abs_ps(l.L), _mm512_set1_ps(least), _CMP_LT_OQ) != 0;
}

/// Sixteen integers, each half in double.
struct Halves
{
    __m512d low;
    __m512d high;
};

[[gnu::always_inline]] inline Halves halvesOf(__m512i v)
{
    return {_mm512_cvtepi32_pd(_mm512_castsi512_si256(v)),
            _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(v, 1))};
}

[[gnu::always_inline]] inline __m512i samples8(const std::uint8_t* in)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
}

[[gnu::always_inline]] inline __m512i samples16(const std::uint8_t* in)
{
    return _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
}

/// static_cast<std::int32_t> of each half, truncating; every value lies within 32 bits.
[[gnu::always_inline]] inline __m512i truncated(__m512d low, __m512d high)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(low)),
                              _mm512_cvttpd_epi32(high), 1);
}

/// static_cast<std::int32_t>(std::nearbyint(...)) of each half: the conversion rounds by the
/// current rounding mode, as nearbyint does.
[[gnu::always_inline]] inline __m512i rounded(__m512d low, __m512d high)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtpd_epi32(low)),
                              _mm512_cvtpd_epi32(high), 1);
}

/// clamp8 of each value, stored as sixteen bytes.
[[gnu::always_inline]] inline void store8(std::uint8_t* out, __m512i v)
{
    // Above 0 the unsigned saturation is the clamp to 255.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm512_cvtusepi32_epi8(_mm512_max_epi32(v, _mm512_setzero_si512())));
}

/// clamp16 of each value (the signed saturation), stored as sixteen little-endian words.
[[gnu::always_inline]] inline void store16(std::uint8_t* out, __m512i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtsepi32_epi16(v));
}

std::int32_t volume8(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out)
{
    for (std::int32_t b = 0; b < n; b += 16) {
        // (s − 128) × L, truncated, then + 128.
        const Levels l = levelsAt(L + b);
        const Halves s = halvesOf(_mm512_sub_epi32(samples8(in + b), _mm512_set1_epi32(128)));
        const __m512i v = truncated(_mm512_mul_pd(s.low, l.low), _mm512_mul_pd(s.high, l.high));
        store8(out + b, _mm512_add_epi32(v, _mm512_set1_epi32(128)));
    }
    return n;
}

std::int32_t volume16(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out)
{
    for (std::int32_t b = 0; b < n; b += 16) {
        // s × L, truncated.
        const Levels l = levelsAt(L + b);
        const Halves s = halvesOf(samples16(in + 2 * b));
        store16(out + 2 * b, truncated(_mm512_mul_pd(s.low, l.low), _mm512_mul_pd(s.high, l.high)));
    }
    return n;
}

std::int32_t waveform8(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out)
{
    const __m512d scale = _mm512_set1_pd(255);
    const __m512d half = _mm512_set1_pd(128);
    for (std::int32_t b = 0; b < n; b += 16) {
        // (255 × L + (s − 128)) + 128, truncated.
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-20f)) {
            return b;
        }
        const Halves s = halvesOf(_mm512_sub_epi32(samples8(in + b), _mm512_set1_epi32(128)));
        const __m512d low = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(scale, l.low), s.low), half);
        const __m512d high =
            _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(scale, l.high), s.high), half);
        store8(out + b, truncated(low, high));
    }
    return n;
}

std::int32_t waveform16(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out)
{
    const __m512d scale = _mm512_set1_pd(65535);
    for (std::int32_t b = 0; b < n; b += 16) {
        // 65535 × L + s, truncated.
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-12f)) {
            return b;
        }
        const Halves s = halvesOf(samples16(in + 2 * b));
        store16(out + 2 * b, truncated(_mm512_add_pd(_mm512_mul_pd(scale, l.low), s.low),
                                       _mm512_add_pd(_mm512_mul_pd(scale, l.high), s.high)));
    }
    return n;
}

/// The seeds after the draws for sixteen samples from `seed`, which moves on to the last of them.
[[gnu::always_inline]] inline __m512i drawsFrom(std::uint32_t& seed, __m512i multiplier,
                                                __m512i increment)
{
    const __m512i drawn = _mm512_add_epi32(
        _mm512_mullo_epi32(multiplier, _mm512_set1_epi32(static_cast<int>(seed))), increment);
    seed = static_cast<std::uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(drawn, 3), 3));
    return drawn;
}

std::int32_t noise8(std::int32_t n, const float* L, const std::uint32_t* multiplier,
                    const std::uint32_t* increment, std::uint32_t& seed, const std::uint8_t* in,
                    std::uint8_t* out)
{
    const __m512i times = _mm512_loadu_si512(multiplier);
    const __m512i plus = _mm512_loadu_si512(increment);
    const __m512d one = _mm512_set1_pd(1);
    constexpr int kNearest = _MM_FROUND_CUR_DIRECTION | _MM_FROUND_NO_EXC;
    constexpr int kDown = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    for (std::int32_t b = 0; b < n; b += 16) {
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-20f)) {
            return b;
        }
        const __m512i drawn = drawsFrom(seed, times, plus);
        // The range n = nearbyint(256 × L) and h = nearbyint(128 × L), whole numbers in double;
        // the number drawn, (seed × n) >> 32, exact in double below 2^40.
        const __m512d rangeLow =
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_set1_pd(256), l.low), kNearest);
        const __m512d rangeHigh =
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_set1_pd(256), l.high), kNearest);
        const __m512d hLow =
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_set1_pd(128), l.low), kNearest);
        const __m512d hHigh =
            _mm512_roundscale_pd(_mm512_mul_pd(_mm512_set1_pd(128), l.high), kNearest);
        const __m512d shift = _mm512_set1_pd(0x1p-32);
        const __m512d rLow = _mm512_roundscale_pd(
            _mm512_mul_pd(
                _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_castsi512_si256(drawn)), rangeLow), shift),
            kDown);
        const __m512d rHigh = _mm512_roundscale_pd(
            _mm512_mul_pd(
                _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_extracti64x4_epi64(drawn, 1)), rangeHigh),
                shift),
            kDown);
        // nearbyint((1 − L) × (s − 128) + (r − h)) + 128.
        const Halves s = halvesOf(_mm512_sub_epi32(samples8(in + b), _mm512_set1_epi32(128)));
        const __m512d low = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(one, l.low), s.low),
                                          _mm512_sub_pd(rLow, hLow));
        const __m512d high = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(one, l.high), s.high),
                                           _mm512_sub_pd(rHigh, hHigh));
        store8(out + b, _mm512_add_epi32(rounded(low, high), _mm512_set1_epi32(128)));
    }
    return n;
}

std::int32_t noise16(std::int32_t n, const float* L, const std::uint32_t* multiplier,
                     const std::uint32_t* increment, std::uint32_t& seed, const std::uint8_t* in,
                     std::uint8_t* out)
{
    const __m512i times = _mm512_loadu_si512(multiplier);
    const __m512i plus = _mm512_loadu_si512(increment);
    const __m512d one = _mm512_set1_pd(1);
    for (std::int32_t b = 0; b < n; b += 16) {
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-12f)) {
            return b;
        }
        // The number drawn is the seed's top 16 bits; e = (r − 32768) × L, truncated.
        const __m512i drawn = drawsFrom(seed, times, plus);
        const Halves r =
            halvesOf(_mm512_sub_epi32(_mm512_srli_epi32(drawn, 16), _mm512_set1_epi32(32768)));
        const Halves e =
            halvesOf(truncated(_mm512_mul_pd(r.low, l.low), _mm512_mul_pd(r.high, l.high)));
        // (1 − L) × s + e, truncated.
        const Halves s = halvesOf(samples16(in + 2 * b));
        const __m512d low = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(one, l.low), s.low), e.low);
        const __m512d high =
            _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(one, l.high), s.high), e.high);
        store16(out + 2 * b, truncated(low, high));
    }
    return n;
}

/// mixing8 with the source's sixteen samples from `source(b)`.
template <typename Source>
[[gnu::always_inline]] inline std::int32_t mixing8From(std::int32_t n, const float* L,
                                                       Source&& source, const std::uint8_t* in,
                                                       std::uint8_t* out)
{
    const __m512i half = _mm512_set1_epi32(128);
    for (std::int32_t b = 0; b < n; b += 16) {
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-20f)) {
            return b;
        }
        // L × (w − 128) + (s − 128), truncated, then + 128.
        const Halves w = halvesOf(_mm512_sub_epi32(source(b), half));
        const Halves s = halvesOf(_mm512_sub_epi32(samples8(in + b), half));
        const __m512i v = truncated(_mm512_add_pd(_mm512_mul_pd(l.low, w.low), s.low),
                                    _mm512_add_pd(_mm512_mul_pd(l.high, w.high), s.high));
        store8(out + b, _mm512_add_epi32(v, half));
    }
    return n;
}

/// mixing16 with the source's sixteen samples from `source(b)`.
template <typename Source>
[[gnu::always_inline]] inline std::int32_t mixing16From(std::int32_t n, const float* L,
                                                        Source&& source, const std::uint8_t* in,
                                                        std::uint8_t* out)
{
    for (std::int32_t b = 0; b < n; b += 16) {
        const Levels l = levelsAt(L + b);
        if (notCoarse(l, 0x1p-12f)) {
            return b;
        }
        // L × w + s, truncated.
        const Halves w = halvesOf(source(b));
        const Halves s = halvesOf(samples16(in + 2 * b));
        store16(out + 2 * b, truncated(_mm512_add_pd(_mm512_mul_pd(l.low, w.low), s.low),
                                       _mm512_add_pd(_mm512_mul_pd(l.high, w.high), s.high)));
    }
    return n;
}

std::int32_t mixing8(std::int32_t n, const float* L, const std::int32_t* w, const std::uint8_t* in,
                     std::uint8_t* out)
{
    return mixing8From(
        n, L, [w](std::int32_t b) { return _mm512_loadu_si512(w + b); }, in, out);
}

std::int32_t mixing16(std::int32_t n, const float* L, const std::int32_t* w, const std::uint8_t* in,
                      std::uint8_t* out)
{
    return mixing16From(
        n, L, [w](std::int32_t b) { return _mm512_loadu_si512(w + b); }, in, out);
}

std::int32_t mixing8Bytes(std::int32_t n, const float* L, const std::uint8_t* w,
                          const std::uint8_t* in, std::uint8_t* out)
{
    return mixing8From(
        n, L, [w](std::int32_t b) { return samples8(w + b); }, in, out);
}

std::int32_t mixing16Bytes(std::int32_t n, const float* L, const std::uint8_t* w,
                           const std::uint8_t* in, std::uint8_t* out)
{
    return mixing16From(
        n, L, [w](std::int32_t b) { return samples16(w + 2 * b); }, in, out);
}

} // namespace

// Data only: the baseline build's choice reads it once the processor has the instructions.
extern const Kernels kRulesAvx512;
constexpr Kernels kRulesAvx512{volume8, volume16, waveform8, waveform16,   noise8,
                               noise16, mixing8,  mixing16,  mixing8Bytes, mixing16Bytes};

} // namespace purmok::rulekernel
