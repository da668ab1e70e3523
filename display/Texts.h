// The user-visible texts of the display layer, in one place for review. UTF-8.
#pragma once

namespace purmok::texts {

/// After the whole kilohertz of the rate: "11kHz".
inline constexpr const char* kKiloHertzUnit = "kHz";
/// After the bits of a sample: "8Bit".
inline constexpr const char* kBitUnit = "Bit";
/// After the duration with two decimals: "1.00秒".
inline constexpr const char* kSecondUnit = "秒";
/// After the size of the sound's data: "11025Byte".
inline constexpr const char* kByteUnit = "Byte";

} // namespace purmok::texts
