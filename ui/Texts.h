// The user-visible texts of the window, the help viewer and the About box, in one place for
// review: titles, questions and notices. UTF-8; "\r" breaks the line in a message box. The
// controls' captions and hints stand in the layout table of Unit1.cpp, where they can be held
// against the layout. Each is marked for the catalogue in the context it is looked up in: "ui"
// for tx(), TForm1's own for its tr(); its English is in translations/purmok_en.ts.
#pragma once

#include "base/Catalogue.h"

namespace purmok::texts {

/// The application title: the title of the plain message box and the general error box.
inline constexpr const char* kAppTitle = PURMOK_TEXT("ui", "ぷるもっく");
/// The titles of the confirmation box and the warning box.
inline constexpr const char* kConfirmTitle = PURMOK_TEXT("ui", "確認");
inline constexpr const char* kWarningTitle = PURMOK_TEXT("ui", "警告");
/// The general error box when memory ran out during an action.
inline constexpr const char* kOutOfMemory = PURMOK_TEXT("ui", "メモリが足りません");

/// The plain message box the first time in a run that "テスト" or "PLAY" can't play: this, an
/// empty line, then the reason, one of the three below.
inline constexpr const char* kPlayFailed = PURMOK_TEXT("ui", "音を再生できません。");
/// The sound's format, followed by its bits and rate in brackets.
inline constexpr const char* kUnplayableFormat =
    PURMOK_TEXT("ui", "この形式の音は再生できません。");
/// No sound device, followed by SDL's words in brackets.
inline constexpr const char* kNoSoundDevice = PURMOK_TEXT("ui", "サウンドデバイスを使えません。");
/// The file to play can't be read, after its path and a line break.
inline constexpr const char* kUnreadableSound = PURMOK_TEXT("ui", "再生するファイルを読めません。");

/// After opening a file longer than the reader keeps: the path, an empty line, then this with %1
/// the file's length and %2 the seconds kept.
inline constexpr const char* kCutNotice =
    PURMOK_TEXT("ui", "このファイルは %1 秒あります。\r最初の %2 秒だけを開きました。");
/// "上書き保存(&S)" over such a file, in the warning box: the path, an empty line, then this.
inline constexpr const char* kCutSaveQuestion = PURMOK_TEXT(
    "ui",
    "このファイルは %1 秒あります。\r上書きすると最初の %2 秒だけになります。\r上書きしますか？");

/// The window title before the path of a file opened by the menu, a drop or the command line:
/// the application title and a space.
inline constexpr const char* kOpenedTitlePrefix = PURMOK_TEXT("ui", "ぷるもっく ");

/// The hint of the mixing-file panel Panel3; its tool tip adds the chosen file's whole path.
inline constexpr const char* kMixFileHint = PURMOK_TEXT("purmok::TForm1", "ﾐｷｼﾝｸﾞするﾌｧｲﾙ");

/// The output device went away while a sound played (a headset unplugged, the sound server
/// stopped): told once; the next play opens whatever output there is then.
inline constexpr const char* kOutputLost = PURMOK_TEXT(
    "ui", "音声の出力先が失われたため、再生を止めました。\r次の再生では出力先を開き直します。");

/// The open dialog's titles and the save dialog's.
inline constexpr const char* kOpenTitle = PURMOK_TEXT("ui", "開く");
inline constexpr const char* kMixFileTitle = PURMOK_TEXT("ui", "ミキシングするファイル");
inline constexpr const char* kSaveAsTitle = PURMOK_TEXT("ui", "名前を付けて保存");

/// The save question before the document is replaced: document file name + "\r\r" + this.
inline constexpr const char* kNotSavedQuestion =
    PURMOK_TEXT("ui", "このファイルは保存されていません。\r保存しますか？");
/// The exit question with unsaved changes: document file name + "\r\r" + this.
inline constexpr const char* kExitQuestion =
    PURMOK_TEXT("ui", "まだ保存されていません。\rこのまま終了しますか？");

/// The curve menu: the titles of its file dialogs, their filter, the name the save dialog
/// starts with, and the caption of the random steps with their seed ("%1").
inline constexpr const char* kSaveCurveTitle = PURMOK_TEXT("ui", "カーブを保存");
inline constexpr const char* kOpenCurveTitle = PURMOK_TEXT("ui", "カーブを開く");
inline constexpr const char* kCurveFileFilter = PURMOK_TEXT("ui", "カーブ (*.pcurve)");
inline constexpr const char* kCurveStartName = "curve.pcurve";
inline constexpr const char* kRandomStepsCaption = PURMOK_TEXT("ui", "ランダム階段 (シード %1)");

/// A curve file or clipboard text that is not a curve: the file's path + "\r\r" + the first,
/// or the second; then "\r", the line ("%1 行目: ", none for a text too long) and the reason.
inline constexpr const char* kCurveFileRefused =
    PURMOK_TEXT("ui", "このファイルはカーブとして読めません。");
inline constexpr const char* kCurveClipboardRefused =
    PURMOK_TEXT("ui", "クリップボードの内容はカーブとして読めません。");
inline constexpr const char* kCurveLine = PURMOK_TEXT("ui", "%1 行目: ");
inline constexpr const char* kCurveTooLong =
    PURMOK_TEXT("ui", "カーブとしては長すぎます (%1 バイトまで)。");
inline constexpr const char* kCurveNotCurve =
    PURMOK_TEXT("ui", "「purmok-curve 1」の行がありません。");
inline constexpr const char* kCurveNewerVersion =
    PURMOK_TEXT("ui", "版 %1 のカーブには対応していません (読めるのは版 1 です)。");
inline constexpr const char* kCurveMissingCount = PURMOK_TEXT("ui", "点の数がありません。");
inline constexpr const char* kCurveBadCount =
    PURMOK_TEXT("ui", "点の数「%1」が 2〜255 の整数ではありません。");
inline constexpr const char* kCurveMissingLevels = PURMOK_TEXT("ui", "点の高さの行がありません。");
inline constexpr const char* kCurveBadLevel =
    PURMOK_TEXT("ui", "点の高さ「%1」が 0〜99 の整数ではありません。");
inline constexpr const char* kCurveCountMismatch =
    PURMOK_TEXT("ui", "点の高さが %1 個あります。点の数は %2 です。");
inline constexpr const char* kCurveExtraText =
    PURMOK_TEXT("ui", "点の高さの行のあとに「%1」があります。");

/// The period entry: its title, the captions of its controls, the result ("%1" the period as
/// the period label shows it, "%2" the text it was read from) and each reason a period is
/// refused.
inline constexpr const char* kPeriodTitle = PURMOK_TEXT("ui", "周期を入力");
inline constexpr const char* kPeriodByValue = PURMOK_TEXT("ui", "値(&V)");
inline constexpr const char* kPeriodByNote = PURMOK_TEXT("ui", "音符(&N)");
inline constexpr const char* kPeriodByCycles = PURMOK_TEXT("ui", "選択範囲に(&S)");
inline constexpr const char* kPeriodCyclesAfter = PURMOK_TEXT("ui", "周期");
inline constexpr const char* kPeriodSeconds = PURMOK_TEXT("ui", "秒");
inline constexpr const char* kPeriodFrames = PURMOK_TEXT("ui", "フレーム (%1 fps)");
inline constexpr const char* kPeriodNoteStraight = PURMOK_TEXT("ui", "通常");
inline constexpr const char* kPeriodNoteDotted = PURMOK_TEXT("ui", "付点");
inline constexpr const char* kPeriodNoteTriplet = PURMOK_TEXT("ui", "3連");
inline constexpr const char* kPeriodOk = PURMOK_TEXT("ui", "OK");
inline constexpr const char* kPeriodCancel = PURMOK_TEXT("ui", "キャンセル");
inline constexpr const char* kPeriodResult = PURMOK_TEXT("ui", "周期 %1 (%2)");
/// What whole cycles are worked out from: the selection's samples ("%1") and the cycles ("%2").
inline constexpr const char* kPeriodCyclesSource = PURMOK_TEXT("ui", "%1 サンプル ÷ %2");
inline constexpr const char* kPeriodEmpty = PURMOK_TEXT("ui", "値を入力してください。");
inline constexpr const char* kPeriodMalformed =
    PURMOK_TEXT("ui", "周期として読めません。\r例: 0.25、120ms、8Hz、4f@60、1/8@120bpm");
inline constexpr const char* kPeriodNotPositive =
    PURMOK_TEXT("ui", "周期は 0 より大きくしてください。");
inline constexpr const char* kPeriodOutOfRange =
    PURMOK_TEXT("ui", "数が大きすぎるか小さすぎます (18 桁まで)。");
inline constexpr const char* kPeriodTooLong = PURMOK_TEXT("ui", "周期は 10 秒までです。");
inline constexpr const char* kPeriodBelowOneSample =
    PURMOK_TEXT("ui", "1 サンプル (1/%1 秒) より短い周期は使えません。");
inline constexpr const char* kPeriodNoSelection = PURMOK_TEXT("ui", "選択範囲に音がありません。");
inline constexpr const char* kPeriodCyclesOutOfRange =
    PURMOK_TEXT("ui", "周期の数は 1〜1000 です。");

/// Import and export: the titles of their file dialogs and their own dialogs, the import
/// dialog's name filters ("%1" the patterns of the files libsndfile reads).
inline constexpr const char* kImportTitle = PURMOK_TEXT("ui", "取り込み");
inline constexpr const char* kExportTitle = PURMOK_TEXT("ui", "書き出し");
inline constexpr const char* kImportFilter = PURMOK_TEXT("ui", "音声ファイル (%1)");
inline constexpr const char* kAllFilesFilter = PURMOK_TEXT("ui", "すべてのファイル (*)");
/// The import dialog: what the file is, and what it becomes.
inline constexpr const char* kImportSourceGroup = PURMOK_TEXT("ui", "ファイル");
inline constexpr const char* kImportTargetGroup = PURMOK_TEXT("ui", "取り込み後");
inline constexpr const char* kFormatLabel = PURMOK_TEXT("ui", "形式");
inline constexpr const char* kRateLabel = PURMOK_TEXT("ui", "サンプリング周波数");
inline constexpr const char* kBitsLabel = PURMOK_TEXT("ui", "ビット数");
inline constexpr const char* kChannelsLabel = PURMOK_TEXT("ui", "チャンネル数");
inline constexpr const char* kLengthLabel = PURMOK_TEXT("ui", "長さ");
inline constexpr const char* kHertz = PURMOK_TEXT("ui", "%1 Hz");
inline constexpr const char* kFloatBits = PURMOK_TEXT("ui", "%1 (浮動小数点)");
inline constexpr const char* kCompressedBits = PURMOK_TEXT("ui", "— (圧縮)");
inline constexpr const char* kSecondsText = PURMOK_TEXT("ui", "%1 秒");
inline constexpr const char* kUnknownLength = PURMOK_TEXT("ui", "不明");
inline constexpr const char* kMeanOfChannels = PURMOK_TEXT("ui", "1 (全チャンネルの平均)");
inline constexpr const char* kDitherNote =
    PURMOK_TEXT("ui", "ビット数を減らすときはディザーをかけます。");
/// The export dialog: the sound's own rate ("%1" in Hz) and the quality of Ogg Vorbis.
inline constexpr const char* kOwnRate = PURMOK_TEXT("ui", "元のまま (%1 Hz)");
inline constexpr const char* kVorbisQualityText = PURMOK_TEXT("ui", "%1 (品質 %2)");

/// The language item of 表示 and its two choices, each in its own language whatever language the
/// window speaks, so that a user who reads only one of them finds it; and what choosing one
/// says, in the language chosen. Not translated.
inline constexpr const char* kLanguageMenu = "Language / 言語";
inline constexpr const char* kLanguageJapanese = "日本語";
inline constexpr const char* kLanguageEnglish = "English";
inline constexpr const char* kLanguageNextStartJa = "次に起動したときから日本語で表示します。";
inline constexpr const char* kLanguageNextStartEn =
    "The window will be in English from the next start.";

/// The recipe items of the file menu: their captions, the titles of their file dialogs, their
/// filter, and what they say.
inline constexpr const char* kSaveRecipeItem = PURMOK_TEXT("ui", "レシピを保存(&R)...");
inline constexpr const char* kOpenRecipeItem = PURMOK_TEXT("ui", "レシピを開く(&L)...");
inline constexpr const char* kSaveRecipeTitle = PURMOK_TEXT("ui", "レシピを保存");
inline constexpr const char* kOpenRecipeTitle = PURMOK_TEXT("ui", "レシピを開く");
inline constexpr const char* kRecipeFileFilter = PURMOK_TEXT("ui", "レシピ (*.precipe)");
/// A sound no file started (read from memory, or undone to before a save over the file its
/// recipe started from): document file name + "\r\r" + this.
inline constexpr const char* kRecipeUnnamed =
    PURMOK_TEXT("ui", "この音はファイルから作った手順をたどれないため、レシピに保存できません。");
/// A recipe that can't be rendered: its path + "\r\r" + this + "\r", the line ("%1 行目: ",
/// none for a refusal of the whole file), the file concerned ("%1: ", none for the step
/// itself), then the reason.
inline constexpr const char* kRecipeRefused = PURMOK_TEXT("ui", "このレシピから音を作れません。");
inline constexpr const char* kRecipeLine = PURMOK_TEXT("ui", "%1 行目: ");
inline constexpr const char* kRecipeFile = PURMOK_TEXT("ui", "%1: ");
inline constexpr const char* kRecipeNotRegular = PURMOK_TEXT("ui", "ファイルではありません (%1)。");
inline constexpr const char* kRecipeFolder = PURMOK_TEXT("ui", "フォルダー");
inline constexpr const char* kRecipePipe = PURMOK_TEXT("ui", "パイプ");
inline constexpr const char* kRecipeSocket = PURMOK_TEXT("ui", "ソケット");
inline constexpr const char* kRecipeDevice = PURMOK_TEXT("ui", "デバイス");
inline constexpr const char* kRecipeOpenFailed = PURMOK_TEXT("ui", "読めません (%1)。");
inline constexpr const char* kRecipeNotWave = PURMOK_TEXT("ui", "WAVEファイルではありません。");
inline constexpr const char* kRecipeUnsupportedWave =
    PURMOK_TEXT("ui", "この形式のファイルには対応しておりません。");
inline constexpr const char* kRecipeBrokenWave = PURMOK_TEXT("ui", "WAVEファイルが壊れています。");
inline constexpr const char* kRecipeUnreadable = PURMOK_TEXT("ui", "取り込めません (%1)。");
inline constexpr const char* kRecipeSourceTooLong =
    PURMOK_TEXT("ui", "長すぎて取り込めません。長さ %1 秒 (上限 %2 秒)");
inline constexpr const char* kRecipeTooLong =
    PURMOK_TEXT("ui", "レシピとしては長すぎます (%1 バイトまで)。");
inline constexpr const char* kRecipeNotRecipe =
    PURMOK_TEXT("ui", "「purmok-recipe 1」の行がありません。");
inline constexpr const char* kRecipeNewerVersion =
    PURMOK_TEXT("ui", "版 %1 のレシピには対応していません (読めるのは版 1 です)。");
inline constexpr const char* kRecipeNoSource =
    PURMOK_TEXT("ui", "最初の手順は open・import・new のどれかにしてください。");
inline constexpr const char* kRecipeMisplacedStep =
    PURMOK_TEXT("ui", "「%1」はここには置けません (元の音が最初、書き出しは最後に一つだけです)。");
inline constexpr const char* kRecipeUnknownStep =
    PURMOK_TEXT("ui", "「%1」という手順はありません。");
inline constexpr const char* kRecipeUnknownOption =
    PURMOK_TEXT("ui", "「%1」はこの手順では使えません。");
inline constexpr const char* kRecipeRepeatedOption = PURMOK_TEXT("ui", "%1 が二度あります。");
inline constexpr const char* kRecipeMissingOption = PURMOK_TEXT("ui", "%1 がありません。");
inline constexpr const char* kRecipeMissingFile = PURMOK_TEXT("ui", "ファイル名がありません。");
inline constexpr const char* kRecipeBadValue = PURMOK_TEXT("ui", "「%1」の値が正しくありません。");
inline constexpr const char* kRecipeBadQuote =
    PURMOK_TEXT("ui", "引用符 \" の使い方が正しくありません: %1");
inline constexpr const char* kRecipeSelectionOutside =
    PURMOK_TEXT("ui", "選択範囲 %1 が音の外にあります (音は %2 サンプル)。");
inline constexpr const char* kRecipeSoundTooLarge = PURMOK_TEXT("ui", "音が大きすぎて作れません。");

/// The import dialog's stretch and channels: a length the file does not state, counted while the
/// dialog is open ("%1" the percentage read), and the choices.
inline constexpr const char* kCountingLength = PURMOK_TEXT("ui", "数えています… %1%");
inline constexpr const char* kStopCounting = PURMOK_TEXT("ui", "数えるのをやめる");
inline constexpr const char* kStartLabel = PURMOK_TEXT("ui", "開始位置");
inline constexpr const char* kStretchLengthLabel = PURMOK_TEXT("ui", "取り込む長さ");
inline constexpr const char* kSecondsSuffix = PURMOK_TEXT("ui", " 秒");
inline constexpr const char* kChannelChoiceLabel = PURMOK_TEXT("ui", "使うチャンネル");
inline constexpr const char* kChannelMean = PURMOK_TEXT("ui", "全チャンネルの平均");
inline constexpr const char* kChannelLeft = PURMOK_TEXT("ui", "左 (1 番目)");
inline constexpr const char* kChannelRight = PURMOK_TEXT("ui", "右 (2 番目)");
inline constexpr const char* kChannelLoudest = PURMOK_TEXT("ui", "いちばん大きいチャンネル");
/// The channels of the imported sound when one channel is taken: "%1" the choice's caption.
inline constexpr const char* kOneChannelOf = PURMOK_TEXT("ui", "1 (%1)");
/// The progress window of a long import, and of the export.
inline constexpr const char* kImportProgressTitle = PURMOK_TEXT("ui", "取り込み中");
inline constexpr const char* kImportProgressText = PURMOK_TEXT("ui", "ファイルを読んでいます…");
inline constexpr const char* kCancelButton = PURMOK_TEXT("ui", "キャンセル");
/// After an import whose channels' mean lost most of their energy: path + "\r\r" + this.
inline constexpr const char* kMeanLosesEnergy = PURMOK_TEXT(
    "ui", "全チャンネルの平均をとると音がほとんど消えます (チャンネルの位相が逆です)。\r"
          "左・右・いちばん大きいチャンネルのどれかを選ぶと音が残ります。\r"
          "このまま取り込みますか？");

/// The export dialog's options, each off until it is chosen.
inline constexpr const char* kExportOptionsGroup = PURMOK_TEXT("ui", "ゲーム用の設定");
inline constexpr const char* kSelectionOnly = PURMOK_TEXT("ui", "選択範囲だけを書き出す");
inline constexpr const char* kLoopLabel = PURMOK_TEXT("ui", "ループ");
inline constexpr const char* kLoopNone = PURMOK_TEXT("ui", "なし");
inline constexpr const char* kLoopSelection = PURMOK_TEXT("ui", "選択範囲 (マーカーの間)");
inline constexpr const char* kLoopWhole = PURMOK_TEXT("ui", "音全体");
inline constexpr const char* kCrossfadeLabel = PURMOK_TEXT("ui", "つなぎ目のクロスフェード");
inline constexpr const char* kMsSuffix = PURMOK_TEXT("ui", " ms");
inline constexpr const char* kNormalize = PURMOK_TEXT("ui", "ラウドネスをそろえる");
inline constexpr const char* kLufsSuffix = PURMOK_TEXT("ui", " LUFS");
inline constexpr const char* kTruePeakLabel = PURMOK_TEXT("ui", "トゥルーピークの上限");
inline constexpr const char* kDbtpSuffix = PURMOK_TEXT("ui", " dBTP");
inline constexpr const char* kShortLoudnessNote =
    PURMOK_TEXT("ui", "0.4 秒より短い音はラウドネスを測れないので、ピークを上限に合わせます。");
inline constexpr const char* kTrim = PURMOK_TEXT("ui", "前後の無音を削る");
inline constexpr const char* kDbfsSuffix = PURMOK_TEXT("ui", " dBFS");
inline constexpr const char* kFadeInLabel = PURMOK_TEXT("ui", "フェードイン");
inline constexpr const char* kFadeOutLabel = PURMOK_TEXT("ui", "フェードアウト");
inline constexpr const char* kQualityLabel = PURMOK_TEXT("ui", "品質 (Vorbis・Opus)");
/// After an export with a loudness target: path + "\r\r" + one of these ("%1" LUFS, "%2" dBTP).
inline constexpr const char* kLoudnessReached =
    PURMOK_TEXT("ui", "ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました。");
inline constexpr const char* kLoudnessHeldByPeak = PURMOK_TEXT(
    "ui",
    "ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました (トゥルーピークの上限で止めました)。");
inline constexpr const char* kPeakReached = PURMOK_TEXT(
    "ui", "0.4 秒より短くラウドネスを測れないため、トゥルーピークを %1 dBTP にしました。");
inline constexpr const char* kSilentNotLeveled =
    PURMOK_TEXT("ui", "音がないため、レベルは変えていません。");

/// The help viewer: its title, buttons and what it says when it can't show a page ("%1" is
/// the help file's name or the context number).
inline constexpr const char* kHelpWindowTitle = PURMOK_TEXT("ui", "ぷるもっく ヘルプ");
inline constexpr const char* kHelpContentsButton = PURMOK_TEXT("ui", "目次(&C)");
inline constexpr const char* kHelpBackButton = PURMOK_TEXT("ui", "戻る(&B)");
inline constexpr const char* kHelpNotFound =
    PURMOK_TEXT("ui", "ヘルプファイル「%1」が見つかりません。");
inline constexpr const char* kHelpSearched = PURMOK_TEXT("ui", "次の場所を探しました。");
inline constexpr const char* kHelpUnreadable =
    PURMOK_TEXT("ui", "ヘルプファイル「%1」を読めません。");
inline constexpr const char* kHelpNoPages =
    PURMOK_TEXT("ui", "ヘルプファイル「%1」にはページがありません。");
inline constexpr const char* kHelpNoTopic =
    PURMOK_TEXT("ui", "この項目 (番号 %1) のヘルプはありません。");
inline constexpr const char* kHelpToContents = PURMOK_TEXT("ui", "目次へ");

/// 表示 → 大きさ: the new size takes effect at the next start, or could not be saved.
inline constexpr const char* kScaleAtNextStart =
    PURMOK_TEXT("ui", "大きさは次回の起動から変わります。");
inline constexpr const char* kScaleNotSaved =
    PURMOK_TEXT("ui", "設定ファイルに書き込めないため、大きさを変えられません。");

/// The status bar: the selection ("%1"〜"%2" seconds of its edges, "%3"〜"%4" its first and last
/// samples, "%5" its length in seconds and "%6" in samples), the position under the pointer on
/// the overview ("%1" seconds, "%2" the sample) and the point under it in the edit window ("%1"
/// the point, "%2" the points, "%3" the level).
inline constexpr const char* kStatusSelection =
    PURMOK_TEXT("ui", "選択 %1〜%2秒 (%3〜%4)  長さ %5秒 (%6)");
inline constexpr const char* kStatusOverviewPointer = PURMOK_TEXT("ui", "位置 %1秒 (%2)");
inline constexpr const char* kStatusCurvePointer = PURMOK_TEXT("ui", "点 %1/%2  高さ %3");

/// The About box. The notice and the contact name no real person or company.
inline constexpr const char* kAboutTitle = PURMOK_TEXT("ui", "ﾊﾞｰｼﾞｮﾝ情報");
inline constexpr const char* kAboutName = PURMOK_TEXT("ui", "ぷるもっく");
inline constexpr const char* kAboutVersion = PURMOK_TEXT("ui", "Version 1.23");
inline constexpr const char* kAboutNotice = PURMOK_TEXT("ui", "Copyright (C) ぷるもっく開発チーム");
inline constexpr const char* kAboutContact = PURMOK_TEXT("ui", "purmok@example.org");

} // namespace purmok::texts
