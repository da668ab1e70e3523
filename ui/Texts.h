// The user-visible texts of the window, the help viewer and the About box, in one place for
// review: titles, questions and notices. UTF-8; "\r" breaks the line in a message box. The
// controls' captions and hints stand in the layout table of Unit1.cpp, where they can be held
// against the layout.
#pragma once

namespace purmok::texts {

/// The application title: the title of the plain message box and the general error box.
inline constexpr const char* kAppTitle = "ぷるもっく";
/// The titles of the confirmation box and the warning box.
inline constexpr const char* kConfirmTitle = "確認";
inline constexpr const char* kWarningTitle = "警告";
/// The general error box when memory ran out during an action.
inline constexpr const char* kOutOfMemory = "メモリが足りません";

/// The plain message box the first time in a run that "テスト" or "PLAY" can't play: this, an
/// empty line, then the reason, one of the three below.
inline constexpr const char* kPlayFailed = "音を再生できません。";
/// The sound's format, followed by its bits and rate in brackets.
inline constexpr const char* kUnplayableFormat = "この形式の音は再生できません。";
/// No sound device, followed by SDL's words in brackets.
inline constexpr const char* kNoSoundDevice = "サウンドデバイスを使えません。";
/// The file to play can't be read, after its path and a line break.
inline constexpr const char* kUnreadableSound = "再生するファイルを読めません。";

/// After opening a file longer than the reader keeps: the path, an empty line, then this with %1
/// the file's length and %2 the seconds kept.
inline constexpr const char* kCutNotice =
    "このファイルは %1 秒あります。\r最初の %2 秒だけを開きました。";
/// "上書き保存(&S)" over such a file, in the warning box: the path, an empty line, then this.
inline constexpr const char* kCutSaveQuestion =
    "このファイルは %1 秒あります。\r上書きすると最初の %2 秒だけになります。\r上書きしますか？";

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

/// The help viewer: its title, buttons and what it says when it can't show a page ("%1" is
/// the help file's name or the context number).
inline constexpr const char* kHelpWindowTitle = "ぷるもっく ヘルプ";
inline constexpr const char* kHelpContentsButton = "目次(&C)";
inline constexpr const char* kHelpBackButton = "戻る(&B)";
inline constexpr const char* kHelpNotFound = "ヘルプファイル「%1」が見つかりません。";
inline constexpr const char* kHelpSearched = "次の場所を探しました。";
inline constexpr const char* kHelpUnreadable = "ヘルプファイル「%1」を読めません。";
inline constexpr const char* kHelpNoPages = "ヘルプファイル「%1」にはページがありません。";
inline constexpr const char* kHelpNoTopic = "この項目 (番号 %1) のヘルプはありません。";
inline constexpr const char* kHelpToContents = "目次へ";

/// The About box. The notice and the contact name no real person or company.
inline constexpr const char* kAboutTitle = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr const char* kAboutName = "ぷるもっく";
inline constexpr const char* kAboutVersion = "Version 1.23";
inline constexpr const char* kAboutNotice = "Copyright (C) ぷるもっく開発チーム";
inline constexpr const char* kAboutContact = "purmok@example.org";

} // namespace purmok::texts
