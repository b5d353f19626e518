#pragma once

#include "app/dialogs/FixedDialog.h"
#include "core/settings/SettingsModel.h"
#include "app/texts/UiText.h"

#include <span>

class QCheckBox;
class QComboBox;
class QLabel;

namespace levora {

// What one threshold dialog edits: a switch and a threshold of 0..60 dB in
// GlobalSettings, and how its controls are named and labelled.
struct ThresholdSetting {
    std::span<const UiText> Texts;
    const char* CheckBoxName;
    const char* ListName;
    bool LevoraSettings::*Enabled;
    std::int32_t LevoraSettings::*Threshold;
};

// A switch and its threshold chosen from the list "0" to "60", then "dB".
// OK writes both into GlobalSettings; Cancel writes nothing.
class ThresholdDialog : public FixedDialog {
public:
    QCheckBox* CheckBox = nullptr;
    QLabel* MesLbl = nullptr;
    QComboBox* ThresholdList = nullptr;
    QLabel* Label2 = nullptr;

    void OKBtnClick();

protected:
    ThresholdDialog(const ThresholdSetting& setting, QWidget* parent);
    void FormShow() override;

private:
    ThresholdSetting Setting;
};

} // namespace levora
