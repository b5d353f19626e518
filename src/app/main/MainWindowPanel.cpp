// What the control panel's buttons, marks and captions do.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"
#include "app/controls/BlendedPaintBox.h"
#include "app/controls/CircleMark.h"
#include "app/main/PanelColors.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/PanelSteps.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

namespace levora {

namespace {
// How long a target button stays lit after a click.
constexpr unsigned long kTargetFlashMs = 100;

// Indexes the slots with the current setting unchecked, so GlobalSettings.CurrentSetting must
// already lie within Slots.
SettingSlot& CurrentSlot() {
    return GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
}
} // namespace

void MainWindow::ConnectPanel() {
    // One handler per setting button, in order: SettingLabels may hold at most five labels, or
    // settingClicks[i] reads past the array.
    void (MainWindow::*settingClicks[5])() = {&MainWindow::S1MenuClick, &MainWindow::S2MenuClick,
                                             &MainWindow::S3MenuClick, &MainWindow::S4MenuClick,
                                             &MainWindow::S5MenuClick};
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        connect(SettingLabels[i], &BlendedLabel::Click, this, settingClicks[i]);
    }
    // The mute mark and the breaker status caption both toggle mute through the same handler.
    const std::pair<BlendedLabel*, void (MainWindow::*)()> clicks[] = {
        {VolumeControlLabel, &MainWindow::VolumeControlLabelClick},
        {MuteChkabel, &MainWindow::MuteChkabelClick},
        {BreakerStatusLabel, &MainWindow::MuteChkabelClick},
        {dBMinusLabel, &MainWindow::dBMinusLabelClick},
        {dBPlusLabel, &MainWindow::dBPlusLabelClick},
        {DownSpeedDownLabel, &MainWindow::DownSpeedDownLabelClick},
        {DownSpeedUpLabel, &MainWindow::DownSpeedUpLabelClick},
        {UpSpeedDownLabel, &MainWindow::UpSpeedDownLabelClick},
        {UpSpeedUpLabel, &MainWindow::UpSpeedUpLabelClick},
        {VolumeDownLabel, &MainWindow::VolumeDownLabelClick},
        {VolumeUpLabel, &MainWindow::VolumeUpLabelClick},
    };
    for (const auto& [label, handler] : clicks) {
        connect(label, &BlendedLabel::Click, this, handler);
    }

    // Only the setting buttons and the step buttons get a hover border; the volume control and
    // mute marks keep theirs.
    std::vector<BlendedLabel*> hovered(SettingLabels.begin(), SettingLabels.end());
    hovered.insert(hovered.end(),
                   {dBMinusLabel, dBPlusLabel, VolumeDownLabel, VolumeUpLabel, DownSpeedDownLabel,
                    DownSpeedUpLabel, UpSpeedDownLabel, UpSpeedUpLabel});
    for (BlendedLabel* label : hovered) {
        connect(label, &BlendedLabel::MouseEnter, this, [this, label] { ControlMouseEnter(label); });
        connect(label, &BlendedLabel::MouseLeave, this, [this, label] { ControlMouseLeave(label); });
    }

    connect(AIBtn, &CircleMark::MouseDown, this, &MainWindow::AIBtnMouseDown);
    connect(AILbl, &BlendedLabel::MouseDown, this, &MainWindow::AIBtnMouseDown);

    // A press on any graph, or on the frequency box, starts a window drag through MouseDown.
    for (BlendedPaintBox* box :
         {PaintBoxEx1, LRPaintBox, SpectrumPaintBox, FreqBox, VolumePaintBox, WavePaintBox}) {
        connect(box, &BlendedPaintBox::MouseDown, this, &MainWindow::MouseDown);
    }
    // FreqBox is left out here, so only the five graphs open the graph menu. A right press on a
    // graph reaches both connections, but MouseDown ignores buttons other than the left.
    for (BlendedPaintBox* graph :
         {PaintBoxEx1, LRPaintBox, SpectrumPaintBox, VolumePaintBox, WavePaintBox}) {
        connect(graph, &BlendedPaintBox::MouseDown, this, [this](Qt::MouseButton button) {
            if (button == Qt::RightButton) {
                GraphPopupMenu->popup(QCursor::pos());
            }
        });
    }
}

void MainWindow::ConnectDragging(BlendedLabel* label) {
    connect(label, &BlendedLabel::MouseDown, this, &MainWindow::MouseDown);
}

// Writes the shown state back into the current slot without switching (the index passed is the
// current one), then writes all settings out.
void MainWindow::StoreAndSave() {
    SelectSetting(GlobalSettings.CurrentSetting, true);
    SaveSettings();
}

void MainWindow::S1MenuClick() {
    SwitchToSetting(0);
}
void MainWindow::S2MenuClick() {
    SwitchToSetting(1);
}
void MainWindow::S3MenuClick() {
    SwitchToSetting(2);
}
void MainWindow::S4MenuClick() {
    SwitchToSetting(3);
}
void MainWindow::S5MenuClick() {
    SwitchToSetting(4);
}

// SelectSetting with store set first saves the old slot's shown state, then shows the new slot.
// StoreAndSave then stores the state just shown into the new slot. The levelling forgets what it
// learned, as it learned it under the old setting.
void MainWindow::SwitchToSetting(int32_t index) {
    SelectSetting(index, true);
    // Stores the newly shown state (the present tray state included) into the new slot.
    StoreAndSave();
    Levelling_.ForgetLearning();
}

void MainWindow::VolumeControlLabelClick() {
    // Reaches the slot with the next storing action, not now.
    VolumeControlTag = VolumeControlTag != 0 ? 0 : 1;
    UpdateVolumeControlMark();
}

// Unlike the volume control mark, mute takes effect and is saved at once.
void MainWindow::MuteChkabelClick() {
    MuteTag = MuteTag != 0 ? 0 : 1;
    ApplyMute();
    StoreAndSave();
}

void MainWindow::dBPlusLabelClick() {
    StepTarget(dBPlusLabel, +1);
}

void MainWindow::dBMinusLabelClick() {
    StepTarget(dBMinusLabel, -1);
}

// Each repaint is synchronous because the sleep below blocks the event loop for the flash. Without
// it, neither the blue flash nor the new dB value would appear until the handler returned. The
// button gets back whatever colour it had before the click.
void MainWindow::StepTarget(BlendedLabel* button, int32_t change) {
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

void MainWindow::DownSpeedDownLabelClick() {
    DownSpeedValue = SpeedStepDown(DownSpeedValue, kDownSpeedUnit, kDownSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void MainWindow::DownSpeedUpLabelClick() {
    DownSpeedValue = SpeedStepUp(DownSpeedValue, kDownSpeedUnit, kDownSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void MainWindow::UpSpeedDownLabelClick() {
    UpSpeedValue = SpeedStepDown(UpSpeedValue, kUpSpeedUnit, kUpSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void MainWindow::UpSpeedUpLabelClick() {
    UpSpeedValue = SpeedStepUp(UpSpeedValue, kUpSpeedUnit, kUpSpeedTop);
    ShowSpeedBars();
    StoreAndSave();
}

void MainWindow::VolumeDownLabelClick() {
    // Shows the volume only after it has been applied, so the shown value is the applied one.
    Levelling_.ApplyVolume(VolumeStepDown(Levelling_.CurrentVolume()));
    ShowVolume();
    StoreAndSave();
}

void MainWindow::VolumeUpLabelClick() {
    Levelling_.ApplyVolume(VolumeStepUp(Levelling_.CurrentVolume()));
    ShowVolume();
    StoreAndSave();
}

void MainWindow::AIBtnMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    // Toggles the flag in the slot itself rather than in a window field, so SaveSettings alone
    // persists it without a store.
    SettingSlot& slot = CurrentSlot();
    slot.AiOn = !slot.AiOn;
    ShowAiColor(slot.AiOn);
    SaveSettings();
    Levelling_.ForgetLearning();
}

void MainWindow::ControlMouseEnter(BlendedLabel* sender) {
    sender->SetBorderColor(kHoverBorder);
}

void MainWindow::ControlMouseLeave(BlendedLabel* sender) {
    sender->SetBorderColor(kTeal);
}

// A left press on the bare window background drags the window as the controls do.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    MouseDown(event->button());
}

void MainWindow::MouseDown(Qt::MouseButton button) {
    // The window system moves the window with the mouse until the button is released.
    if (button == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
}

} // namespace levora
