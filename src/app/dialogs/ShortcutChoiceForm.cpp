/*
 * A fixed-layout shortcut-choice dialog built directly on QDialog: the constructor sets a 12-pixel
 * base font and the fixed size for the given width, and places the label, the drop-down (filled
 * once from ShortcutList()), OK as the default button and Cancel wired to reject. Each show
 * re-reads the localized texts, applies the form font, centres the dialog on the primary screen's
 * work area and calls the FormShow hook before the base class handles the event.
 */
#include "dialogs/ShortcutChoiceForm.h"

#include "dialogs/ApplyFormFont.h"
#include "shortcuts/ShortcutText.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace levora {

ShortcutChoiceForm::ShortcutChoiceForm(std::span<const UiText> texts, int clientWidth, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Texts(texts) {
    QFont base(QStringLiteral("ＭＳ Ｐゴシック"));
    base.setPixelSize(12);
    setFont(base);
    setFixedSize(clientWidth, 84);

    constexpr int listWidth = 106;
    // The list ends 8 pixels from the right edge; with a width of 236 it starts at 122, and the
    // label gets 110 pixels.
    const int listLeft = clientWidth - listWidth - 8;
    MuteShortcutLbl = new QLabel(this);
    MuteShortcutLbl->setGeometry(8, 18, listLeft - 12, 20);
    ShortCutCBox = new QComboBox(this);
    ShortCutCBox->setGeometry(listLeft, 16, listWidth, 20);
    for (const std::string& entry : ShortcutList()) {
        ShortCutCBox->addItem(QString::fromStdString(entry));
    }
    OKBtn = new QPushButton(this);
    OKBtn->setGeometry(clientWidth / 2 - 82, 50, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setGeometry(clientWidth / 2 + 7, 50, 75, 25);
    // Escape rejects the dialog already.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString ShortcutChoiceForm::SelectedShortcut() const {
    return ShortCutCBox->currentIndex() >= 0 ? ShortCutCBox->currentText() : QString();
}

void ShortcutChoiceForm::SelectShortcut(const QString& text) {
    // MatchFixedString compares without regard to letter case.
    ShortCutCBox->setCurrentIndex(ShortCutCBox->findText(text, Qt::MatchFixedString));
}

void ShortcutChoiceForm::showEvent(QShowEvent* event) {
    setWindowTitle(Localized(TextById(Texts, "Caption")));
    MuteShortcutLbl->setText(Localized(TextById(Texts, "MuteShortcutLbl")));
    OKBtn->setText(Localized(TextById(Texts, "OKBtn")));
    CancelBtn->setText(Localized(TextById(Texts, "CancelBtn")));
    ApplyFormFont(MuteShortcutLbl);
    ApplyFormFont(OKBtn);
    ApplyFormFont(CancelBtn);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        // Moving by the difference of the two centres puts the dialog's middle on the middle of
        // the screen's work area; without a primary screen the dialog stays where it is.
        move(screen->availableGeometry().center() - rect().center());
    }
    // FormShow runs after the texts are set, so a subclass can select the current entry before
    // QDialog::showEvent runs.
    FormShow();
    QDialog::showEvent(event);
}

} // namespace levora
