// The user-visible texts of the base layer, in one place for review. UTF-8; "\r" breaks the line
// in a message box.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

/// The writer's failure, after the path and an empty line.
inline constexpr const char* kWriteFailed =
    PURMOK_TEXT("base", "ファイルの書き込みに失敗しました。");

} // namespace purmok::texts
