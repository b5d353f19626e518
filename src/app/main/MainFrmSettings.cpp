// Showing a setting slot and storing the window's state into it.
#include "main/MainFrm.h"

#include "settings/LevoraDef.h"
#include "volume/MasterVolume.h"

#include <QCoreApplication>
#include <QLabel>

namespace levora {

namespace {
const QString kBlue = QStringLiteral("rgb(0, 0, 255)");
const QString kNavy = QStringLiteral("rgb(0, 0, 128)");
const QString kCyan = QStringLiteral("rgb(0, 227, 227)");
const QString kAiOnColor = QStringLiteral("rgb(255, 60, 60)");

// A nonzero tag shows "X" on blue; zero shows empty text on navy. The frame stays teal in both
// cases.
void StyleMark(QLabel* label, int32_t tag) {
    label->setText(tag != 0 ? QStringLiteral("X") : QString());
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2; border: 1px solid rgb(0, 128, 128);")
                             .arg(kCyan, tag != 0 ? kBlue : kNavy));
}
} // namespace

// With store set, the window state goes into the slot at the old CurrentSetting before
// CurrentSetting moves to index.
void TMainForm::SelectSetting(int32_t index, bool store) {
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
        // Speeds are stored inverted. For example, with a DownSpeedValue of 20, the slot holds
        // kDownSpeedTop - 20.
        current.DownSpeed = kDownSpeedTop - DownSpeedValue;
        current.UpSpeed = kUpSpeedTop - UpSpeedValue;
        current.FftWindowType = Analyzer.WindowType;
    }
    GlobalSettings.CurrentSetting = index;
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        QLabel* button = SettingLabels[i];
        // Each button is hidden, events are processed, and the button is restyled and shown again,
        // so it repaints with its new style.
        button->hide();
        QCoreApplication::processEvents();
        const bool shown = static_cast<int32_t>(i) == index;
        button->setStyleSheet(
            QStringLiteral("color: rgb(0, 255, 0); background-color: %1; border: 1px solid rgb(0, 128, 128);")
                .arg(shown ? kBlue : QStringLiteral("rgba(0, 0, 128, 128)")));
        button->show();
    }
    const SettingSlot& slot = GlobalSettings.Slots[static_cast<size_t>(index)];
    // The names come back from the slot, so the name arrays match the shown slot.
    SettingNamesJa[static_cast<size_t>(index)] = slot.NameJa;
    SettingNamesEn[static_cast<size_t>(index)] = slot.NameEn;
    VolumeControlTag = slot.VolumeControlOn ? 1 : 0;
    UpdateVolumeControlMark();
    MuteTag = slot.MuteOn ? 1 : 0;
    ApplyMute();
    TargetDb = slot.MaxAvgVolDb;
    UpdateDbLabel();
    DownSpeedValue = WindowDownSpeed(slot);
    // One bar per 4 units of down speed; a value of 20 shows five bars.
    DownSpeedLabel->setText(QString(DownSpeedValue / 4, QLatin1Char('|')));
    UpSpeedValue = WindowUpSpeed(slot);
    // One bar per 32 units of up speed; a value of 96 shows three bars.
    UpSpeedLabel->setText(QString(UpSpeedValue / 32, QLatin1Char('|')));
    TopMost = slot.AlwaysOnTop;
    ApplyTopMost();
    ShowMuteShortcut(slot.MuteShortcut);
    // The analyser's window type follows the slot from the next analysed block on.
    Analyzer.WindowType = slot.FftWindowType;
    const QString aiColor = slot.AiOn ? kAiOnColor : kCyan;
    AILbl->setStyleSheet(QStringLiteral("color: %1;").arg(aiColor));
}

void TMainForm::UpdateVolumeControlMark() {
    StyleMark(VolumeControlLabel, VolumeControlTag);
}

void TMainForm::ApplyMute() {
    uint32_t muted = 0;
    GetMasterMute(muted);
    // The system mute is written only when it differs from the tag.
    if (muted != 0 && MuteTag == 0) {
        SetMasterMute(0);
    } else if (muted == 0 && MuteTag != 0) {
        SetMasterMute(1);
    }
    StyleMark(MuteChkabel, MuteTag);
}

void TMainForm::UpdateDbLabel() {
    dBLabel->setText(QString::asprintf("%idB", TargetDb));
}

void TMainForm::ApplyTopMost() {
    // Flags change only when they differ, so an unchanged setting causes no hide and show.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != TopMost) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, TopMost);
        if (visible) {
            show(); // changing the flags hides a window
        }
    }
}

void TMainForm::StoreWindowState() {
    GlobalSettings.WindowX = x();
    GlobalSettings.WindowY = y();
    // The graph counts as visible once the start-up panel has been hidden.
    GlobalSettings.GraphVisible = !BottomPanel->isVisible();
}

} // namespace levora
