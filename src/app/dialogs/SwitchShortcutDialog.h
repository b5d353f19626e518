#pragma once

#include "app/dialogs/ShortcutChoiceDialog.h"

#include <functional>
#include <string>

namespace levora {

// Chooses the program-wide shortcut that makes the next setting current.
class SwitchShortcutDialog : public ShortcutChoiceDialog {
public:
    explicit SwitchShortcutDialog(QWidget* parent = nullptr);

    // Hands a confirmed text to the main window (its SetChangeShortcut).
    std::function<void(const std::string& text)> SetChangeShortcut;

private:
    void ShowCurrentChoice() override;
    void OKBtnClick();
};

} // namespace levora
