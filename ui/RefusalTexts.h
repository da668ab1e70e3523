// The window's words for the refusals it shows itself: a curve text's, a period's, a recipe's
// and the files a recipe reads.
#pragma once

#include "base/Refusal.h"

#include <string>

namespace purmok {

/// The reason of `refusal` as the window shows it; "\r" breaks the line. A curve text's reason
/// starts with its line ("3 行目: "); a recipe's line is the caller's to name.
std::string refusalText(const Refusal& refusal);

} // namespace purmok
