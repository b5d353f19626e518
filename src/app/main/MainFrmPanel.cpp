// What the control panel's buttons, marks and captions do.
#include "main/MainFrm.h"

#include "controls/TAALabel.h"
#include "controls/TPaintBoxEx.h"
#include "controls/TShape.h"
#include "main/PanelColors.h"
#include "settings/LevoraDef.h"
#include "volume/PanelSteps.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

namespace levora {

namespace {
// How long a target button stays lit after a click.
constexpr unsigned long kTargetFlashMs = 100;

SettingSlot& CurrentSlot() {
    return GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
}
} // namespace

void TMainForm::ConnectPanel() {
    // Label i is wired to the handler for setting i. This table has five entries, matching the
    // five setting labels.
    void (TMainForm::*settingClicks[5])() = {&TMainForm::S1MenuClick, &TMainForm::S2MenuClick,
                                             &TMainForm::S3MenuClick, &TMainForm::S4MenuClick,
                                             &TMainForm::S5MenuClick};
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        connect(SettingLabels[i], &TAALabel::Click, this, settingClicks[i]);
    }
    const std::pair<TAALabel*, void (TMainForm::*)()> clicks[] = {
        {VolumeControlLabel, &TMainForm::VolumeControlLabelClick},
        {MuteChkabel, &TMainForm::MuteChkabelClick},
        {BreakerStatusLabel, &TMainForm::MuteChkabelClick},
        {dBMinusLabel, &TMainForm::dBMinusLabelClick},
        {dBPlusLabel, &TMainForm::dBPlusLabelClick},
        {DownSpeedDownLabel, &TMainForm::DownSpeedDownLabelClick},
        {DownSpeedUpLabel, &TMainForm::DownSpeedUpLabelClick},
        {UpSpeedDownLabel, &TMainForm::UpSpeedDownLabelClick},
        {UpSpeedUpLabel, &TMainForm::UpSpeedUpLabelClick},
        {VolumeDownLabel, &TMainForm::VolumeDownLabelClick},
        {VolumeUpLabel, &TMainForm::VolumeUpLabelClick},
    };
    for (const auto& [label, handler] : clicks) {
        connect(label, &TAALabel::Click, this, handler);
    }

    // Hover borders apply to the setting buttons and the eight step buttons, not to the
    // volume-control and mute marks.
    std::vector<TAALabel*> hovered(SettingLabels.begin(), SettingLabels.end());
    hovered.insert(hovered.end(),
                   {dBMinusLabel, dBPlusLabel, VolumeDownLabel, VolumeUpLabel, DownSpeedDownLabel,
                    DownSpeedUpLabel, UpSpeedDownLabel, UpSpeedUpLabel});
    for (TAALabel* label : hovered) {
        // Each lambda captures its own label, so one handler serves every button.
        connect(label, &TAALabel::MouseEnter, this, [this, label] { ControlMouseEnter(label); });
        connect(label, &TAALabel::MouseLeave, this, [this, label] { ControlMouseLeave(label); });
    }

    connect(AIBtn, &TShape::MouseDown, this, &TMainForm::AIBtnMouseDown);
    // The AI shape and its caption toggle the same thing.
    connect(AILbl, &TAALabel::MouseDown, this, &TMainForm::AIBtnMouseDown);

    // A left press on any of these boxes starts a window drag through MouseDown.
    for (TPaintBoxEx* box :
         {PaintBoxEx1, LRPaintBox, SpectrumPaintBox, FreqBox, VolumePaintBox, WavePaintBox}) {
        connect(box, &TPaintBoxEx::MouseDown, this, &TMainForm::MouseDown);
    }
    // FreqBox is missing from this list, so a right click on it opens no graph menu.
    for (TPaintBoxEx* graph :
         {PaintBoxEx1, LRPaintBox, SpectrumPaintBox, VolumePaintBox, WavePaintBox}) {
        connect(graph, &TPaintBoxEx::MouseDown, this, [this](Qt::MouseButton button) {
            if (button == Qt::RightButton) {
                GraphPopupMenu->popup(QCursor::pos());
            }
        });
    }
}

void TMainForm::ConnectDragging(TAALabel* label) {
    connect(label, &TAALabel::MouseDown, this, &TMainForm::MouseDown);
}

void TMainForm::StoreAndSave() {
    // Reselecting the current index with store set copies the window state into the slot, shows it
    // again, and then writes the settings.
    SelectSetting(GlobalSettings.CurrentSetting, true);
    SaveSettings();
}

void TMainForm::S1MenuClick() {
    SwitchToSetting(0);
}
void TMainForm::S2MenuClick() {
    SwitchToSetting(1);
}
void TMainForm::S3MenuClick() {
    SwitchToSetting(2);
}
void TMainForm::S4MenuClick() {
    SwitchToSetting(3);
}
void TMainForm::S5MenuClick() {
    SwitchToSetting(4);
}

void TMainForm::SwitchToSetting(int32_t index) {
    // With store set, the old slot receives the window state before the new slot is shown.
    SelectSetting(index, true);
    // Stores the newly shown state (the present tray state included) into the new slot.
    StoreAndSave();
    Decision.AiHistogram.Clear();
}

void TMainForm::VolumeControlLabelClick() {
    // Reaches the slot with the next storing action, not now.
    VolumeControlTag = VolumeControlTag != 0 ? 0 : 1;
    UpdateVolumeControlMark();
}

void TMainForm::MuteChkabelClick() {
    MuteTag = MuteTag != 0 ? 0 : 1;
    // The system mute is brought in line with the new tag before the state is stored.
    ApplyMute();
    StoreAndSave();
}

void TMainForm::dBPlusLabelClick() {
    StepTarget(dBPlusLabel, +1);
}

void TMainForm::dBMinusLabelClick() {
    StepTarget(dBMinusLabel, -1);
}

void TMainForm::StepTarget(TAALabel* button, int32_t change) {
    // The button stays blue for kTargetFlashMs through synchronous repaints and a sleep on the GUI
    // thread, so no events are handled meanwhile. Its previous colour is then restored.
    const QColor color = button->Color();
    button->SetColor(kBlue);
    button->repaint();
    TargetDb = TargetStep(TargetDb, change);
    UpdateDbLabel();
    dBLabel->repaint();
    QThread::msleep(kTargetFlashMs);
    button->SetColor(color);
    button->repaint();
    StoreAndSave();
}

void TMainForm::DownSpeedDownLabelClick() {
    // SpeedStepDown and SpeedStepUp keep the value on kDownSpeedUnit steps up to kDownSpeedTop.
    // The slot stores kDownSpeedTop minus this value.
    DownSpeedValue = SpeedStepDown(DownSpeedValue, kDownSpeedUnit, kDownSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void TMainForm::DownSpeedUpLabelClick() {
    DownSpeedValue = SpeedStepUp(DownSpeedValue, kDownSpeedUnit, kDownSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void TMainForm::UpSpeedDownLabelClick() {
    UpSpeedValue = SpeedStepDown(UpSpeedValue, kUpSpeedUnit, kUpSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void TMainForm::UpSpeedUpLabelClick() {
    UpSpeedValue = SpeedStepUp(UpSpeedValue, kUpSpeedUnit, kUpSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void TMainForm::VolumeDownLabelClick() {
    // The volume takes effect at once and is stored with the rest of the window state.
    ApplyVolume(VolumeStepDown(CurrentVolume_));
    StoreAndSave();
}

void TMainForm::VolumeUpLabelClick() {
    ApplyVolume(VolumeStepUp(CurrentVolume_));
    StoreAndSave();
}

void TMainForm::AIBtnMouseDown(Qt::MouseButton button) {
    // Only the left button toggles AI.
    if (button != Qt::LeftButton) {
        return;
    }
    // This writes straight into the current slot instead of going through SelectSetting, so other
    // unsaved window state is not stored by this click.
    SettingSlot& slot = CurrentSlot();
    slot.AiOn = !slot.AiOn;
    ShowAiColor(slot.AiOn);
    SaveSettings();
    Decision.AiHistogram.Clear();
}

void TMainForm::ControlMouseEnter(TAALabel* sender) {
    sender->SetBorderColor(kHoverBorder);
}

void TMainForm::ControlMouseLeave(TAALabel* sender) {
    // Leaving always restores the teal border, whatever it was before.
    sender->SetBorderColor(kTeal);
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
    // Presses on the window's own background take the same drag path as the boxes.
    MouseDown(event->button());
}

void TMainForm::MouseDown(Qt::MouseButton button) {
    // The window system moves the window with the mouse until the button is released.
    if (button == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
}

} // namespace levora
