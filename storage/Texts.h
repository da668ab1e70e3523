// The user-visible texts of the storage layer, in one place for review. UTF-8; "\r" breaks the
// line in a message box.
#pragma once

namespace purmok::texts {

inline constexpr const char* kNotWaveFile = "このファイルは\rWAVEファイルではありません";
inline constexpr const char* kUnsupportedFormat = "この形式のファイルには\r対応しておりません";
/// Follows the path and an empty line: path + "\r\r" + kOpenFailed.
inline constexpr const char* kOpenFailed = "ファイルのオープンに失敗しました。";
/// A file whose sound is larger than a sound can be, after its path and an empty line.
inline constexpr const char* kFileTooLarge = "このファイルの音は大きすぎて開けません。";

} // namespace purmok::texts
