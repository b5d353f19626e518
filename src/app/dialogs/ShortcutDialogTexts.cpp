/*
 * Holds the localized texts of the two shortcut dialogs, one four-entry table each, keyed by the
 * ids the dialogs look up with TextById: Caption, MuteShortcutLbl, OKBtn and CancelBtn.
 * SwitchShortcutDialog passes the change-setting table.
 */
#include "app/dialogs/ShortcutDialogTexts.h"

namespace levora {

const std::array<UiText, 4> ChangeShortcutDialogTexts{{
    {"Caption", LEVORA_TEXT("SwitchShortcutDialog", "Change Setting Shortcut Settin")},
    {"MuteShortcutLbl", LEVORA_TEXT("SwitchShortcutDialog", "Change Setting Shortcut")},
    {"OKBtn", LEVORA_TEXT("SwitchShortcutDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("SwitchShortcutDialog", "Cancel")},
}};

const std::array<UiText, 4> MuteShortcutDialogTexts{{
    {"Caption", LEVORA_TEXT("MuteShortcutDialog", "Mute Shortcut Setting")},
    {"MuteShortcutLbl", LEVORA_TEXT("MuteShortcutDialog", "Mute Shortcut")},
    {"OKBtn", LEVORA_TEXT("MuteShortcutDialog", "OK")},
    {"CancelBtn", LEVORA_TEXT("MuteShortcutDialog", "Cancel")},
}};

} // namespace levora
