#include "app/dialogs/CorrectionDialogTexts.h"

namespace levora {

const std::array<UiText, 5> ForceVolCtrlDialogTexts{{
    {"Caption", "ボリューム強制補正設定", "Force Volume Correction Settings"},
    {"CheckBox", "ボリューム強制補正を行う", "Do Force Volume Correction Settings"},
    {"MesLbl", "ボリューム強制補正が発動する基準値との差(dB)",
     "Difference Between The Reference Value(dB)"},
    {"OKBtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
}};

const std::array<UiText, 5> VolumeAreaCorrectionDialogTexts{{
    {"Caption", "音量面積補正設定", "Volume Area Correction Settings"},
    {"CheckBox", "音量面積補正を行う", "Do Volume Area Correction Settings"},
    {"MesLbl", "音量面積補正が発動する基準値との差(dB)",
     "Difference Between The Reference Value(dB)"},
    {"OKBtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
}};

const std::array<UiText, 4> LoudnessDialogTexts{{
    {"Caption", "ラウドネス補正設定", "Loudness Correction"},
    {"MesLbl", "※1KHzは0dB固定です", "* \"1KHz\" is fixed at \"0dB\""},
    {"OKBtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
}};

const std::array<UiText, 6> SilentAvgVolDialogTexts{{
    {"Caption", "無音時平均音量復帰設定", "The average volume return set at the time of silence"},
    {"SilentTimeLabel", "無音時間が", "The silent time is"},
    {"AvgLabel", "秒以上続いた時、無音時平均音量に復帰する。", "seconds to be continuing over."},
    {"Okbtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
    // The same text in both languages.
    {"NoSeconds", "秒数を1～9秒で設定してください。", "秒数を1～9秒で設定してください。"},
}};

} // namespace levora
