<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Levora</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Brightfen</source>
        <translation>Brightfen</translation>
    </message>
    <message>
        <source>Brightfen Website</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <source>Levora Website</source>
        <translation>Levoraサポートページ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>No program to open web pages was found.
%1</source>
        <translation>Webページを開くプログラムが見つかりません。
%1</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Master Volume Control Application</source>
        <translation>マスタボリュームコントロールアプリケーション</translation>
    </message>
</context>
<context>
    <name>DesktopShortcuts</name>
    <message>
        <source>Mute or unmute the sound</source>
        <translation>ミュートの切り替え</translation>
    </message>
    <message>
        <source>Switch to the next setting</source>
        <translation>次の設定に切り替え</translation>
    </message>
    <message>
        <source>Asking the desktop to bind it.</source>
        <translation>デスクトップに割り当てを依頼中です。</translation>
    </message>
    <message>
        <source>Bound by the desktop: %1</source>
        <translation>デスクトップの割り当て: %1</translation>
    </message>
    <message>
        <source>Registered with the desktop, no key yet</source>
        <translation>デスクトップに登録済み（キーは未割り当て）</translation>
    </message>
    <message>
        <source>The desktop has not bound it.</source>
        <translation>デスクトップは割り当てていません。</translation>
    </message>
    <message>
        <source>The desktop did not allow Levora&apos;s global shortcuts.
The mute and setting-switch shortcuts work only while Levora&apos;s window has the focus; the desktop&apos;s shortcut settings can allow them.</source>
        <translation>デスクトップはLevoraのグローバルショートカットを許可しませんでした。
ミュートと設定切替のショートカットは、Levoraのウィンドウにフォーカスがある間だけ働きます。デスクトップのショートカット設定で許可できます。</translation>
    </message>
</context>
<context>
    <name>ForcedVolumeDialog</name>
    <message>
        <source>Force Volume Correction Settings</source>
        <translation>ボリューム強制補正設定</translation>
    </message>
    <message>
        <source>Do Force Volume Correction Settings</source>
        <translation>ボリューム強制補正を行う</translation>
    </message>
    <message>
        <source>Difference Between The Reference Value(dB)</source>
        <translation>ボリューム強制補正が発動する基準値との差(dB)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>&amp;English</source>
        <extracomment>This catalogue&apos;s language as its speakers write it, with an accelerator: &quot;&amp;Deutsch&quot;</extracomment>
        <translation>日本語(&amp;J)</translation>
    </message>
</context>
<context>
    <name>LoudnessDialog</name>
    <message>
        <source>Loudness Correction</source>
        <translation>ラウドネス補正設定</translation>
    </message>
    <message>
        <source>* &quot;1KHz&quot; is fixed at &quot;0dB&quot;</source>
        <translation>※1KHzは0dB固定です</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The stereo mixer sound device could not be opened.
The stereo mixer may not be enabled.
To switch to the loopback source,
right-click the Levora window shown next and switch the sound source in the menu that appears.</source>
        <translation>ステレオミキサー音源デバイスのオープンに失敗しました。
ステレオミキサーが有効で無い可能性があります。
ループバック音源に切り替える場合は、
この後表示されるLevoraの画面を右クリックして表示されるメニューで音源の切り替えを行ってください。</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
</context>
<context>
    <name>MenuMessages</name>
    <message>
        <source>Change Name of Current Setting</source>
        <translation>設定名の変更</translation>
    </message>
    <message>
        <source>Input Name of Current Setting</source>
        <translation>新しい設定名を入力します</translation>
    </message>
    <message>
        <source>The help file could not be opened.
%1</source>
        <translation>ヘルプファイルを開けませんでした。
%1</translation>
    </message>
    <message>
        <source>No application is available to open the web page.
%1</source>
        <translation>Webページを開けるアプリケーションがありません。
%1</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>Levora &amp;Desktop Manager</source>
        <translation>Levoraを表示(&amp;D)</translation>
    </message>
    <message>
        <source>Sound So&amp;urce</source>
        <translation>音源(&amp;U)</translation>
    </message>
    <message>
        <source>Stereo &amp;Mixier</source>
        <translation>ステレオミキサー(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Loop Back</source>
        <translation>ループバック(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Restart Sound Device</source>
        <translation>音源取り込み再起動(&amp;R)</translation>
    </message>
    <message>
        <source>Master &amp;Volume Adjustment</source>
        <translation>音量調整を行う(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>ミュート(&amp;M)</translation>
    </message>
    <message>
        <source>Mute &amp;Shortcut Setting</source>
        <translation>ミュートショートカットの設定</translation>
    </message>
    <message>
        <source>C&amp;hange Setting Shortcut Setting</source>
        <translation>設定切替ショートカットの設定</translation>
    </message>
    <message>
        <source>&amp;Change Name of Current Setting</source>
        <translation>設定名変更(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Levoraヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Levora Web Site</source>
        <translation>Levoraサポートページ(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;V)</translation>
    </message>
    <message>
        <source>Language(&amp;L)</source>
        <extracomment>Shown in English in Japanese too, where anyone finds the way back to a language they read</extracomment>
        <translation>Language(&amp;L)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Display Always In &amp;Front</source>
        <translation>常に前面に表示(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Loudness Correction</source>
        <translation>ラウドネス補正設定(&amp;L)</translation>
    </message>
    <message>
        <source>F&amp;orce Volume Correction Settings</source>
        <translation>ボリューム強制補正設定(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Volume Area Correction Settings</source>
        <translation>音量面積補正設定(&amp;S)</translation>
    </message>
    <message>
        <source>The average volume return set at the time of silence</source>
        <translation>無音時平均音量復帰設定(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Input Waveforms</source>
        <translation>入力値波形表示(&amp;W)</translation>
    </message>
    <message>
        <source>Volume Correction &amp;Waveforms</source>
        <translation>ボリューム補正波形表示(&amp;A)</translation>
    </message>
    <message>
        <source>Logarit&amp;hm Of The Volume</source>
        <translation>ボリュームの対数表示</translation>
    </message>
    <message>
        <source>Setting for Out&amp;put %1</source>
        <extracomment>Submenu: the checked setting is chosen whenever this device becomes the default output</extracomment>
        <translation>%1 の設定(&amp;P)</translation>
    </message>
    <message>
        <source>Setting for Out&amp;put Device</source>
        <translation>出力デバイスの設定(&amp;P)</translation>
    </message>
    <message>
        <source>Programs Left Alo&amp;ne</source>
        <translation>音量を変えないプログラム(&amp;N)</translation>
    </message>
    <message>
        <source>Leave %1 Alone</source>
        <extracomment>While the program plays, Levora does not move the volume</extracomment>
        <translation>%1 の再生中は音量を変えない</translation>
    </message>
    <message>
        <source>No program plays now</source>
        <translation>再生中のプログラムはありません</translation>
    </message>
</context>
<context>
    <name>MuteShortcutDialog</name>
    <message>
        <source>Mute Shortcut Setting</source>
        <translation>ミュートショートカット設定</translation>
    </message>
    <message>
        <source>Mute Shortcut</source>
        <translation>ミュートショートカット</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Volume held while %1 plays</source>
        <translation>%1 の再生中は音量を保持</translation>
    </message>
</context>
<context>
    <name>Recording</name>
    <message>
        <source>The recording could not be written to a WAVE file.
%1</source>
        <translation>録音データのWAVEファイル出力に失敗しました。
%1</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Waveファイル(*.wav)</translation>
    </message>
    <message>
        <source>The recording could not be started.
%1</source>
        <translation>録音を開始できませんでした。
%1</translation>
    </message>
    <message>
        <source>Writing the recording to disk failed; what was recorded until then can still be saved.
%1</source>
        <translation>録音中にディスクへの書き込みに失敗しました。それまでに録音した分は保存できます。
%1</translation>
    </message>
    <message>
        <source>Levora ended while recording last time; the recording was kept here:
%1</source>
        <translation>前回の終了時に録音中だった音声を次の場所に残しました。
%1</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>it is neither UTF-16LE nor UTF-8 text</source>
        <translation>文字コードが UTF-16LE でも UTF-8 でもありません</translation>
    </message>
    <message>
        <source>its first line is not &quot;Windows Registry Editor Version 5.00&quot;</source>
        <translation>先頭行が &quot;Windows Registry Editor Version 5.00&quot; ではありません</translation>
    </message>
    <message>
        <source>line %1 cannot be understood</source>
        <translation>%1 行目を解釈できません</translation>
    </message>
    <message>
        <source>line %1 has a malformed key name</source>
        <translation>%1 行目のキー名が正しくありません</translation>
    </message>
    <message>
        <source>line %1 has a malformed value name</source>
        <translation>%1 行目の値の名前が正しくありません</translation>
    </message>
    <message>
        <source>line %1 has malformed value data</source>
        <translation>%1 行目の値のデータが正しくありません</translation>
    </message>
    <message>
        <source>line %1 holds a value outside any key</source>
        <translation>%1 行目の値がどのキーにも属していません</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2).
It has been kept as &quot;%3&quot;. Levora runs on the default settings.</source>
        <translation>設定ファイル %1 を読み込めませんでした（%2）。
このファイルは &quot;%3&quot; という名前で残してあります。Levora は既定の設定で動作します。</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2).
It could not be moved aside either, so Levora leaves it untouched, runs on the default settings and saves nothing until the file can be moved aside.</source>
        <translation>設定ファイル %1 を読み込めませんでした（%2）。
別の名前で残すこともできなかったため、このファイルには手を付けません。Levora は既定の設定で動作し、このファイルを移動できるようになるまで設定を保存しません。</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1 (%2).
Levora keeps them while it runs and tries again at the next save.</source>
        <translation>設定を %1 に保存できませんでした（%2）。
設定は Levora の実行中は保持され、次の保存のときに再び保存を試みます。</translation>
    </message>
    <message>
        <source>These values in the settings file have a type Levora cannot read, so their defaults are used (and saved in their place next time):%1</source>
        <translation>設定ファイルの次の値は種類が正しくないため、既定値を使います（次に保存するときに既定値で置き換えられます）：%1</translation>
    </message>
    <message>
        <source>These values in the settings file lie outside the range Levora can use, so these values are used instead (and saved in their place next time):%1</source>
        <translation>設定ファイルの次の値は範囲外のため、範囲内の値を使います（次に保存するときにその値で置き換えられます）：%1</translation>
    </message>
</context>
<context>
    <name>ShortcutMessages</name>
    <message>
        <source>In a Wayland session Levora cannot see keys pressed in other applications.
The mute and setting-switch shortcuts work only in an X11 session, or while Levora&apos;s window has the focus.</source>
        <translation>Waylandセッションでは、他のアプリケーションで押されたキーをLevoraは読み取れません。
ミュートと設定切替のショートカットは、X11セッションか、Levoraのウィンドウにフォーカスがある間だけ働きます。</translation>
    </message>
</context>
<context>
    <name>SilentTimeDialog</name>
    <message>
        <source>The average volume return set at the time of silence</source>
        <translation>無音時平均音量復帰設定</translation>
    </message>
    <message>
        <source>The silent time is</source>
        <translation>無音時間が</translation>
    </message>
    <message>
        <source>seconds to be continuing over.</source>
        <translation>秒以上続いた時、無音時平均音量に復帰する。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
    <message>
        <source>Enter a number of seconds from 1 to 9.</source>
        <translation>秒数を1～9秒で設定してください。</translation>
    </message>
</context>
<context>
    <name>SwitchShortcutDialog</name>
    <message>
        <source>Change Setting Shortcut Settin</source>
        <translation>設定切替ショートカット設定</translation>
    </message>
    <message>
        <source>Change Setting Shortcut</source>
        <translation>設定切替ショートカット</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
<context>
    <name>VolumeRangeDialog</name>
    <message>
        <source>Volume Area Correction Settings</source>
        <translation>音量面積補正設定</translation>
    </message>
    <message>
        <source>Do Volume Area Correction Settings</source>
        <translation>音量面積補正を行う</translation>
    </message>
    <message>
        <source>Difference Between The Reference Value(dB)</source>
        <translation>音量面積補正が発動する基準値との差(dB)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
</TS>
