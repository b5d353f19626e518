// Showing a setting slot and storing the window's state into it.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"
#include "app/controls/CircleMark.h"
#include "app/main/PanelColors.h"
#include "app/main/WindowSystem.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/PanelSteps.h"

#include <QCoreApplication>

namespace levora {

namespace {
// A check mark: "X" on blue when set, empty on navy when clear.
void ShowMark(BlendedLabel* mark, int32_t tag) {
    mark->SetColor(tag != 0 ? kBlue : kNavy);
    mark->SetCaption(tag != 0 ? QStringLiteral("X") : QString());
}
} // namespace

void MainWindow::SelectSetting(int32_t index, bool store) {
    // Events run below; an end asked for meanwhile waits until the slot is shown.
    const BusyScope busy(*this);
    SettingSlot& current = GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
    if (store) {
        current.NameJa = SettingNamesJa[static_cast<size_t>(GlobalSettings.CurrentSetting)];
        current.NameEn = SettingNamesEn[static_cast<size_t>(GlobalSettings.CurrentSetting)];
        current.VolumeControlOn = VolumeControlTag != 0;
        current.MuteOn = MuteTag != 0;
        current.MaxAvgVolDb = TargetDb;
        current.StartMinimized = InTray;
        current.AlwaysOnTop = TopMost;
        current.MuteShortcut = MuteShortcutText().toStdString();
        current.DownSpeed = kDownSpeedTop - DownSpeedValue;
        current.UpSpeed = kUpSpeedTop - UpSpeedValue;
        current.FftWindowType = FftWindowType;
    }
    GlobalSettings.CurrentSetting = index;
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        // Blocks and timers run; clicks wait until the slot is shown, as the
        // slot would overwrite what they changed.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        BlendedLabel* button = SettingLabels[i];
        const bool shown = static_cast<int32_t>(i) == index;
        button->SetAlphaBlendValue(shown ? 255 : kOtherSettingAlpha);
        button->SetColor(shown ? kBlue : kNavy);
        button->SetFontColor(kLime);
    }
    const SettingSlot& slot = GlobalSettings.Slots[static_cast<size_t>(index)];
    SettingNamesJa[static_cast<size_t>(index)] = slot.NameJa;
    SettingNamesEn[static_cast<size_t>(index)] = slot.NameEn;
    VolumeControlTag = slot.VolumeControlOn ? 1 : 0;
    UpdateVolumeControlMark();
    MuteTag = slot.MuteOn ? 1 : 0;
    ApplyMute();
    TargetDb = slot.MaxAvgVolDb;
    UpdateDbLabel();
    DownSpeedValue = WindowDownSpeed(slot);
    UpSpeedValue = WindowUpSpeed(slot);
    ShowSpeedBars();
    TopMost = slot.AlwaysOnTop;
    ApplyTopMost();
    ShowMuteShortcut(slot.MuteShortcut);
    FftWindowType = slot.FftWindowType;
    ShowAiColor(slot.AiOn);
    RefreshTrayIcon();
}

void MainWindow::ShowSpeedBars() {
    DownSpeedLabel->SetCaption(QString::fromStdString(BarText(DownSpeedValue / kDownSpeedUnit)));
    UpSpeedLabel->SetCaption(QString::fromStdString(BarText(UpSpeedValue / kUpSpeedUnit)));
}

void MainWindow::ShowAiColor(bool aiOn) {
    const QColor color = aiOn ? kAiOnColor : kCyan;
    AIBtn->SetBrushColor(color);
    AILbl->SetFontColor(color);
}

void MainWindow::UpdateVolumeControlMark() {
    ShowMark(VolumeControlLabel, VolumeControlTag);
}

void MainWindow::ApplyMute() {
    Levelling_.ApplyMute(MuteTag != 0);
    ShowMark(MuteChkabel, MuteTag);
}

void MainWindow::UpdateDbLabel() {
    dBLabel->SetCaption(QString::asprintf("%idB", TargetDb));
}

void MainWindow::ApplyTopMost() {
    // Where the compositor alone stacks windows, the setting is only kept.
    if (!ProgramPlacesItsWindow()) {
        return;
    }
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != TopMost) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, TopMost);
        if (visible) {
            show(); // changing the flags hides a window
        }
    }
}

void MainWindow::StoreWindowState() {
    // The place stored under X11 stays for the next X11 session.
    if (ProgramPlacesItsWindow()) {
        GlobalSettings.WindowX = x();
        GlobalSettings.WindowY = y();
    }
    GlobalSettings.GraphVisible = !BottomPanel->isVisible();
}

} // namespace levora
