/*
 * A shortcut choice dialog with the mute texts. OK runs the UpdateMuteShortcut callback when one
 * is set, then closes.
 */
#include "app/dialogs/MuteShortcutDialog.h"

#include "app/dialogs/ShortcutDialogTexts.h"

#include <QPushButton>

namespace levora {

MuteShortcutDialog::MuteShortcutDialog(QWidget* parent)
    : ShortcutChoiceDialog(MuteShortcutDialogTexts, 224, parent) {
    connect(OKBtn, &QPushButton::clicked, this, &MuteShortcutDialog::OKBtnClick);
}

void MuteShortcutDialog::OKBtnClick() {
    if (UpdateMuteShortcut) {
        UpdateMuteShortcut();
    }
    accept();
}

} // namespace levora
