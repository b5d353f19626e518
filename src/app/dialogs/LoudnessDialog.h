#pragma once

#include "app/dialogs/FixedDialog.h"

#include <array>

class QLabel;
class QSlider;

namespace levora {

// The loudness correction: one bar of -10..+10 dB per octave band, 30 Hz to
// 16 kHz; 1 kHz is the reference and stays at 0 dB. Each bar sets a pair of
// the twenty half-octave bands. Created once at start-up and kept for the
// whole run; shown modally from a menu.
class LoudnessDialog : public FixedDialog {
public:
    explicit LoudnessDialog(QWidget* parent = nullptr);

    static constexpr int kBars = 10;
    // The bars L00, L02 … L18, lowest band first.
    std::array<QSlider*, kBars> Bars{};
    QLabel* MesLbl = nullptr;

    void OKBtnClick();

protected:
    void FormShow() override;
};

} // namespace levora
