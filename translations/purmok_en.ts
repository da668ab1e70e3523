<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>base</name>
    <message>
        <source>ファイルの書き込みに失敗しました。</source>
        <translation>The file could not be written.</translation>
    </message>
</context>
<context>
    <name>display</name>
    <message>
        <source>kHz</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>-bit</translation>
    </message>
    <message>
        <source>秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>cut</translation>
    </message>
</context>
<context>
    <name>exchange</name>
    <message>
        <source>このファイルは取り込めません。</source>
        <translation>This file can&apos;t be imported.</translation>
    </message>
    <message>
        <source>このファイルは長すぎて取り込めません。</source>
        <translation>This file is too long to import.</translation>
    </message>
    <message>
        <source>長さ </source>
        <translation>Length </translation>
    </message>
    <message>
        <source> 秒 (上限 </source>
        <translation> s (at most </translation>
    </message>
    <message>
        <source> 秒)</source>
        <translation> s)</translation>
    </message>
    <message>
        <source>標準入力からは大きすぎて取り込めません。</source>
        <translation>Too large to import from standard input.</translation>
    </message>
    <message>
        <source>(上限 </source>
        <translation>(at most </translation>
    </message>
    <message>
        <source> MiB。ファイルを指定してください)</source>
        <translation> MiB; give a file instead)</translation>
    </message>
    <message>
        <source>この形式の音は書き出せません。</source>
        <translation>A sound of this format can&apos;t be exported.</translation>
    </message>
    <message>
        <source>WAV 16 ビット</source>
        <translation>WAV 16-bit</translation>
    </message>
    <message>
        <source>WAV 24 ビット</source>
        <translation>WAV 24-bit</translation>
    </message>
    <message>
        <source>開始位置がファイルの終わりより後にあります。</source>
        <translation>The start lies past the end of the file.</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>FLAC 16 ビット</source>
        <translation>FLAC 16-bit</translation>
    </message>
    <message>
        <source>FLAC 24 ビット</source>
        <translation>FLAC 24-bit</translation>
    </message>
</context>
<context>
    <name>purmok::TForm1</name>
    <message>
        <source>ﾐｷｼﾝｸﾞするﾌｧｲﾙ</source>
        <translation>The file to mix in</translation>
    </message>
    <message>
        <source>編集開始位置クリア</source>
        <translation>Reset the start marker</translation>
    </message>
    <message>
        <source>編集終了位置クリア</source>
        <translation>Reset the end marker</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>上下シフト</source>
        <translation>Shift up or down</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip upside down</translation>
    </message>
    <message>
        <source>左右シフト</source>
        <translation>Shift left or right</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Flip left to right</translation>
    </message>
    <message>
        <source>波形表示窓にSINカーブを表示</source>
        <translation>Show a sine curve in the edit window</translation>
    </message>
    <message>
        <source>周期を長さに合わせる</source>
        <translation>Fit the period to the length</translation>
    </message>
    <message>
        <source>この編集内容を試す</source>
        <translation>Try this edit</translation>
    </message>
    <message>
        <source>編集内容を決定</source>
        <translation>Apply this edit</translation>
    </message>
    <message>
        <source>現在のデータを再生</source>
        <translation>Play the current sound</translation>
    </message>
    <message>
        <source>この長さを試す</source>
        <translation>Try this length</translation>
    </message>
    <message>
        <source>この長さに決定</source>
        <translation>Apply this length</translation>
    </message>
    <message>
        <source>この形式を試す</source>
        <translation>Try this format</translation>
    </message>
    <message>
        <source>この形式に決定</source>
        <translation>Apply this format</translation>
    </message>
    <message>
        <source>波形編集</source>
        <translation>Waveform edit</translation>
    </message>
    <message>
        <source>周期(秒)</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>波形</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>雑音</source>
        <translation>Hiss</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>ﾐｷｼﾝｸﾞ</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>0.01秒</source>
        <translation>0.01 s</translation>
    </message>
    <message>
        <source>長さ編集</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>形式変換</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>16Bit</source>
        <translation>16-bit</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>取り込み(&amp;I)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <source>書き出し(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>カーブ(&amp;C)</source>
        <translation>&amp;Curve</translation>
    </message>
    <message>
        <source>カーブを保存(&amp;S)...</source>
        <translation>&amp;Save Curve...</translation>
    </message>
    <message>
        <source>カーブを開く(&amp;O)...</source>
        <translation>&amp;Open Curve...</translation>
    </message>
    <message>
        <source>三角</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>のこぎり</source>
        <translation>Sawtooth</translation>
    </message>
    <message>
        <source>逆のこぎり</source>
        <translation>Reverse Sawtooth</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>減衰</source>
        <translation>Decay</translation>
    </message>
    <message>
        <source>ランダム階段</source>
        <translation>Random Steps</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>周期を入力(&amp;R)...</source>
        <translation>Ente&amp;r Period...</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>重ね表示(&amp;W)</source>
        <translation>Overlay &amp;Waveform</translation>
    </message>
    <message>
        <source>再生(&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>ループ再生(&amp;L)</source>
        <translation>&amp;Loop</translation>
    </message>
    <message>
        <source>自動テスト(&amp;A)</source>
        <translation>&amp;Auto Test</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>音量</source>
        <comment>mode</comment>
        <translation>Vol.</translation>
    </message>
    <message>
        <source>大きさ(&amp;Z)</source>
        <translation>Si&amp;ze</translation>
    </message>
    <message>
        <source>ステータスバー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
</context>
<context>
    <name>sound</name>
    <message>
        <source>音が大きすぎて作れません。</source>
        <translation>The sound would be too large to make.</translation>
    </message>
</context>
<context>
    <name>storage</name>
    <message>
        <source>このファイルは<byte value="xd"/>WAVEファイルではありません</source>
        <translation>This file is<byte value="xd"/>not a WAVE file</translation>
    </message>
    <message>
        <source>この形式のファイルには<byte value="xd"/>対応しておりません</source>
        <translation>Files of this format<byte value="xd"/>are not supported</translation>
    </message>
    <message>
        <source>ファイルのオープンに失敗しました。</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>このファイルの音は大きすぎて開けません。</source>
        <translation>This file&apos;s sound is too large to open.</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ぷるもっく</source>
        <translation>Purmok</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>音を再生できません。</source>
        <translation>The sound can&apos;t be played.</translation>
    </message>
    <message>
        <source>この形式の音は再生できません。</source>
        <translation>A sound of this format can&apos;t be played.</translation>
    </message>
    <message>
        <source>サウンドデバイスを使えません。</source>
        <translation>No sound device can be used.</translation>
    </message>
    <message>
        <source>再生するファイルを読めません。</source>
        <translation>The file to play can&apos;t be read.</translation>
    </message>
    <message>
        <source>このファイルは %1 秒あります。<byte value="xd"/>最初の %2 秒だけを開きました。</source>
        <translation>This file holds %1 seconds.<byte value="xd"/>Only its first %2 seconds were opened.</translation>
    </message>
    <message>
        <source>このファイルは %1 秒あります。<byte value="xd"/>上書きすると最初の %2 秒だけになります。<byte value="xd"/>上書きしますか？</source>
        <translation>This file holds %1 seconds.<byte value="xd"/>Saving over it keeps only its first %2 seconds.<byte value="xd"/>Save over it?</translation>
    </message>
    <message>
        <source>ぷるもっく </source>
        <translation>Purmok </translation>
    </message>
    <message>
        <source>音声の出力先が失われたため、再生を止めました。<byte value="xd"/>次の再生では出力先を開き直します。</source>
        <translation>Playing stopped: the sound output went away.<byte value="xd"/>The next play opens the output again.</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>ミキシングするファイル</source>
        <translation>File to Mix In</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>このファイルは保存されていません。<byte value="xd"/>保存しますか？</source>
        <translation>This file has not been saved.<byte value="xd"/>Save it?</translation>
    </message>
    <message>
        <source>まだ保存されていません。<byte value="xd"/>このまま終了しますか？</source>
        <translation>Not saved yet.<byte value="xd"/>Exit anyway?</translation>
    </message>
    <message>
        <source>カーブを保存</source>
        <translation>Save Curve</translation>
    </message>
    <message>
        <source>カーブを開く</source>
        <translation>Open Curve</translation>
    </message>
    <message>
        <source>カーブ (*.pcurve)</source>
        <translation>Curves (*.pcurve)</translation>
    </message>
    <message>
        <source>ランダム階段 (シード %1)</source>
        <translation>Random Steps (seed %1)</translation>
    </message>
    <message>
        <source>このファイルはカーブとして読めません。</source>
        <translation>This file can&apos;t be read as a curve.</translation>
    </message>
    <message>
        <source>クリップボードの内容はカーブとして読めません。</source>
        <translation>The clipboard&apos;s contents can&apos;t be read as a curve.</translation>
    </message>
    <message>
        <source>%1 行目: </source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>カーブとしては長すぎます (%1 バイトまで)。</source>
        <translation>Too long for a curve (at most %1 bytes).</translation>
    </message>
    <message>
        <source>「purmok-curve 1」の行がありません。</source>
        <translation>The line &apos;purmok-curve 1&apos; is missing.</translation>
    </message>
    <message>
        <source>版 %1 のカーブには対応していません (読めるのは版 1 です)。</source>
        <translation>Version %1 of the curve format can&apos;t be read (only version 1 can).</translation>
    </message>
    <message>
        <source>点の数がありません。</source>
        <translation>The point count is missing.</translation>
    </message>
    <message>
        <source>点の数「%1」が 2〜255 の整数ではありません。</source>
        <translation>The point count &apos;%1&apos; is not a whole number from 2 to 255.</translation>
    </message>
    <message>
        <source>点の高さの行がありません。</source>
        <translation>The line of levels is missing.</translation>
    </message>
    <message>
        <source>点の高さ「%1」が 0〜99 の整数ではありません。</source>
        <translation>The level &apos;%1&apos; is not a whole number from 0 to 99.</translation>
    </message>
    <message>
        <source>点の高さが %1 個あります。点の数は %2 です。</source>
        <translation>%1 levels, but the point count is %2.</translation>
    </message>
    <message>
        <source>点の高さの行のあとに「%1」があります。</source>
        <translation>Unexpected &apos;%1&apos; after the line of levels.</translation>
    </message>
    <message>
        <source>周期を入力</source>
        <translation>Enter Period</translation>
    </message>
    <message>
        <source>値(&amp;V)</source>
        <translation>&amp;Value</translation>
    </message>
    <message>
        <source>音符(&amp;N)</source>
        <translation>&amp;Note</translation>
    </message>
    <message>
        <source>選択範囲に(&amp;S)</source>
        <translation>Over the &amp;selection</translation>
    </message>
    <message>
        <source>周期</source>
        <translation>cycles</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>フレーム (%1 fps)</source>
        <translation>frames (%1 fps)</translation>
    </message>
    <message>
        <source>通常</source>
        <translation>plain</translation>
    </message>
    <message>
        <source>付点</source>
        <translation>dotted</translation>
    </message>
    <message>
        <source>3連</source>
        <translation>triplet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>周期 %1 (%2)</source>
        <translation>Period %1 (%2)</translation>
    </message>
    <message>
        <source>%1 サンプル ÷ %2</source>
        <translation>%1 samples ÷ %2</translation>
    </message>
    <message>
        <source>値を入力してください。</source>
        <translation>Enter a value.</translation>
    </message>
    <message>
        <source>周期として読めません。<byte value="xd"/>例: 0.25、120ms、8Hz、4f@60、1/8@120bpm</source>
        <translation>Not a period.<byte value="xd"/>For example: 0.25, 120ms, 8Hz, 4f@60, 1/8@120bpm</translation>
    </message>
    <message>
        <source>周期は 0 より大きくしてください。</source>
        <translation>The period must be greater than 0.</translation>
    </message>
    <message>
        <source>数が大きすぎるか小さすぎます (18 桁まで)。</source>
        <translation>A number is too large or too small (at most 18 digits).</translation>
    </message>
    <message>
        <source>周期は 10 秒までです。</source>
        <translation>The period can be at most 10 seconds.</translation>
    </message>
    <message>
        <source>1 サンプル (1/%1 秒) より短い周期は使えません。</source>
        <translation>A period shorter than one sample (1/%1 s) can&apos;t be used.</translation>
    </message>
    <message>
        <source>選択範囲に音がありません。</source>
        <translation>The selection holds no sound.</translation>
    </message>
    <message>
        <source>周期の数は 1〜1000 です。</source>
        <translation>The number of cycles is 1 to 1000.</translation>
    </message>
    <message>
        <source>取り込み</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>音声ファイル (%1)</source>
        <translation>Sound files (%1)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>取り込み後</source>
        <translation>After import</translation>
    </message>
    <message>
        <source>形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>サンプリング周波数</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>ビット数</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>チャンネル数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1 (浮動小数点)</source>
        <translation>%1 (floating point)</translation>
    </message>
    <message>
        <source>— (圧縮)</source>
        <translation>— (compressed)</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>1 (全チャンネルの平均)</source>
        <translation>1 (the mean of all channels)</translation>
    </message>
    <message>
        <source>ビット数を減らすときはディザーをかけます。</source>
        <translation>Dither is added when the bits are reduced.</translation>
    </message>
    <message>
        <source>元のまま (%1 Hz)</source>
        <translation>As it is (%1 Hz)</translation>
    </message>
    <message>
        <source>%1 (品質 %2)</source>
        <translation>%1 (quality %2)</translation>
    </message>
    <message>
        <source>ぷるもっく ヘルプ</source>
        <translation>Purmok Help</translation>
    </message>
    <message>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>戻る(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>ヘルプファイル「%1」が見つかりません。</source>
        <translation>The help file &apos;%1&apos; can&apos;t be found.</translation>
    </message>
    <message>
        <source>次の場所を探しました。</source>
        <translation>These places were searched:</translation>
    </message>
    <message>
        <source>ヘルプファイル「%1」を読めません。</source>
        <translation>The help file &apos;%1&apos; can&apos;t be read.</translation>
    </message>
    <message>
        <source>ヘルプファイル「%1」にはページがありません。</source>
        <translation>The help file &apos;%1&apos; has no pages.</translation>
    </message>
    <message>
        <source>この項目 (番号 %1) のヘルプはありません。</source>
        <translation>There is no help for this item (number %1).</translation>
    </message>
    <message>
        <source>目次へ</source>
        <translation>To the contents</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Purmok</translation>
    </message>
    <message>
        <source>Version 1.23</source>
        <translation>Version 1.23</translation>
    </message>
    <message>
        <source>Copyright (C) ぷるもっく開発チーム</source>
        <translation>Copyright (C) the Purmok team</translation>
    </message>
    <message>
        <source>purmok@example.org</source>
        <translation>purmok@example.org</translation>
    </message>
    <message>
        <source>レシピを保存(&amp;R)...</source>
        <translation>Save &amp;Recipe...</translation>
    </message>
    <message>
        <source>レシピを開く(&amp;L)...</source>
        <translation>Open Reci&amp;pe...</translation>
    </message>
    <message>
        <source>レシピを保存</source>
        <translation>Save Recipe</translation>
    </message>
    <message>
        <source>レシピを開く</source>
        <translation>Open Recipe</translation>
    </message>
    <message>
        <source>レシピ (*.precipe)</source>
        <translation>Recipes (*.precipe)</translation>
    </message>
    <message>
        <source>この音はファイルから作った手順をたどれないため、レシピに保存できません。</source>
        <translation>This sound can&apos;t be traced back to the file it was made from, so it can&apos;t be saved as a recipe.</translation>
    </message>
    <message>
        <source>このレシピから音を作れません。</source>
        <translation>No sound can be made from this recipe.</translation>
    </message>
    <message>
        <source>%1: </source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>ファイルではありません (%1)。</source>
        <translation>Not a file (%1).</translation>
    </message>
    <message>
        <source>フォルダー</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>パイプ</source>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>ソケット</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>読めません (%1)。</source>
        <translation>Can&apos;t be read (%1).</translation>
    </message>
    <message>
        <source>WAVEファイルではありません。</source>
        <translation>Not a WAVE file.</translation>
    </message>
    <message>
        <source>この形式のファイルには対応しておりません。</source>
        <translation>Files of this format are not supported.</translation>
    </message>
    <message>
        <source>WAVEファイルが壊れています。</source>
        <translation>The WAVE file is damaged.</translation>
    </message>
    <message>
        <source>取り込めません (%1)。</source>
        <translation>Can&apos;t be imported (%1).</translation>
    </message>
    <message>
        <source>長すぎて取り込めません。長さ %1 秒 (上限 %2 秒)</source>
        <translation>Too long to import: %1 s (at most %2 s)</translation>
    </message>
    <message>
        <source>レシピとしては長すぎます (%1 バイトまで)。</source>
        <translation>Too long for a recipe (at most %1 bytes).</translation>
    </message>
    <message>
        <source>「purmok-recipe 1」の行がありません。</source>
        <translation>The line &apos;purmok-recipe 1&apos; is missing.</translation>
    </message>
    <message>
        <source>版 %1 のレシピには対応していません (読めるのは版 1 です)。</source>
        <translation>Version %1 of the recipe format can&apos;t be read (only version 1 can).</translation>
    </message>
    <message>
        <source>最初の手順は open・import・new のどれかにしてください。</source>
        <translation>The first step must be open, import or new.</translation>
    </message>
    <message>
        <source>「%1」はここには置けません (元の音が最初、書き出しは最後に一つだけです)。</source>
        <translation>&apos;%1&apos; can&apos;t stand here (the source comes first, at most one export last).</translation>
    </message>
    <message>
        <source>「%1」という手順はありません。</source>
        <translation>There is no step &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>「%1」はこの手順では使えません。</source>
        <translation>&apos;%1&apos; is not an option of this step.</translation>
    </message>
    <message>
        <source>%1 が二度あります。</source>
        <translation>%1 is given twice.</translation>
    </message>
    <message>
        <source>%1 がありません。</source>
        <translation>%1 is missing.</translation>
    </message>
    <message>
        <source>ファイル名がありません。</source>
        <translation>The file name is missing.</translation>
    </message>
    <message>
        <source>「%1」の値が正しくありません。</source>
        <translation>The value of &apos;%1&apos; is wrong.</translation>
    </message>
    <message>
        <source>引用符 &quot; の使い方が正しくありません: %1</source>
        <translation>A quote &quot; is used wrongly: %1</translation>
    </message>
    <message>
        <source>選択範囲 %1 が音の外にあります (音は %2 サンプル)。</source>
        <translation>The selection %1 lies outside the sound (which has %2 samples).</translation>
    </message>
    <message>
        <source>音が大きすぎて作れません。</source>
        <translation>The sound would be too large to make.</translation>
    </message>
    <message>
        <source>大きさは次回の起動から変わります。</source>
        <translation>The new size takes effect at the next start.</translation>
    </message>
    <message>
        <source>設定ファイルに書き込めないため、大きさを変えられません。</source>
        <translation>The size can&apos;t be changed: the settings file can&apos;t be written.</translation>
    </message>
    <message>
        <source>選択 %1〜%2秒 (%3〜%4)  長さ %5秒 (%6)</source>
        <translation>Selection %1–%2 s (%3–%4)  length %5 s (%6)</translation>
    </message>
    <message>
        <source>位置 %1秒 (%2)</source>
        <translation>At %1 s (%2)</translation>
    </message>
    <message>
        <source>点 %1/%2  高さ %3</source>
        <translation>Point %1/%2  level %3</translation>
    </message>
    <message>
        <source>数えています… %1%</source>
        <translation>Counting… %1%</translation>
    </message>
    <message>
        <source>数えるのをやめる</source>
        <translation>Stop counting</translation>
    </message>
    <message>
        <source>開始位置</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>取り込む長さ</source>
        <translation>Length to import</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>使うチャンネル</source>
        <translation>Channel used</translation>
    </message>
    <message>
        <source>全チャンネルの平均</source>
        <translation>Mean of all channels</translation>
    </message>
    <message>
        <source>左 (1 番目)</source>
        <translation>Left (1st)</translation>
    </message>
    <message>
        <source>右 (2 番目)</source>
        <translation>Right (2nd)</translation>
    </message>
    <message>
        <source>いちばん大きいチャンネル</source>
        <translation>Loudest channel</translation>
    </message>
    <message>
        <source>1 (%1)</source>
        <translation>1 (%1)</translation>
    </message>
    <message>
        <source>取り込み中</source>
        <translation>Importing</translation>
    </message>
    <message>
        <source>ファイルを読んでいます…</source>
        <translation>Reading the file…</translation>
    </message>
    <message>
        <source>全チャンネルの平均をとると音がほとんど消えます (チャンネルの位相が逆です)。<byte value="xd"/>左・右・いちばん大きいチャンネルのどれかを選ぶと音が残ります。<byte value="xd"/>このまま取り込みますか？</source>
        <translation>The mean of all channels leaves almost no sound (the channels are in opposite phase).<byte value="xd"/>Choosing the left, the right or the loudest channel keeps the sound.<byte value="xd"/>Import it as it is?</translation>
    </message>
    <message>
        <source>ゲーム用の設定</source>
        <translation>Settings for games</translation>
    </message>
    <message>
        <source>選択範囲だけを書き出す</source>
        <translation>Export the selection only</translation>
    </message>
    <message>
        <source>ループ</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>選択範囲 (マーカーの間)</source>
        <translation>Selection (between the markers)</translation>
    </message>
    <message>
        <source>音全体</source>
        <translation>Whole sound</translation>
    </message>
    <message>
        <source>つなぎ目のクロスフェード</source>
        <translation>Crossfade at the seam</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>ラウドネスをそろえる</source>
        <translation>Normalize loudness</translation>
    </message>
    <message>
        <source> LUFS</source>
        <translation> LUFS</translation>
    </message>
    <message>
        <source>トゥルーピークの上限</source>
        <translation>True peak ceiling</translation>
    </message>
    <message>
        <source> dBTP</source>
        <translation> dBTP</translation>
    </message>
    <message>
        <source>0.4 秒より短い音はラウドネスを測れないので、ピークを上限に合わせます。</source>
        <translation>A sound shorter than 0.4 s has no measurable loudness: its peak is brought to the ceiling.</translation>
    </message>
    <message>
        <source>前後の無音を削る</source>
        <translation>Trim leading and trailing silence</translation>
    </message>
    <message>
        <source> dBFS</source>
        <translation> dBFS</translation>
    </message>
    <message>
        <source>フェードイン</source>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>フェードアウト</source>
        <translation>Fade out</translation>
    </message>
    <message>
        <source>品質 (Vorbis・Opus)</source>
        <translation>Quality (Vorbis, Opus)</translation>
    </message>
    <message>
        <source>ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました。</source>
        <translation>Brought to %1 LUFS loudness, %2 dBTP true peak.</translation>
    </message>
    <message>
        <source>ラウドネス %1 LUFS、トゥルーピーク %2 dBTP にしました (トゥルーピークの上限で止めました)。</source>
        <translation>Brought to %1 LUFS loudness, %2 dBTP true peak (held at the true peak ceiling).</translation>
    </message>
    <message>
        <source>0.4 秒より短くラウドネスを測れないため、トゥルーピークを %1 dBTP にしました。</source>
        <translation>Shorter than 0.4 s, too short to measure its loudness: its true peak was brought to %1 dBTP.</translation>
    </message>
    <message>
        <source>音がないため、レベルは変えていません。</source>
        <translation>There is no sound: the level was left as it was.</translation>
    </message>
</context>
</TS>
