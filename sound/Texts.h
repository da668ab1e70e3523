// The user-visible texts of the sound layer, in one place for review.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

/// A length change or edit whose result is larger than a sound can be.
inline constexpr const char* kSoundTooLarge = PURMOK_TEXT("sound", "音が大きすぎて作れません。");

} // namespace purmok::texts
