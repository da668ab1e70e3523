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

/// Import and export: the titles of their file dialogs and their own dialogs, the import
/// dialog's name filters ("%1" the patterns of the files libsndfile reads).
inline constexpr const char* kImportTitle = "取り込み";
inline constexpr const char* kExportTitle = "書き出し";
inline constexpr const char* kImportFilter = "音声ファイル (%1)";
inline constexpr const char* kAllFilesFilter = "すべてのファイル (*)";
/// The import dialog: what the file is, and what it becomes.
inline constexpr const char* kImportSourceGroup = "ファイル";
inline constexpr const char* kImportTargetGroup = "取り込み後";
inline constexpr const char* kFormatLabel = "形式";
inline constexpr const char* kRateLabel = "サンプリング周波数";
inline constexpr const char* kBitsLabel = "ビット数";
inline constexpr const char* kChannelsLabel = "チャンネル数";
inline constexpr const char* kLengthLabel = "長さ";
inline constexpr const char* kHertz = "%1 Hz";
inline constexpr const char* kFloatBits = "%1 (浮動小数点)";
inline constexpr const char* kCompressedBits = "— (圧縮)";
inline constexpr const char* kSecondsText = "%1 秒";
inline constexpr const char* kUnknownLength = "不明";
inline constexpr const char* kMeanOfChannels = "1 (全チャンネルの平均)";
inline constexpr const char* kDitherNote = "ビット数を減らすときはディザーをかけます。";
/// The export dialog: the sound's own rate ("%1" in Hz) and the quality of Ogg Vorbis.
inline constexpr const char* kOwnRate = "元のまま (%1 Hz)";
inline constexpr const char* kVorbisQualityText = "%1 (品質 %2)";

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
