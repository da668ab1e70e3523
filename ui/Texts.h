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

/// The hint of the mixing-file panel Panel3; its tool tip adds the chosen file's whole path.
inline constexpr const char* kMixFileHint = "ﾐｷｼﾝｸﾞするﾌｧｲﾙ";

/// The output device went away while a sound played (a headset unplugged, the sound server
/// stopped): told once; the next play opens whatever output there is then.
inline constexpr const char* kOutputLost =
    "音声の出力先が失われたため、再生を止めました。\r次の再生では出力先を開き直します。";

/// The open dialog's titles and the save dialog's.
inline constexpr const char* kOpenTitle = "開く";
inline constexpr const char* kMixFileTitle = "ミキシングするファイル";
inline constexpr const char* kSaveAsTitle = "名前を付けて保存";

/// The save question before the document is replaced: document file name + "\r\r" + this.
inline constexpr const char* kNotSavedQuestion =
    "このファイルは保存されていません。\r保存しますか？";
/// The exit question with unsaved changes: document file name + "\r\r" + this.
inline constexpr const char* kExitQuestion = "まだ保存されていません。\rこのまま終了しますか？";

/// The curve menu: the titles of its file dialogs, their filter, the name the save dialog
/// starts with, and the caption of the random steps with their seed ("%1").
inline constexpr const char* kSaveCurveTitle = "カーブを保存";
inline constexpr const char* kOpenCurveTitle = "カーブを開く";
inline constexpr const char* kCurveFileFilter = "カーブ (*.pcurve)";
inline constexpr const char* kCurveStartName = "curve.pcurve";
inline constexpr const char* kRandomStepsCaption = "ランダム階段 (シード %1)";

/// A curve file or clipboard text that is not a curve: the file's path + "\r\r" + the first,
/// or the second; then "\r", the line ("%1 行目: ", none for a text too long) and the reason.
inline constexpr const char* kCurveFileRefused = "このファイルはカーブとして読めません。";
inline constexpr const char* kCurveClipboardRefused =
    "クリップボードの内容はカーブとして読めません。";
inline constexpr const char* kCurveLine = "%1 行目: ";
inline constexpr const char* kCurveTooLong = "カーブとしては長すぎます (%1 バイトまで)。";
inline constexpr const char* kCurveNotCurve = "「purmok-curve 1」の行がありません。";
inline constexpr const char* kCurveNewerVersion =
    "版 %1 のカーブには対応していません (読めるのは版 1 です)。";
inline constexpr const char* kCurveMissingCount = "点の数がありません。";
inline constexpr const char* kCurveBadCount = "点の数「%1」が 2〜255 の整数ではありません。";
inline constexpr const char* kCurveMissingLevels = "点の高さの行がありません。";
inline constexpr const char* kCurveBadLevel = "点の高さ「%1」が 0〜99 の整数ではありません。";
inline constexpr const char* kCurveCountMismatch = "点の高さが %1 個あります。点の数は %2 です。";
inline constexpr const char* kCurveExtraText = "点の高さの行のあとに「%1」があります。";

/// The period entry: its title, the captions of its controls, the result ("%1" the period as
/// the period label shows it, "%2" the text it was read from) and each reason a period is
/// refused.
inline constexpr const char* kPeriodTitle = "周期を入力";
inline constexpr const char* kPeriodByValue = "値(&V)";
inline constexpr const char* kPeriodByNote = "音符(&N)";
inline constexpr const char* kPeriodByCycles = "選択範囲に(&S)";
inline constexpr const char* kPeriodCyclesAfter = "周期";
inline constexpr const char* kPeriodSeconds = "秒";
inline constexpr const char* kPeriodFrames = "フレーム (%1 fps)";
inline constexpr const char* kPeriodNoteStraight = "通常";
inline constexpr const char* kPeriodNoteDotted = "付点";
inline constexpr const char* kPeriodNoteTriplet = "3連";
inline constexpr const char* kPeriodOk = "OK";
inline constexpr const char* kPeriodCancel = "キャンセル";
inline constexpr const char* kPeriodResult = "周期 %1 (%2)";
/// What whole cycles are worked out from: the selection's samples ("%1") and the cycles ("%2").
inline constexpr const char* kPeriodCyclesSource = "%1 サンプル ÷ %2";
inline constexpr const char* kPeriodEmpty = "値を入力してください。";
inline constexpr const char* kPeriodMalformed =
    "周期として読めません。\r例: 0.25、120ms、8Hz、4f@60、1/8@120bpm";
inline constexpr const char* kPeriodNotPositive = "周期は 0 より大きくしてください。";
inline constexpr const char* kPeriodOutOfRange = "数が大きすぎるか小さすぎます (18 桁まで)。";
inline constexpr const char* kPeriodTooLong = "周期は 10 秒までです。";
inline constexpr const char* kPeriodBelowOneSample =
    "1 サンプル (1/%1 秒) より短い周期は使えません。";
inline constexpr const char* kPeriodNoSelection = "選択範囲に音がありません。";
inline constexpr const char* kPeriodCyclesOutOfRange = "周期の数は 1〜1000 です。";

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

/// The import dialog's stretch and channels: a length the file does not state, counted while the
/// dialog is open ("%1" the percentage read), and the choices.
inline constexpr const char* kCountingLength = "数えています… %1%";
inline constexpr const char* kStopCounting = "数えるのをやめる";
inline constexpr const char* kStartLabel = "開始位置";
inline constexpr const char* kStretchLengthLabel = "取り込む長さ";
inline constexpr const char* kSecondsSuffix = " 秒";
inline constexpr const char* kChannelChoiceLabel = "使うチャンネル";
inline constexpr const char* kChannelMean = "全チャンネルの平均";
inline constexpr const char* kChannelLeft = "左 (1 番目)";
inline constexpr const char* kChannelRight = "右 (2 番目)";
inline constexpr const char* kChannelLoudest = "いちばん大きいチャンネル";
/// The channels of the imported sound when one channel is taken: "%1" the choice's caption.
inline constexpr const char* kOneChannelOf = "1 (%1)";
/// The progress window of a long import, and of the export.
inline constexpr const char* kImportProgressTitle = "取り込み中";
inline constexpr const char* kImportProgressText = "ファイルを読んでいます…";
inline constexpr const char* kCancelButton = "キャンセル";
/// After an import whose channels' mean lost most of their energy: path + "\r\r" + this.
inline constexpr const char* kMeanLosesEnergy =
    "全チャンネルの平均をとると音がほとんど消えます (チャンネルの位相が逆です)。\r"
    "左・右・いちばん大きいチャンネルのどれかを選ぶと音が残ります。\r"
    "このまま取り込みますか？";

/// The export dialog's options, each off until it is chosen.
inline constexpr const char* kExportOptionsGroup = "ゲーム用の設定";
inline constexpr const char* kSelectionOnly = "選択範囲だけを書き出す";
inline constexpr const char* kLoopLabel = "ループ";
inline constexpr const char* kLoopNone = "なし";
inline constexpr const char* kLoopSelection = "選択範囲 (マーカーの間)";
inline constexpr const char* kLoopWhole = "音全体";
inline constexpr const char* kCrossfadeLabel = "つなぎ目のクロスフェード";
inline constexpr const char* kMsSuffix = " ms";
inline constexpr const char* kNormalize = "ラウドネスをそろえる";
inline constexpr const char* kLufsSuffix = " LUFS";
inline constexpr const char* kTruePeakLabel = "トゥルーピークの上限";
inline constexpr const char* kDbtpSuffix = " dBTP";
inline constexpr const char* kShortLoudnessNote =
    "0.4 秒より短い音はラウドネスを測れないので、ピークを上限に合わせます。";
inline constexpr const char* kTrim = "前後の無音を削る";
inline constexpr const char* kDbfsSuffix = " dBFS";
inline constexpr const char* kFadeInLabel = "フェードイン";
inline constexpr const char* kFadeOutLabel = "フェードアウト";
inline constexpr const char* kQualityLabel = "品質 (Vorbis・Opus)";
/// After an export with a loudness target: path + "\r\r" + one of these ("%1" LUFS, "%2" dBTP).
inline constexpr const char* kLoudnessReached =
    "ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました。";
inline constexpr const char* kLoudnessHeldByPeak =
    "ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました (トゥルーピークの上限で止めました)。";
inline constexpr const char* kPeakReached =
    "0.4 秒より短くラウドネスを測れないため、トゥルーピークを %1 dBTP にしました。";
inline constexpr const char* kSilentNotLeveled = "音がないため、レベルは変えていません。";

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
