#pragma once

#include <QDialog>

class QPushButton;

namespace levora {

// A small fixed-size dialog: dialog border with the system menu only, base font
// ＭＳ Ｐゴシック at 12 px, centred on the screen, with OK as the default button
// (Enter) and Cancel closing it (as Escape does). FormShow runs on every show,
// so each show starts from the current settings and language.
class FixedDialog : public QDialog {
public:
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    FixedDialog(QWidget* parent, QSize clientSize, const QRect& okGeometry,
                 const QRect& cancelGeometry);
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;
};

} // namespace levora
