#include "app/recording/RecordingTexts.h"

namespace levora {

const std::array<UiText, 5> RecordingTexts{{
    // The first line is the same in both languages.
    {"SaveFailed", "録音データのWAVEファイル出力に失敗しました。\n%1",
     "録音データのWAVEファイル出力に失敗しました。\n%1"},
    {"SaveFilter", "Waveファイル(*.wav)", "Waveファイル(*.wav)"},
    {"StartFailed", "録音を開始できませんでした。\n%1", "The recording could not be started.\n%1"},
    {"SpoolFailed", "録音中にディスクへの書き込みに失敗しました。それまでに録音した分は保存できます。\n%1",
     "Writing the recording to disk failed; what was recorded until then can still be saved.\n%1"},
    {"KeptRecordings", "前回の終了時に録音中だった音声を次の場所に残しました。\n%1",
     "Levora ended while recording last time; the recording was kept here:\n%1"},
}};

} // namespace levora
