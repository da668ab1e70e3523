// The user-visible texts of the display layer, in one place for review. UTF-8.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

/// After the whole kilohertz of the rate: "11kHz".
inline constexpr const char* kKiloHertzUnit = PURMOK_TEXT("display", "kHz");
/// After the bits of a sample: "8Bit".
inline constexpr const char* kBitUnit = PURMOK_TEXT("display", "Bit");
/// After the duration with two decimals: "1.00秒".
inline constexpr const char* kSecondUnit = PURMOK_TEXT("display", "秒");
/// After the size of the sound's data: "11025Byte".
inline constexpr const char* kByteUnit = PURMOK_TEXT("display", "Byte");

/// The middle scale text of the edit window in the delete mode.
inline constexpr const char* kDeleteScale = PURMOK_TEXT("display", "削除");

} // namespace purmok::texts
