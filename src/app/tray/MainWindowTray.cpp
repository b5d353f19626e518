// The window in the notification area: the volume icon and tip, the ways in and out.
#include "app/main/MainWindow.h"

#include "app/tray/TrayIconImages.h"
#include "core/settings/SettingsModel.h"
#include "core/tray/TrayStatus.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

namespace levora {

void MainWindow::CreateTrayIcons() {
    for (size_t i = 0; i < TrayIcons.size(); ++i) {
        TrayIcons[i] = QIcon(QPixmap::fromImage(TrayIconImage(static_cast<int>(i))));
    }
    // Levora's own icon, shown while the window is minimised to the tray.
    setWindowIcon(TrayIcons.back());
    IconEndTimer = new QTimer(this);
    IconEndTimer->setInterval(500);
    IconEndTimer->setSingleShot(true);
    connect(IconEndTimer, &QTimer::timeout, this, &MainWindow::IconEndTimerTimer);
    Services_.Tray->SetEvents({.LeftPress = [this] { TrayIconLeftPress(); },
                               .RightPress = [this] { TrayIconRightPress(); }});
}

void MainWindow::UpdateTrayIcon() {
    if (Restarting) {
        return;
    }
    const uint32_t percent = TrayPercent(static_cast<uint32_t>(Levelling_.CurrentVolume()),
                                         static_cast<uint32_t>(Levelling_.VolumeMax()));
    const QIcon& icon = TrayIcons[static_cast<size_t>(TrayIconIndex(percent))];
    // The tip names the setting in Japanese whatever the language.
    const SettingSlot& slot =
        GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
    const QString tip = QString::fromStdString(TrayTip(slot.NameJa, percent));
    if (InTray) {
        Services_.Tray->Modify(icon, tip);
        return;
    }
    Services_.Tray->Add(icon, tip);
    hide();
    InTray = true;
    GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)].StartMinimized = true;
    SaveSettings();
}

void MainWindow::RestoreFromTray(bool store) {
    if (!InTray) {
        return;
    }
    Services_.Tray->Delete();
    InTray = false;
    showNormal();
    raise();
    activateWindow();
    if (store) {
        GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)].StartMinimized =
            false;
        SaveSettings();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !InTray) {
        // Hidden from inside the state change, the window would come back.
        QTimer::singleShot(0, this, &MainWindow::ApplicationMinimize);
    }
}

void MainWindow::ApplicationMinimize() {
    if (InTray || !isMinimized()) {
        return;
    }
    // The next shortcut poll puts the volume icon and the full tip in place.
    Services_.Tray->Add(windowIcon(), QStringLiteral("Levora"));
    hide();
    InTray = true;
}

void MainWindow::TrayIconRightPress() {
    PopupMenu->popup(QCursor::pos());
}

void MainWindow::TrayIconLeftPress() {
    // A second press before the timer fires does not restart it.
    if (!IconEndTimer->isActive()) {
        IconEndTimer->start();
    }
}

void MainWindow::IconEndTimerTimer() {
    RestoreFromTray(true);
    DisplayActive = true;
}

} // namespace levora
