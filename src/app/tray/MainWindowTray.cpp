// The window in the notification area: the volume icon and tip, the ways in and out.
#include "app/main/MainWindow.h"

#include "app/tray/TrayIconImages.h"
#include "core/settings/SettingsModel.h"
#include "core/tray/TrayStatus.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QTimer>

namespace levora {

namespace {
// How often Levora looks for a tray coming or going while the window is in it
// (or stands in for it on the task bar): seldom, since it costs a round trip to
// the desktop each time.
constexpr int kTrayCheckMs = 2000;

// A Wayland compositor tells a program neither that it minimised its window nor
// that the user brought it back: there Qt's minimised state is only what
// Levora asked for, and Qt drops it again at once.
bool WindowSystemReportsMinimizing() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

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
    TrayCheckTimer = new QTimer(this);
    TrayCheckTimer->setInterval(kTrayCheckMs);
    connect(TrayCheckTimer, &QTimer::timeout, this, &MainWindow::TrayCheckTimerTimer);
    Services_.Tray->SetEvents({.LeftPress = [this] { TrayIconLeftPress(); }});
    Services_.Tray->SetMenu(PopupMenu);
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
    const QString tip = QString::fromStdString(
        TrayTip(slot.NameJa, percent, HeldFor_.empty() ? std::string() : HoldText().toStdString()));
    if (InTray) {
        if (!MinimizedForTray) {
            Services_.Tray->Modify(icon, tip);
        }
        return;
    }
    InTray = true;
    GoToTray(icon, tip);
    GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)].StartMinimized = true;
    SaveSettings();
}

void MainWindow::RefreshTrayIcon() {
    if (InTray && !IsPollingShortcuts()) {
        UpdateTrayIcon();
    }
}

void MainWindow::GoToTray(const QIcon& icon, const QString& tip) {
    TrayCheckTimer->start();
    if (!Services_.Tray->IsAvailable()) {
        MinimizedForTray = true;
        showMinimized();
        return;
    }
    MinimizedForTray = false;
    // A panel may show the menu it was handed without asking Levora first.
    PopupMenuPopup();
    Services_.Tray->Add(icon, tip);
    hide();
}

void MainWindow::TrayCheckTimerTimer() {
    if (!InTray) {
        TrayCheckTimer->stop();
        return;
    }
    const bool available = Services_.Tray->IsAvailable();
    if (MinimizedForTray && available) {
        // A tray has come: from now on the window lives there.
        GoToTray(windowIcon(), QStringLiteral("Levora"));
        UpdateTrayIcon();
    } else if (!MinimizedForTray && !available) {
        // The tray has gone, and the icon with it: back to the task bar.
        Services_.Tray->Delete();
        MinimizedForTray = true;
        showMinimized();
    }
}

void MainWindow::RestoreFromTray(bool store) {
    if (!InTray) {
        return;
    }
    TrayCheckTimer->stop();
    Services_.Tray->Delete();
    InTray = false;
    MinimizedForTray = false;
    showNormal();
    raise();
    activateWindow();
    if (store) {
        GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)].StartMinimized =
            false;
        SaveSettings();
    }
}

void MainWindow::BringToFront() {
    if (!Shown || Closed) {
        return;
    }
    if (MinimizedForTray) {
        // Shown afresh below: on Wayland a window cannot unminimise itself.
        hide();
    }
    if (InTray) {
        DispLevoraMenuClick();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The user brings the window back from the task bar: X11 reports it as the
    // end of the minimised state, a Wayland compositor (which reports no such
    // state) only by making the window active.
    const bool backFromTaskBar =
        MinimizedForTray && ((event->type() == QEvent::WindowStateChange && !isMinimized() &&
                              WindowSystemReportsMinimizing()) ||
                             (event->type() == QEvent::ActivationChange && isActiveWindow()));
    // Hidden or restored from inside the event, the window would come back.
    if (backFromTaskBar) {
        QTimer::singleShot(0, this, [this] {
            if (MinimizedForTray) {
                DispLevoraMenuClick();
            }
        });
    } else if (event->type() == QEvent::WindowStateChange && isMinimized() && !InTray) {
        QTimer::singleShot(0, this, &MainWindow::ApplicationMinimize);
    }
}

void MainWindow::ApplicationMinimize() {
    if (InTray || !isMinimized()) {
        return;
    }
    InTray = true;
    // The next shortcut poll puts the volume icon and the full tip in place.
    GoToTray(windowIcon(), QStringLiteral("Levora"));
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
