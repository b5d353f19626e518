/*
 * Text tables for the four correction dialogs. Each entry pairs a control's object name, or
 * "Caption" for the title, with its translatable text.
 */
#include "app/dialogs/CorrectionDialogTexts.h"

namespace levora {

// The forced-volume and volume-area tables share the same five ids, so one threshold dialog layout
// serves both.
const std::array<UiText, 5> ForceVolCtrlDialogTexts{{
    {"Caption", LEVORA_TEXT("ForcedVolumeDialog", "Force Volume Correction Settings")},
    {"CheckBox", LEVORA_TEXT("ForcedVolumeDialog", "Do Force Volume Correction Settings")},
    {"MesLbl", LEVORA_TEXT("ForcedVolumeDialog", "Difference Between The Reference Value(dB)")},
    {"OKBtn", LEVORA_TEXT("ForcedVolumeDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("ForcedVolumeDialog", "Cancel")},
}};

const std::array<UiText, 5> VolumeAreaCorrectionDialogTexts{{
    {"Caption", LEVORA_TEXT("VolumeRangeDialog", "Volume Area Correction Settings")},
    {"CheckBox", LEVORA_TEXT("VolumeRangeDialog", "Do Volume Area Correction Settings")},
    {"MesLbl", LEVORA_TEXT("VolumeRangeDialog", "Difference Between The Reference Value(dB)")},
    {"OKBtn", LEVORA_TEXT("VolumeRangeDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("VolumeRangeDialog", "Cancel")},
}};

// These four ids are the ones LoudnessDialog::FormShow looks up.
const std::array<UiText, 4> LoudnessDialogTexts{{
    {"Caption", LEVORA_TEXT("LoudnessDialog", "Loudness Correction")},
    {"MesLbl", LEVORA_TEXT("LoudnessDialog", "* \"1KHz\" is fixed at \"0dB\"")},
    {"OKBtn", LEVORA_TEXT("LoudnessDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("LoudnessDialog", "Cancel")},
}};

// The OK id here is written "Okbtn", and a lookup must match it exactly.
const std::array<UiText, 6> SilentAvgVolDialogTexts{{
    {"Caption",
     LEVORA_TEXT("SilentTimeDialog", "The average volume return set at the time of silence")},
    {"SilentTimeLabel", LEVORA_TEXT("SilentTimeDialog", "The silent time is")},
    {"AvgLabel", LEVORA_TEXT("SilentTimeDialog", "seconds to be continuing over.")},
    {"Okbtn", LEVORA_TEXT("SilentTimeDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("SilentTimeDialog", "Cancel")},
    {"NoSeconds", LEVORA_TEXT("SilentTimeDialog", "Enter a number of seconds from 1 to 9."),
     kJapaneseAlways},
}};

} // namespace levora
