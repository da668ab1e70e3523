// The user-visible texts of the storage layer, in one place for review. UTF-8; "\r" breaks the
// line in a message box.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

inline constexpr const char* kNotWaveFile =
    PURMOK_TEXT("storage", "このファイルは\rWAVEファイルではありません");
inline constexpr const char* kUnsupportedFormat =
    PURMOK_TEXT("storage", "この形式のファイルには\r対応しておりません");
/// Follows the path and an empty line: path + "\r\r" + kOpenFailed.
inline constexpr const char* kOpenFailed =
    PURMOK_TEXT("storage", "ファイルのオープンに失敗しました。");
/// A file whose sound is larger than a sound can be, after its path and an empty line.
inline constexpr const char* kFileTooLarge =
    PURMOK_TEXT("storage", "このファイルの音は大きすぎて開けません。");

} // namespace purmok::texts
