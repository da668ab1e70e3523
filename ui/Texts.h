// The user-visible texts of the window, in one place for review: titles and questions. UTF-8;
// "\r" breaks the line in a message box. The controls' captions and hints stand in the layout
// table of Unit1.cpp, where they can be held against the layout.
#pragma once

namespace purmok::texts {

/// The window title before the path of a file opened by the menu, a drop or the command line:
/// the application title and a space.
inline constexpr const char* kOpenedTitlePrefix = "ぷるもっく ";

/// The open dialog's titles and the save dialog's.
inline constexpr const char* kOpenTitle = "開く";
inline constexpr const char* kMixFileTitle = "ミキシングするファイル";
inline constexpr const char* kSaveAsTitle = "名前を付けて保存";

/// The save question before the document is replaced: document file name + "\r\r" + this.
inline constexpr const char* kNotSavedQuestion =
    "このファイルは保存されていません。\r保存しますか？";
/// The exit question with unsaved changes: document file name + "\r\r" + this.
inline constexpr const char* kExitQuestion = "まだ保存されていません。\rこのまま終了しますか？";

} // namespace purmok::texts
