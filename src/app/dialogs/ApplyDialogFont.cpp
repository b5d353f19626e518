/*
 * Sets the font family of text-bearing dialog controls by the current language.
 */
#include "app/dialogs/ApplyDialogFont.h"

#include "core/settings/SettingsModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace levora {

void ApplyDialogFont(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    // Buttons and check boxes are both QAbstractButton.
    const bool hasText = qobject_cast<QLabel*>(control) != nullptr ||
                         qobject_cast<QLineEdit*>(control) != nullptr ||
                         qobject_cast<QAbstractButton*>(control) != nullptr;
    if (!hasText) {
        return;
    }
    QFont font = control->font();
    // Language 0 gets the Japanese family, and any other value gets Arial.
    font.setFamily(GlobalSettings.Language != 0 ? QStringLiteral("Arial")
                                                 : QStringLiteral("ＭＳ Ｐゴシック"));
    control->setFont(font);
}

} // namespace levora
