/*
 * Lists the REC control's messages by id for TextById, as SaveRecording.cpp uses "SaveFailed" and
 * "SaveFilter"; those two entries carry kJapaneseAlways, and the other three do not.
 */
#include "app/recording/RecordingTexts.h"

namespace levora {

const std::array<UiText, 5> RecordingTexts{{
    {"SaveFailed",
     LEVORA_TEXT("Recording", "The recording could not be written to a WAVE file.\n%1"),
     kJapaneseAlways},
    {"SaveFilter", LEVORA_TEXT("Recording", "Wave files (*.wav)"), kJapaneseAlways},
    {"StartFailed", LEVORA_TEXT("Recording", "The recording could not be started.\n%1")},
    {"SpoolFailed", LEVORA_TEXT("Recording", "Writing the recording to disk failed; what was "
                                             "recorded until then can still be saved.\n%1")},
    {"KeptRecordings",
     LEVORA_TEXT("Recording",
                 "Levora ended while recording last time; the recording was kept here:\n%1")},
}};

} // namespace levora
