// The window's words for the refusals it shows itself: a curve text's and a period's.
#pragma once

#include "base/Refusal.h"

#include <string>

namespace purmok {

/// The reason of `refusal` as the window shows it; "\r" breaks the line. A curve text's reason
/// starts with its line ("3 行目: "); the other kinds have no text of their own here and give "".
std::string refusalText(const Refusal& refusal);

} // namespace purmok
