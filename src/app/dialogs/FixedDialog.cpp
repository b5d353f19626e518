/*
 * The base for small fixed-size dialogs. The constructor sets the base font and size and creates
 * OK and Cancel. Cancel rejects, and each subclass connects OK itself. On every show, the
 * subclass's FormShow runs first, then the dialog centres on the primary screen.
 */
#include "app/dialogs/FixedDialog.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace levora {

FixedDialog::FixedDialog(QWidget* parent, QSize clientSize, const QRect& okGeometry,
                           const QRect& cancelGeometry)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    QFont base(QStringLiteral("ＭＳ Ｐゴシック"));
    base.setPixelSize(12);
    setFont(base);
    setFixedSize(clientSize);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(okGeometry);
    // As the default button, OK answers Enter.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(cancelGeometry);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void FixedDialog::showEvent(QShowEvent* event) {
    // FormShow runs before centring and before the base show, so texts and values are fresh when
    // the dialog appears.
    FormShow();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

} // namespace levora
