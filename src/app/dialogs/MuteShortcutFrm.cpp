/*
 * A shortcut choice form with the mute texts. OK runs UpdateMuteShortcut when one is set, then
 * closes.
 */
#include "dialogs/MuteShortcutFrm.h"

#include "dialogs/ShortcutDialogTexts.h"

#include <QPushButton>

namespace levora {

TMuteShortcutForm::TMuteShortcutForm(QWidget* parent)
    : ShortcutChoiceForm(MuteShortcutDialogTexts, 224, parent) {
    connect(OKBtn, &QPushButton::clicked, this, &TMuteShortcutForm::OKBtnClick);
}

void TMuteShortcutForm::OKBtnClick() {
    if (UpdateMuteShortcut) {
        UpdateMuteShortcut();
    }
    accept();
}

} // namespace levora
