#pragma once

#include "texts/UiText.h"

#include <QDialog>
#include <span>

class QComboBox;
class QLabel;
class QPushButton;

namespace levora {

// A fixed-size dialog with one line, a caption and the list of offered
// shortcuts, and OK and Cancel below; its texts follow the language each
// time it is shown.
class ShortcutChoiceForm : public QDialog {
public:
    QLabel* MuteShortcutLbl = nullptr;
    QComboBox* ShortCutCBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The selected entry, or the empty text when none is selected.
    QString SelectedShortcut() const;
    // Selects the entry equal to `text`, letter case ignored; none when no entry is.
    void SelectShortcut(const QString& text);

protected:
    ShortcutChoiceForm(std::span<const UiText> texts, int clientWidth, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // Runs each time the dialog is shown, after its texts are set.
    virtual void FormShow() {}

private:
    void LayOut();

    std::span<const UiText> Texts;
    int DesignWidth;
};

} // namespace levora
