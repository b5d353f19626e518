// The default output device and the programs left alone: the setting bound to
// a device is chosen when it becomes the default, and the volume is held while
// a program left alone plays.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"
#include "app/main/PanelColors.h"
#include "app/menus/MenuTexts.h"
#include "core/settings/SettingsModel.h"

#include <QStringList>
#include <QTimer>

namespace levora {

namespace {
// A device change that comes while a setting is being shown waits this long.
constexpr int kFollowRetryMs = 50;
} // namespace

void MainWindow::StartOutputWatch() {
    if (Services_.Outputs) {
        Services_.Outputs->Start([this](const OutputState& state) { OutputChanged(state); });
    }
}

void MainWindow::OutputChanged(const OutputState& state) {
    if (Closed) {
        return;
    }
    Output_ = state;
    UpdateHold();
    FollowOutput();
}

void MainWindow::FollowOutput() {
    FollowPending = false;
    // No device (the server is gone) forgets nothing: the same device coming
    // back is no change.
    if (Closed || Output_.Sink.empty() || Output_.Sink == FollowedSink) {
        return;
    }
    // Inside the showing of a setting the press of a button waits too.
    if (Busy > 1 || InFormShow) {
        FollowPending = true;
        QTimer::singleShot(kFollowRetryMs, this, [this] {
            if (FollowPending) {
                FollowOutput();
            }
        });
        return;
    }
    FollowedSink = Output_.Sink;
    if (const std::optional<std::int32_t> setting =
            BoundSetting(GlobalSettings.OutputBindings, Output_.Sink)) {
        SwitchToSetting(*setting);
    }
}

void MainWindow::UpdateHold() {
    HeldFor_ = PlayingLeftAlone(GlobalSettings.LeftAlonePrograms, Output_.Streams);
    const bool held = !HeldFor_.empty();
    dBLabel->SetFontColor(held ? kHeldColor : kCyan);
    dBLabel->setToolTip(held ? HoldText() : QString());
}

QString MainWindow::HoldText() const {
    QStringList programs;
    for (const std::string& program : HeldFor_) {
        programs << QString::fromStdString(program);
    }
    return Localized(TextById(OutputTexts, "HeldWhile")).arg(programs.join(QStringLiteral(", ")));
}

} // namespace levora
