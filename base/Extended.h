// The extended precision every layer's exact arithmetic runs in.
#pragma once

#include <limits>

namespace purmok {

/// The x87 80-bit extended format, 64-bit significand: sound, curve and display arithmetic all
/// run in it, rounding to a 4-byte float only where a rule says so.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the exact arithmetic needs the x87 80-bit long double");

} // namespace purmok
