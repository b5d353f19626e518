#pragma once

#include "app/dialogs/FixedDialog.h"
#include "app/texts/UiText.h"

#include <functional>
#include <span>

class QComboBox;
class QLabel;

namespace levora {

// A fixed-size dialog with one line, a caption and the list of offered
// shortcuts, and OK and Cancel below; its texts follow the language each
// time it is shown.
class ShortcutChoiceDialog : public FixedDialog {
public:
    QLabel* MuteShortcutLbl = nullptr;
    QComboBox* ShortCutCBox = nullptr;
    // Under the buttons: what the desktop bound for this shortcut, where a
    // desktop service binds it (Wayland); hidden where the text is empty.
    QLabel* DesktopBindingLbl = nullptr;
    std::function<QString()> DesktopBinding;

    // The selected entry, or the empty text when none is selected.
    QString SelectedShortcut() const;
    // Selects the entry equal to `text`, letter case ignored; none when no entry is.
    void SelectShortcut(const QString& text);

protected:
    ShortcutChoiceDialog(std::span<const UiText> texts, int clientWidth, QWidget* parent);
    // Runs each time the dialog is shown, after its texts are set.
    virtual void ShowCurrentChoice() {}

private:
    void FormShow() final;
    void LayOut();

    std::span<const UiText> Texts;
    int DesignWidth;
};

} // namespace levora
