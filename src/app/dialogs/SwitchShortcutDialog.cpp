/*
 * Binds the shortcut-choice dialog to the change-setting texts and
 * GlobalSettings.ChangeShortcutStr: each show selects the stored text, and OK stores the
 * selection, passes it to SetChangeShortcut when that is set, saves the settings and closes.
 */
#include "app/dialogs/SwitchShortcutDialog.h"

#include "app/dialogs/ShortcutDialogTexts.h"
#include "core/settings/SettingsModel.h"

#include <QPushButton>

namespace levora {

SwitchShortcutDialog::SwitchShortcutDialog(QWidget* parent)
    : ShortcutChoiceDialog(ChangeShortcutDialogTexts, 236, parent) {
    connect(OKBtn, &QPushButton::clicked, this, &SwitchShortcutDialog::OKBtnClick);
}

void SwitchShortcutDialog::ShowCurrentChoice() {
    SelectShortcut(QString::fromStdString(GlobalSettings.ChangeShortcutStr));
}

void SwitchShortcutDialog::OKBtnClick() {
    // This is empty when nothing is selected, as after a stored text matched no entry, and the
    // empty text is stored as well.
    const std::string text = SelectedShortcut().toStdString();
    GlobalSettings.ChangeShortcutStr = text;
    if (SetChangeShortcut) {
        SetChangeShortcut(text);
    }
    SaveSettings();
    accept();
}

} // namespace levora
