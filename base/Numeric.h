// Exact-arithmetic helpers: the extended type, the 4-byte rounding points, truncation and
// rounding with halves to even, and the sample range limits.
#pragma once

#include "base/Extended.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace purmok {

/// Rounds to the nearest 4-byte float, ties to even. Call it only where the rounding is part of
/// the rule: durations and several intermediate levels are reused in this rounded form.
constexpr float f32(Extended x)
{
    return static_cast<float>(x);
}

/// Truncation toward zero. Values beyond the 32-bit range (and NaN) are limited to it first,
/// so the cast never overflows.
inline std::int32_t truncToInt32(Extended x)
{
    if (!(x > -2147483649.0L)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (!(x < 2147483648.0L)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(x);
}

/// Truncation toward zero to 64 bits, limited like truncToInt32.
inline std::int64_t truncToInt64(Extended x)
{
    if (!(x > -9223372036854775808.0L)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (!(x < 9223372036854775808.0L)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(x);
}

/// Rounding to the nearest integer with halves to even (2.5 gives 2, 3.5 gives 4). Uses the
/// default rounding mode; std::round and std::lround round halves away from zero and are wrong.
inline std::int32_t roundHalfEven(Extended x)
{
    // Between 2^63 and 2^64 the extended format holds whole numbers only, so adding 3 × 2^62
    // rounds by the rounding mode and taking it away again is exact. Same result as
    // std::nearbyint, without its library call that saves and restores the whole FP environment.
    constexpr Extended kShift = 0x3p62L;
    if (x > -0x1p62L && x < 0x1p62L) {
        return truncToInt32((x + kShift) - kShift);
    }
    return truncToInt32(std::nearbyint(x));
}

/// x − trunc(x), in extended precision.
inline Extended frac(Extended x)
{
    // The integer conversion truncates without the control-word change std::trunc needs on the
    // x87; adding +0 turns the −0 of x = −0 into the +0 that x − std::trunc(x) gives. Beyond
    // 2^63 every value is whole.
    if (x > -0x1p63L && x < 0x1p63L) {
        return (x - static_cast<Extended>(static_cast<std::int64_t>(x))) + 0.0L;
    }
    return x - std::trunc(x);
}

/// Limits a value to the 8-bit unsigned sample range 0..255.
constexpr std::int32_t clamp8(std::int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

/// Limits a value to the 16-bit signed sample range −32768..32767.
constexpr std::int32_t clamp16(std::int32_t v)
{
    return v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
}

} // namespace purmok
