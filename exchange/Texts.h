// The user-visible texts of import and export, in one place for review. UTF-8; "\r" breaks the
// line in a message box.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

/// A file libsndfile can't read: path + "\r\r" + this + "\r(" + libsndfile's reason + ")".
inline constexpr const char* kImportUnreadable =
    PURMOK_TEXT("exchange", "このファイルは取り込めません。");
/// A file longer than a sound can be: path + "\r\r" + this + "\r" + kImportLength with the
/// file's length and the limit in seconds.
inline constexpr const char* kImportTooLong =
    PURMOK_TEXT("exchange", "このファイルは長すぎて取り込めません。");
/// "長さ 12.5 秒 (上限 10 秒)": the file's length, then the limit.
inline constexpr const char* kImportLengthBefore = PURMOK_TEXT("exchange", "長さ ");
inline constexpr const char* kImportLimitBefore = PURMOK_TEXT("exchange", " 秒 (上限 ");
inline constexpr const char* kImportLimitAfter = PURMOK_TEXT("exchange", " 秒)");
/// A stretch that starts at or after the file's end: path + "\r\r" + this + "\r" +
/// kImportLengthBefore + the file's length in seconds + kImportStartPastEndAfter.
inline constexpr const char* kImportStartPastEnd =
    PURMOK_TEXT("exchange", "開始位置がファイルの終わりより後にあります。");
inline constexpr const char* kImportStartPastEndAfter = PURMOK_TEXT("exchange", " 秒");
/// A stream (standard input) larger than an import reads from one: name + "\r\r" + this + "\r"
/// + the limit in MiB between the two pieces after it.
inline constexpr const char* kImportStreamTooLarge =
    PURMOK_TEXT("exchange", "標準入力からは大きすぎて取り込めません。");
inline constexpr const char* kImportStreamLimitBefore = PURMOK_TEXT("exchange", "(上限 ");
inline constexpr const char* kImportStreamLimitAfter =
    PURMOK_TEXT("exchange", " MiB。ファイルを指定してください)");
/// A sound whose samples have a width export can't read (not 8, 16, 24 or 32 bits).
inline constexpr const char* kExportUnsupported =
    PURMOK_TEXT("exchange", "この形式の音は書き出せません。");

} // namespace purmok::texts
