#pragma once

#include "app/dialogs/ShortcutChoiceDialog.h"

#include <functional>

namespace levora {

// Chooses the current setting's mute shortcut. Its list also holds that
// shortcut while the program runs: the main window reads and selects it
// whenever it stores or shows a setting.
class MuteShortcutDialog : public ShortcutChoiceDialog {
public:
    explicit MuteShortcutDialog(QWidget* parent = nullptr);

    // Derives the main window's mute key from the list (its UpdateMuteShortcut).
    std::function<void()> UpdateMuteShortcut;

private:
    void OKBtnClick();
};

} // namespace levora
