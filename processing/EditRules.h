// The per-sample rules of the waveform, volume, noise and mixing edits, each in its extended
// form and in a faster double form that gives the same sample.
#pragma once

#include "base/Numeric.h"
#include "processing/CurveLevel.h"
#include "processing/Random.h"
#include "sound/WaveFormat.h"
#include "sound/WaveSlot.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace purmok::rules {

// The extended forms: every step in extended precision, in the order the rule is written.
// L is the edit's level, already rounded to a float; s the sample, w the mixing source's sample;
// `scale` is the amplitude ÷ 100 in extended precision.

inline std::int32_t waveform8(float L, Extended scale, std::int32_t s)
{
    // The +128 lies inside the truncation; the scale is 255, not 256.
    return clamp8(truncToInt32(((255 * Extended(L)) * scale + (s - 128)) + 128));
}

inline std::int32_t waveform16(float L, Extended scale, std::int32_t s)
{
    return clamp16(truncToInt32((65535 * Extended(L)) * scale + s));
}

inline std::int32_t volume8(float L, std::int32_t s)
{
    // The truncation comes before the +128.
    return clamp8(truncToInt32((s - 128) * Extended(L)) + 128);
}

inline std::int32_t volume16(float L, std::int32_t s)
{
    return clamp16(truncToInt32(s * Extended(L)));
}

/// Draws one number from `seed`, also when the range n is 0. Rounds halves to even.
inline std::int32_t noise8(float L, std::uint32_t& seed, std::int32_t s)
{
    const auto n = static_cast<std::uint32_t>(roundHalfEven(256 * Extended(L)));
    const auto r = static_cast<std::int32_t>(RandomInt(seed, n));
    const std::int32_t h = roundHalfEven(128 * Extended(L));
    return clamp8(roundHalfEven((1 - Extended(L)) * (s - 128) + (r - h)) + 128);
}

/// Draws one number from `seed`. Truncates.
inline std::int32_t noise16(float L, std::uint32_t& seed, std::int32_t s)
{
    const auto r = static_cast<std::int32_t>(RandomInt(seed, 65536));
    const std::int32_t e = truncToInt32((r - 32768) * Extended(L));
    return clamp16(truncToInt32((1 - Extended(L)) * s + e));
}

inline std::int32_t mixing8(float L, std::int32_t w, std::int32_t s)
{
    return clamp8(truncToInt32(Extended(L) * (w - 128) + (s - 128)) + 128);
}

inline std::int32_t mixing16(float L, std::int32_t w, std::int32_t s)
{
    return clamp16(truncToInt32(Extended(L) * w + s));
}

// The double forms. Each one takes double arithmetic only where every product and sum is exact
// in double, so the truncation or rounding sees the value the extended form computes exactly;
// the conditions bound the bits: a float level L of magnitude 2^-20 or more has no bit below
// 2^-43, one of 2^-12 or more none below 2^-35, and a sum below 2^17 then needs at most 52 bits.
// Elsewhere they take the extended form.

/// True when L is 0 or at least `least` in magnitude.
inline bool coarse(float L, float least)
{
    return L == 0.0f || std::fabs(L) >= least;
}

/// The level rounded as roundedLevel does. With f = 0 or f ≥ 2^-22 the curve level c is exact in
/// double, and the extended quotient then rounds to the float the exact one does; the double
/// quotient, within half a unit of its last place of the exact one, tells that float unless a
/// float rounding boundary lies within two units of it. Such a boundary shows in the 29 bits
/// below a float's precision as the pattern 1 followed by zeros. The quotient is 0 or at least
/// 2^-52 in magnitude, far above the float denormals.
inline float levelFast(const CurveReading& r, int offset, int divisor)
{
    if (r.f == 0.0f || r.f >= 0x1p-22f) {
        const double c = double(r.b - r.a) * double{r.f} + r.a;
        const double q = (c - offset) / divisor;
        constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
        constexpr std::uint64_t kBoundary = std::uint64_t{1} << 28;
        const std::uint64_t below = std::bit_cast<std::uint64_t>(q) & kBelowFloat;
        if (below - (kBoundary - 2) > 4) { // outside kBoundary − 2 .. kBoundary + 2
            return static_cast<float>(q);
        }
    }
    return roundedLevel(r, offset, divisor);
}

/// `amplitude` is the volume bar 0..100 and `scale` its extended amplitude ÷ 100.
inline std::int32_t waveform8Fast(float L, int amplitude, Extended scale, std::int32_t s)
{
    if (amplitude == 100 && coarse(L, 0x1p-20f)) {
        return clamp8(static_cast<std::int32_t>((255 * double{L} + (s - 128)) + 128));
    }
    if (amplitude == 0) {
        return s;
    }
    return waveform8(L, scale, s);
}

inline std::int32_t waveform16Fast(float L, int amplitude, Extended scale, std::int32_t s)
{
    if (amplitude == 100 && coarse(L, 0x1p-12f)) {
        return clamp16(static_cast<std::int32_t>(65535 * double{L} + s));
    }
    if (amplitude == 0) {
        return s;
    }
    return waveform16(L, scale, s);
}

inline std::int32_t volume8Fast(float L, std::int32_t s)
{
    // At most 9 + 24 bits: always exact. Below 2^31 in magnitude, so the conversion is exact too.
    return clamp8(static_cast<std::int32_t>((s - 128) * double{L}) + 128);
}

inline std::int32_t volume16Fast(float L, std::int32_t s)
{
    return clamp16(static_cast<std::int32_t>(s * double{L}));
}

inline std::int32_t noise8Fast(float L, std::uint32_t& seed, std::int32_t s)
{
    if (!coarse(L, 0x1p-20f)) {
        return noise8(L, seed, s);
    }
    // Exact in double; nearbyint rounds halves to even under the default rounding mode.
    const auto n = static_cast<std::uint32_t>(std::nearbyint(256 * double{L}));
    const auto r = static_cast<std::int32_t>(RandomInt(seed, n));
    const auto h = static_cast<std::int32_t>(std::nearbyint(128 * double{L}));
    return clamp8(static_cast<std::int32_t>(std::nearbyint((1 - double{L}) * (s - 128) + (r - h))) +
                  128);
}

inline std::int32_t noise16Fast(float L, std::uint32_t& seed, std::int32_t s)
{
    if (!coarse(L, 0x1p-12f)) {
        return noise16(L, seed, s);
    }
    const auto r = static_cast<std::int32_t>(RandomInt(seed, 65536));
    const auto e = static_cast<std::int32_t>((r - 32768) * double{L});
    return clamp16(static_cast<std::int32_t>((1 - double{L}) * s + e));
}

inline std::int32_t mixing8Fast(float L, std::int32_t w, std::int32_t s)
{
    if (!coarse(L, 0x1p-20f)) {
        return mixing8(L, w, s);
    }
    return clamp8(static_cast<std::int32_t>(double{L} * (w - 128) + (s - 128)) + 128);
}

inline std::int32_t mixing16Fast(float L, std::int32_t w, std::int32_t s)
{
    if (!coarse(L, 0x1p-12f)) {
        return mixing16(L, w, s);
    }
    return clamp16(static_cast<std::int32_t>(double{L} * w + s));
}

/// True when TypeHenkan of a source of `count` samples in `source` format into `target` format is
/// source sample k itself, the last one held beyond the end, for every k below 2^24: the same rate
/// gives the ratio 1 and positions without a fraction, and the same width of 1 or 2 bytes gives
/// the sample back unchanged. Above 2^24 positions lose their whole numbers in a float.
inline bool convertsToItself(const WAVEFORMATEX& source, std::int32_t count,
                             const WAVEFORMATEX& target)
{
    return source.nSamplesPerSec == target.nSamplesPerSec &&
           source.nBlockAlign == target.nBlockAlign &&
           (source.nBlockAlign == 1 || source.nBlockAlign == 2) && count > 0 && count <= (1 << 24);
}

/// Sample k (below 2^24) of a source that convertsToItself, the last one held beyond the end.
inline std::int32_t heldSample(const std::uint8_t* data, std::int32_t count,
                               std::uint16_t blockAlign, std::int32_t k)
{
    const std::int32_t j = k < count ? k : count - 1;
    return blockAlign == 1 ? std::int32_t{data[j]} : std::int32_t{readSample16(data, j)};
}

} // namespace purmok::rules
