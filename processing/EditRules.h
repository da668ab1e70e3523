// The per-sample rules of the waveform, volume, noise and mixing edits, each in its extended
// form and in a faster double form that gives the same sample.
#pragma once

#include "base/Numeric.h"
#include "processing/CurveLevel.h"
#include "processing/Random.h"
#include "processing/RuleKernel.h"
#include "sound/WaveFormat.h"
#include "sound/WaveSlot.h"

#include <algorithm>
#include <array>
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
/// double (a difference of up to 8 bits times a float, plus a point), and so is n = c − offset.
/// Then the double quotient q = RN53(n ÷ divisor) rounds to the same float as the extended one,
/// e = RN64(n ÷ divisor), for any divisor below 2^27. A float rounding boundary m (halfway
/// between two floats, 25 significant bits) is kept by both roundings, so q and e each lie on the
/// exact quotient z's side of m or on m. e lies on m only where z lies within half a 64-bit unit
/// of m, and then q lies on it too. q lies on m only where z is m: n and m × divisor are
/// multiples of n's last double unit, which is more than half of divisor times q's last unit, so
/// their difference (z − m) × divisor, at most that half in magnitude, is 0.
inline float levelFast(const CurveReading& r, int offset, int divisor)
{
    if (r.f == 0.0f || r.f >= 0x1p-22f) {
        const double c = double(r.b - r.a) * double{r.f} + r.a;
        return static_cast<float>((c - offset) / divisor);
    }
    return roundedLevel(r, offset, divisor);
}

/// The least magnitude of a nonzero level at which an 8-bit or a 16-bit double form is exact.
constexpr float kLeast8 = 0x1p-20f;
constexpr float kLeast16 = 0x1p-12f;

// The double arithmetic of the forms below on its own, for levels that are coarse: branch-free,
// so that loops over many samples become vector instructions. Every value stays far inside the
// 32-bit range for any level an edit reads (magnitude below 2), so each conversion is defined.

inline std::int32_t waveform8Double(float L, std::int32_t s)
{
    return clamp8(static_cast<std::int32_t>((255 * double{L} + (s - 128)) + 128));
}

inline std::int32_t waveform16Double(float L, std::int32_t s)
{
    return clamp16(static_cast<std::int32_t>(65535 * double{L} + s));
}

/// `drawn` is the noise generator's seed after its draw for this sample.
inline std::int32_t noise8Double(float L, std::uint32_t drawn, std::int32_t s)
{
    // Exact in double; nearbyint rounds halves to even under the default rounding mode. The
    // number drawn is RandomInt's: the seed times the range, shifted down by 32 bits.
    const auto n = static_cast<std::uint32_t>(std::nearbyint(256 * double{L}));
    const auto r = static_cast<std::int32_t>((std::uint64_t{drawn} * n) >> 32);
    const auto h = static_cast<std::int32_t>(std::nearbyint(128 * double{L}));
    return clamp8(static_cast<std::int32_t>(std::nearbyint((1 - double{L}) * (s - 128) + (r - h))) +
                  128);
}

/// `drawn` is the noise generator's seed after its draw for this sample.
inline std::int32_t noise16Double(float L, std::uint32_t drawn, std::int32_t s)
{
    // RandomInt's number in 0..65535: the seed times 65536, shifted down by 32 bits.
    const auto r = static_cast<std::int32_t>(drawn >> 16);
    const auto e = static_cast<std::int32_t>((r - 32768) * double{L});
    return clamp16(static_cast<std::int32_t>((1 - double{L}) * s + e));
}

inline std::int32_t mixing8Double(float L, std::int32_t w, std::int32_t s)
{
    return clamp8(static_cast<std::int32_t>(double{L} * (w - 128) + (s - 128)) + 128);
}

inline std::int32_t mixing16Double(float L, std::int32_t w, std::int32_t s)
{
    return clamp16(static_cast<std::int32_t>(double{L} * w + s));
}

/// `amplitude` is the volume bar 0..100 and `scale` its extended amplitude ÷ 100.
inline std::int32_t waveform8Fast(float L, int amplitude, Extended scale, std::int32_t s)
{
    if (amplitude == 100 && coarse(L, kLeast8)) {
        return waveform8Double(L, s);
    }
    if (amplitude == 0) {
        return s;
    }
    return waveform8(L, scale, s);
}

inline std::int32_t waveform16Fast(float L, int amplitude, Extended scale, std::int32_t s)
{
    if (amplitude == 100 && coarse(L, kLeast16)) {
        return waveform16Double(L, s);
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
    if (!coarse(L, kLeast8)) {
        return noise8(L, seed, s);
    }
    RandomInt(seed, 0);
    return noise8Double(L, seed, s);
}

inline std::int32_t noise16Fast(float L, std::uint32_t& seed, std::int32_t s)
{
    if (!coarse(L, kLeast16)) {
        return noise16(L, seed, s);
    }
    RandomInt(seed, 0);
    return noise16Double(L, seed, s);
}

inline std::int32_t mixing8Fast(float L, std::int32_t w, std::int32_t s)
{
    if (!coarse(L, kLeast8)) {
        return mixing8(L, w, s);
    }
    return mixing8Double(L, w, s);
}

inline std::int32_t mixing16Fast(float L, std::int32_t w, std::int32_t s)
{
    if (!coarse(L, kLeast16)) {
        return mixing16(L, w, s);
    }
    return mixing16Double(L, w, s);
}

/// Samples worked out together by the run forms below: a loop of this fixed length over arrays
/// that don't overlap becomes vector instructions at any optimisation level that vectorises.
constexpr std::int32_t kLanes = 16;

/// The noise generator's seed after 1 .. kLanes draws from a seed x: multiplier[b] × x +
/// increment[b] modulo 2^32, since each draw is an affine map of the seed. Taken from RandomInt
/// itself: draws from 0 give the increments, and draws from 1 the multipliers besides.
struct LaneSeeds
{
    std::array<std::uint32_t, kLanes> multiplier{};
    std::array<std::uint32_t, kLanes> increment{};
};

inline LaneSeeds laneSeeds()
{
    LaneSeeds seeds;
    std::uint32_t fromZero = 0;
    std::uint32_t fromOne = 1;
    for (std::size_t b = 0; b < kLanes; ++b) {
        RandomInt(fromZero, 0);
        RandomInt(fromOne, 0);
        seeds.increment[b] = fromZero;
        seeds.multiplier[b] = fromOne - fromZero;
    }
    return seeds;
}

namespace lanes {

// One run of kLanes samples: L the levels, in the samples, out the results (bytes of 8-bit or
// 16-bit little-endian samples). The forms that can leave the double arithmetic work every lane
// out in double and return nonzero when a lane's level is not coarse; the caller then takes the
// extended form for those lanes.

inline int notCoarse(float L, float least)
{
    return static_cast<int>(L != 0.0f) & static_cast<int>(std::fabs(L) < least);
}

inline void volume8(const float* __restrict L, const std::uint8_t* __restrict in,
                    std::uint8_t* __restrict out)
{
    for (std::int32_t b = 0; b < kLanes; ++b) {
        out[b] = static_cast<std::uint8_t>(volume8Fast(L[b], in[b]));
    }
}

inline void volume16(const float* __restrict L, const std::uint8_t* __restrict in,
                     std::uint8_t* __restrict out)
{
    for (std::int32_t b = 0; b < kLanes; ++b) {
        writeSample16(out, b, volume16Fast(L[b], readSample16(in, b)));
    }
}

inline int waveform8(const float* __restrict L, const std::uint8_t* __restrict in,
                     std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast8);
        out[b] = static_cast<std::uint8_t>(waveform8Double(L[b], in[b]));
    }
    return slow;
}

inline int waveform16(const float* __restrict L, const std::uint8_t* __restrict in,
                      std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast16);
        writeSample16(out, b, waveform16Double(L[b], readSample16(in, b)));
    }
    return slow;
}

/// Also stores in drawn[b] the seed after the draw for lane b.
inline int noise8(const float* __restrict L, const LaneSeeds& seeds, std::uint32_t seed,
                  std::uint32_t* __restrict drawn, const std::uint8_t* __restrict in,
                  std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        const auto lane = static_cast<std::size_t>(b);
        drawn[b] = seeds.multiplier[lane] * seed + seeds.increment[lane];
        slow |= notCoarse(L[b], kLeast8);
        out[b] = static_cast<std::uint8_t>(noise8Double(L[b], drawn[b], in[b]));
    }
    return slow;
}

inline int noise16(const float* __restrict L, const LaneSeeds& seeds, std::uint32_t seed,
                   std::uint32_t* __restrict drawn, const std::uint8_t* __restrict in,
                   std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        const auto lane = static_cast<std::size_t>(b);
        drawn[b] = seeds.multiplier[lane] * seed + seeds.increment[lane];
        slow |= notCoarse(L[b], kLeast16);
        writeSample16(out, b, noise16Double(L[b], drawn[b], readSample16(in, b)));
    }
    return slow;
}

/// w holds the mixing source's samples.
inline int mixing8(const float* __restrict L, const std::int32_t* __restrict w,
                   const std::uint8_t* __restrict in, std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast8);
        out[b] = static_cast<std::uint8_t>(mixing8Double(L[b], w[b], in[b]));
    }
    return slow;
}

inline int mixing16(const float* __restrict L, const std::int32_t* __restrict w,
                    const std::uint8_t* __restrict in, std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast16);
        writeSample16(out, b, mixing16Double(L[b], w[b], readSample16(in, b)));
    }
    return slow;
}

/// w holds the mixing source's samples as bytes in the sound's own format.
inline int mixing8Bytes(const float* __restrict L, const std::uint8_t* __restrict w,
                        const std::uint8_t* __restrict in, std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast8);
        out[b] = static_cast<std::uint8_t>(mixing8Double(L[b], w[b], in[b]));
    }
    return slow;
}

inline int mixing16Bytes(const float* __restrict L, const std::uint8_t* __restrict w,
                         const std::uint8_t* __restrict in, std::uint8_t* __restrict out)
{
    int slow = 0;
    for (std::int32_t b = 0; b < kLanes; ++b) {
        slow |= notCoarse(L[b], kLeast16);
        writeSample16(out, b, mixing16Double(L[b], readSample16(w, b), readSample16(in, b)));
    }
    return slow;
}

} // namespace lanes

/// The frame of the run forms: samples 0 .. n − 1 in whole runs of kLanes from `vector(b, m)`,
/// which does as many of the m samples from b as it can and tells how many (0 without vector
/// loops), and from `lanes(b)` for a run it leaves; the rest one by one from `single(b)`. A
/// lane loop that returns nonzero (a level it can't take in its form) leaves its whole run to
/// `single` afterwards.
template <typename Vector, typename Lanes, typename Single>
void runForm(std::int32_t n, Vector&& vector, Lanes&& lanes, Single&& single)
{
    const std::int32_t whole = n - n % kLanes;
    std::int32_t b = 0;
    while (b < whole) {
        b += vector(b, whole - b);
        if (b < whole) {
            if (lanes(b) != 0) {
                for (std::int32_t i = b; i < b + kLanes; ++i) {
                    single(i);
                }
            }
            b += kLanes;
        }
    }
    for (; b < n; ++b) {
        single(b);
    }
}

// The run forms: the *Fast rule over samples 0 .. n − 1 of a run, sample b from level L[b] and
// in[b] into out[b], in and out not overlapping; for the same results at a fraction of the cost
// whole runs of kLanes go through the processor's vector loops `kernels` (none when null), or the
// lane loops, where a lane whose level is not coarse takes the extended form afterwards.

inline void volume8Run(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out,
                       const rulekernel::Kernels* kernels)
{
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->volume8(m, L + b, in + b, out + b) : 0;
        },
        [&](std::int32_t b) {
            lanes::volume8(L + b, in + b, out + b);
            return 0;
        },
        [&](std::int32_t b) { out[b] = static_cast<std::uint8_t>(volume8Fast(L[b], in[b])); });
}

inline void volume16Run(std::int32_t n, const float* L, const std::uint8_t* in, std::uint8_t* out,
                        const rulekernel::Kernels* kernels)
{
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->volume16(m, L + b, in + 2 * b, out + 2 * b) : 0;
        },
        [&](std::int32_t b) {
            lanes::volume16(L + b, in + 2 * b, out + 2 * b);
            return 0;
        },
        [&](std::int32_t b) { writeSample16(out, b, volume16Fast(L[b], readSample16(in, b))); });
}

/// `amplitude` is the volume bar 0..100 and `scale` its extended amplitude ÷ 100.
inline void waveform8Run(std::int32_t n, const float* L, int amplitude, Extended scale,
                         const std::uint8_t* in, std::uint8_t* out,
                         const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        out[b] = static_cast<std::uint8_t>(waveform8Fast(L[b], amplitude, scale, in[b]));
    };
    if (amplitude != 100) {
        runForm(
            n, [](std::int32_t, std::int32_t) { return 0; }, [](std::int32_t) { return 1; },
            single);
        return;
    }
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->waveform8(m, L + b, in + b, out + b) : 0;
        },
        [&](std::int32_t b) { return lanes::waveform8(L + b, in + b, out + b); }, single);
}

inline void waveform16Run(std::int32_t n, const float* L, int amplitude, Extended scale,
                          const std::uint8_t* in, std::uint8_t* out,
                          const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        writeSample16(out, b, waveform16Fast(L[b], amplitude, scale, readSample16(in, b)));
    };
    if (amplitude != 100) {
        runForm(
            n, [](std::int32_t, std::int32_t) { return 0; }, [](std::int32_t) { return 1; },
            single);
        return;
    }
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->waveform16(m, L + b, in + 2 * b, out + 2 * b) : 0;
        },
        [&](std::int32_t b) { return lanes::waveform16(L + b, in + 2 * b, out + 2 * b); }, single);
}

/// Draws one number per sample from `seed`, in sample order; `seeds` is laneSeeds().
inline void noise8Run(std::int32_t n, const float* L, const LaneSeeds& seeds, std::uint32_t& seed,
                      const std::uint8_t* in, std::uint8_t* out, const rulekernel::Kernels* kernels)
{
    std::array<std::uint32_t, kLanes> drawn;
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->noise8(m, L + b, seeds.multiplier.data(),
                                             seeds.increment.data(), seed, in + b, out + b)
                           : 0;
        },
        [&](std::int32_t b) {
            if (lanes::noise8(L + b, seeds, seed, drawn.data(), in + b, out + b) != 0) {
                for (std::int32_t i = 0; i < kLanes; ++i) {
                    if (!coarse(L[b + i], kLeast8)) {
                        // The seed before this lane's draw.
                        std::uint32_t before =
                            i == 0 ? seed : drawn[static_cast<std::size_t>(i - 1)];
                        out[b + i] = static_cast<std::uint8_t>(noise8(L[b + i], before, in[b + i]));
                    }
                }
            }
            seed = drawn.back();
            return 0; // the lanes with other levels were done again above
        },
        [&](std::int32_t b) { out[b] = static_cast<std::uint8_t>(noise8Fast(L[b], seed, in[b])); });
}

inline void noise16Run(std::int32_t n, const float* L, const LaneSeeds& seeds, std::uint32_t& seed,
                       const std::uint8_t* in, std::uint8_t* out,
                       const rulekernel::Kernels* kernels)
{
    std::array<std::uint32_t, kLanes> drawn;
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->noise16(m, L + b, seeds.multiplier.data(),
                                              seeds.increment.data(), seed, in + 2 * b, out + 2 * b)
                           : 0;
        },
        [&](std::int32_t b) {
            if (lanes::noise16(L + b, seeds, seed, drawn.data(), in + 2 * b, out + 2 * b) != 0) {
                for (std::int32_t i = 0; i < kLanes; ++i) {
                    if (!coarse(L[b + i], kLeast16)) {
                        std::uint32_t before =
                            i == 0 ? seed : drawn[static_cast<std::size_t>(i - 1)];
                        writeSample16(out, b + i,
                                      noise16(L[b + i], before, readSample16(in, b + i)));
                    }
                }
            }
            seed = drawn.back();
            return 0; // the lanes with other levels were done again above
        },
        [&](std::int32_t b) {
            writeSample16(out, b, noise16Fast(L[b], seed, readSample16(in, b)));
        });
}

/// w[b] is the mixing source's sample for sample b.
inline void mixing8Run(std::int32_t n, const float* L, const std::int32_t* w,
                       const std::uint8_t* in, std::uint8_t* out,
                       const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        out[b] = static_cast<std::uint8_t>(mixing8Fast(L[b], w[b], in[b]));
    };
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->mixing8(m, L + b, w + b, in + b, out + b) : 0;
        },
        [&](std::int32_t b) { return lanes::mixing8(L + b, w + b, in + b, out + b); }, single);
}

inline void mixing16Run(std::int32_t n, const float* L, const std::int32_t* w,
                        const std::uint8_t* in, std::uint8_t* out,
                        const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        writeSample16(out, b, mixing16Fast(L[b], w[b], readSample16(in, b)));
    };
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->mixing16(m, L + b, w + b, in + 2 * b, out + 2 * b) : 0;
        },
        [&](std::int32_t b) { return lanes::mixing16(L + b, w + b, in + 2 * b, out + 2 * b); },
        single);
}

/// mixing8Run with the source's samples w as bytes of the sound's own format.
inline void mixing8BytesRun(std::int32_t n, const float* L, const std::uint8_t* w,
                            const std::uint8_t* in, std::uint8_t* out,
                            const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        out[b] = static_cast<std::uint8_t>(mixing8Fast(L[b], w[b], in[b]));
    };
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->mixing8Bytes(m, L + b, w + b, in + b, out + b) : 0;
        },
        [&](std::int32_t b) { return lanes::mixing8Bytes(L + b, w + b, in + b, out + b); }, single);
}

inline void mixing16BytesRun(std::int32_t n, const float* L, const std::uint8_t* w,
                             const std::uint8_t* in, std::uint8_t* out,
                             const rulekernel::Kernels* kernels)
{
    auto single = [&](std::int32_t b) {
        writeSample16(out, b, mixing16Fast(L[b], readSample16(w, b), readSample16(in, b)));
    };
    runForm(
        n,
        [&](std::int32_t b, std::int32_t m) {
            return kernels ? kernels->mixing16Bytes(m, L + b, w + 2 * b, in + 2 * b, out + 2 * b)
                           : 0;
        },
        [&](std::int32_t b) {
            return lanes::mixing16Bytes(L + b, w + 2 * b, in + 2 * b, out + 2 * b);
        },
        single);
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
