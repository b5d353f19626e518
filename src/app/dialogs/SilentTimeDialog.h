#pragma once

#include "app/dialogs/FixedDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace levora {

// After how many seconds of silence the learned volume is cleared, as one
// sentence: [x] The silent time is [n] seconds … . Created once at start-up and
// kept for the whole run; shown modally from a menu, which saves only after OK.
class SilentTimeDialog : public FixedDialog {
public:
    explicit SilentTimeDialog(QWidget* parent = nullptr);

    QCheckBox* SilenCBox = nullptr;
    QLabel* SilentTimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLabel* AvgLabel = nullptr;

    void OkbtnClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutSentence();
};

} // namespace levora
