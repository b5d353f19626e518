// Start-up and shutdown of the main window.
#include "app/main/MainWindow.h"

#include "app/common/MessageBox.h"
#include "app/controls/BlendedLabel.h"
#include "app/controls/BlendedPaintBox.h"
#include "app/controls/CircleMark.h"
#include "app/main/GlassEffect.h"
#include "app/shortcuts/DesktopShortcuts.h"
#include "core/settings/SettingsModel.h"
#include "platform/audio/CaptureDevice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <clocale>

namespace levora {

namespace {
// Named, so a test that runs the window on its own clock can find and hold one.
QTimer* MakeTimer(QObject* owner, const char* name, int intervalMs) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    return timer;
}

constexpr double kWindowOpacity = 220.0 / 255.0;
} // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Services_(std::move(services)),
      Levelling_(*Services_.Volume, Services_.Tick, Services_.Glide),
      StereoMixerDevice(Services_.MakeStereoMixerDevice()),
      LoopbackDevice(Services_.MakeLoopbackDevice()) {
    setWindowTitle(QStringLiteral("Levora"));
    CreateControls();
    connect(RecBtn, &CircleMark::MouseDown, this, &MainWindow::RecBtnMouseDown);
    connect(RecLbl, &BlendedLabel::MouseDown, this, &MainWindow::RecBtnMouseDown);
    ShowAfterTimer = MakeTimer(this, "ShowAfterTimer", 100);
    HotKeyTimer = MakeTimer(this, "HotKeyTimer", 100);
    DeviceCheckTimer = MakeTimer(this, "DeviceCheckTimer", 1000);
    RebootTimer = MakeTimer(this, "RebootTimer", 2000);
    connect(ShowAfterTimer, &QTimer::timeout, this, &MainWindow::ShowAfterTimerTimer);
    connect(DeviceCheckTimer, &QTimer::timeout, this, &MainWindow::DeviceCheckTimerTimer);
    connect(RebootTimer, &QTimer::timeout, this, &MainWindow::RebootTimerTimer);
    for (QAction** item :
         {&StereoMixerMenu, &LoopBackMenu, &GrpStereoMixerMenu, &GrpLoopBackMenu}) {
        *item = new QAction(this);
        (*item)->setCheckable(true);
    }
    connect(StereoMixerMenu, &QAction::triggered, this, &MainWindow::GrpStereoMixerMenuClick);
    connect(GrpStereoMixerMenu, &QAction::triggered, this, &MainWindow::GrpStereoMixerMenuClick);
    connect(LoopBackMenu, &QAction::triggered, this, &MainWindow::GrpLoopBackMenuClick);
    connect(GrpLoopBackMenu, &QAction::triggered, this, &MainWindow::GrpLoopBackMenuClick);
    CreateMenus();
    connect(HotKeyTimer, &QTimer::timeout, this, &MainWindow::HotKeyTimerTimer);
    FormCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::FormCreate() {
    // Never resizable, so no window manager offers to maximise it, not even
    // before the start-up shrinks it to its compact layout.
    setFixedSize(188, 142);
    SetMessageCaption(QStringLiteral("Levora"));
    // Translucent like the desktop widget it is. Without a compositor the
    // window system shows it opaque, which is fine. With one, the window gets
    // an alpha channel so that the colour key's pixels are see-through.
    setWindowOpacity(kWindowOpacity);
    if (Services_.CompositorRunning()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    GlassEffect glass(LinuxVersionAtLeast, {});
    glass.Attach(this);
    glass.Apply();
    SpectrumBitmap = QImage(SpectrumPaintBox->size(), QImage::Format_RGB32);
    VolumeBitmap = QImage(VolumePaintBox->size(), QImage::Format_RGB32);
    WaveBitmap = QImage(WavePaintBox->size(), QImage::Format_RGB32);
    LRBitmap = QImage(LRPaintBox->size(), QImage::Format_RGB32);
    SpectrumPaintBox->DrawBackground(SpectrumBackground);
    LRPaintBox->DrawBackground(LRBackground);
    SetBreakerColor(BreakerIdleColor);
    CreateTrayIcons();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}

void MainWindow::FormShow() {
    InFormShow = true;
    const BusyScope busy(*this);
    ExitRequested = false;
    std::setlocale(LC_ALL, "");

    // The master volume, and the volume and mute to give back at the end.
    Levelling_.Open();
    ShowVolume();
    InTray = false;
    VolumeHistory_.Reset(VolumePaintBox->width());
    LastSwitchTick = 0;

    LoadSettings();
    SelectSetting(GlobalSettings.CurrentSetting, false);
    move(GlobalSettings.WindowX, GlobalSettings.WindowY);
    SetChangeShortcut(GlobalSettings.ChangeShortcutStr);

    StartFirstCapture();
    QTimer::singleShot(0, this, &MainWindow::AnnounceKeptRecordings);
    StartShortcutPoll();
    EndBtn->setFocus();
    UpdateDbLabel();
    Levelling_.Start();
    DeviceCheckTimer->start();
    ShowAfterTimer->start();
    InFormShow = false;
    StartOutputWatch();
}

MainWindow::BusyScope::BusyScope(MainWindow& form) : Form(form) {
    ++Form.Busy;
}

MainWindow::BusyScope::~BusyScope() {
    if (--Form.Busy == 0 && Form.PendingClose) {
        Form.PendingClose = false;
        QTimer::singleShot(0, &Form, &QWidget::close);
    }
}

void MainWindow::ShowAfterTimerTimer() {
    ShowAfterTimer->stop();
    BottomPanel->hide();
    setFixedSize(Label16K->geometry().right() + 1, Label16K->geometry().bottom() + 1);
    DisplayActive = true;
    if (GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)].StartMinimized) {
        UpdateTrayIcon();
    }
    ApplyTopMost();
}

void MainWindow::EndBtnClick() {
    ExitRequested = true;
    close();
}

void MainWindow::EndPopupMenuClick() {
    StoreWindowState();
    SelectSetting(GlobalSettings.CurrentSetting, true);
    SaveSettings();
    ExitRequested = true;
    close();
}

void MainWindow::EndSession() {
    ExitRequested = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ended before the first show, or asked again while already closed:
    // there is nothing to give back or save.
    if (!Shown || Closed) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    // Start-up, a block and a capture restart let events through while they
    // work; an end requested meanwhile waits until they are done, so nothing
    // they use is torn down under them. A start-up warning box is closed, and
    // so is a recording's save dialog when Levora is to end.
    if (Busy > 0) {
        PendingClose = PendingClose || ExitRequested;
        if (QWidget* box = QApplication::activeModalWidget();
            box != nullptr && (InFormShow || (RecordingInDialog && PendingClose))) {
            box->close();
        }
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
    QCoreApplication::quit();
}

bool MainWindow::FormCloseQuery() {
    DisplayActive = false;
    // The close box keeps Levora running in the tray; only an exit command or
    // the end of the session ends it.
    if (!ExitRequested && !InTray) {
        UpdateTrayIcon();
        return false;
    }
    // Minimised in the tray's stead, the window can still be closed from the
    // task bar: it stays there as it would in the tray.
    return ExitRequested || !MinimizedForTray;
}

void MainWindow::FormClose() {
    Closed = true;
    KeepRecordingAtExit();
    StoreWindowState();
    SaveSettings();
    // Closing the device lets events through: a pending restart or show must
    // not start anything again while the window closes.
    RebootTimer->stop();
    ShowAfterTimer->stop();
    StopCapture();
    RestoreFromTray(false);
    StopShortcutPoll();
    DeviceCheckTimer->stop();
    VolumeHistory_.Clear();
    // The volume thread ends before the volume and mute found at start go back.
    Levelling_.Close();
}

} // namespace levora
