/*
 * A shortcut choice dialog with the change-shortcut texts. ShowCurrentChoice selects the stored
 * shortcut. OK stores the selection, passes it to SetChangeShortcut when one is set, saves the
 * settings and closes.
 */
#include "dialogs/ChangeShortcutSettingFrm.h"

#include "dialogs/ShortcutDialogTexts.h"
#include "settings/LevoraDef.h"

#include <QPushButton>

namespace levora {

TChangeShortcutSettingForm::TChangeShortcutSettingForm(QWidget* parent)
    : ShortcutChoiceForm(ChangeShortcutDialogTexts, 236, parent) {
    connect(OKBtn, &QPushButton::clicked, this, &TChangeShortcutSettingForm::OKBtnClick);
}

void TChangeShortcutSettingForm::ShowCurrentChoice() {
    SelectShortcut(QString::fromStdString(GlobalSettings.ChangeShortcutStr));
}

void TChangeShortcutSettingForm::OKBtnClick() {
    const std::string text = SelectedShortcut().toStdString();
    // The setting is updated before the callback and before SaveSettings, so the saved settings
    // hold the new choice.
    GlobalSettings.ChangeShortcutStr = text;
    if (SetChangeShortcut) {
        SetChangeShortcut(text);
    }
    SaveSettings();
    accept();
}

} // namespace levora
