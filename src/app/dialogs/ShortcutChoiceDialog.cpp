/*
 * Builds the shared body of the shortcut-choice dialogs: a caption label, a drop-down filled once
 * from ShortcutList(), and a hidden line for a desktop binding text. Each show runs FormShow,
 * which sets the localized texts from the Texts table, applies the dialog font, fills the binding
 * line from the DesktopBinding callback when one is set, then sizes and places everything in
 * LayOut and last calls the subclass's ShowCurrentChoice. Subclasses read and set the choice
 * through SelectedShortcut and SelectShortcut.
 */
#include "app/dialogs/ShortcutChoiceDialog.h"

#include "app/dialogs/ApplyDialogFont.h"
#include "core/shortcuts/ShortcutText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace levora {

ShortcutChoiceDialog::ShortcutChoiceDialog(std::span<const UiText> texts, int clientWidth,
                                       QWidget* parent)
    // The size and the buttons' places follow the label's text at each show.
    : FixedDialog(parent, {clientWidth, 84}, {}, {}), Texts(texts), DesignWidth(clientWidth) {
    MuteShortcutLbl = new QLabel(this);
    ShortCutCBox = new QComboBox(this);
    DesktopBindingLbl = new QLabel(this);
    DesktopBindingLbl->hide();
    for (const std::string& entry : ShortcutList()) {
        ShortCutCBox->addItem(QString::fromStdString(entry));
    }
}

QString ShortcutChoiceDialog::SelectedShortcut() const {
    // currentIndex is -1 after SelectShortcut found no match, and then the empty text is returned.
    return ShortCutCBox->currentIndex() >= 0 ? ShortCutCBox->currentText() : QString();
}

void ShortcutChoiceDialog::SelectShortcut(const QString& text) {
    // MatchFixedString compares without regard to letter case.
    ShortCutCBox->setCurrentIndex(ShortCutCBox->findText(text, Qt::MatchFixedString));
}

void ShortcutChoiceDialog::LayOut() {
    constexpr int margin = 8;
    constexpr int listWidth = 106;
    constexpr int height = 84;
    // The designed width, or wider when this desktop's font needs more room for the label.
    const int labelWidth =
        MuteShortcutLbl->fontMetrics().horizontalAdvance(MuteShortcutLbl->text());
    // Example: with DesignWidth 236 and a label 90 pixels wide, 8+90+8+106+8 = 220, so 236 stays;
    // a 130-pixel label gives 260, and the list moves right with the right edge.
    const int width = std::max(DesignWidth, margin + labelWidth + margin + listWidth + margin);
    constexpr int bindingHeight = 20;
    setFixedSize(width, height + (DesktopBindingLbl->isVisible() ? bindingHeight : 0));
    DesktopBindingLbl->setGeometry(margin, height - 2, width - 2 * margin, bindingHeight);
    const int listLeft = width - listWidth - margin;
    MuteShortcutLbl->setGeometry(margin, 18, listLeft - 2 * margin, 20);
    ShortCutCBox->setGeometry(listLeft, 16, listWidth, 20);
    OKBtn->setGeometry(width / 2 - 82, 50, 75, 25);
    CancelBtn->setGeometry(width / 2 + 7, 50, 75, 25);
}

void ShortcutChoiceDialog::FormShow() {
    setWindowTitle(Localized(TextById(Texts, "Caption")));
    MuteShortcutLbl->setText(Localized(TextById(Texts, "MuteShortcutLbl")));
    OKBtn->setText(Localized(TextById(Texts, "OKBtn")));
    CancelBtn->setText(Localized(TextById(Texts, "CancelBtn")));
    ApplyDialogFont(MuteShortcutLbl);
    ApplyDialogFont(OKBtn);
    ApplyDialogFont(CancelBtn);
    const QString binding = DesktopBinding ? DesktopBinding() : QString();
    DesktopBindingLbl->setText(binding);
    DesktopBindingLbl->setVisible(!binding.isEmpty());
    // LayOut comes after the texts, fonts and the binding line's visibility are set, because it
    // measures the label and reads that visibility.
    LayOut();
    ShowCurrentChoice();
}

} // namespace levora
