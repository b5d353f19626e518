// PulseAudio, X11, POSIX and the desktop portal.
#include "app/main/Backends.h"

#include "platform/audio/CaptureDevice.h"
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/audio/pulse/PulseCaptureStream.h"
#include "platform/audio/pulse/PulseLoopbackClient.h"
#include "platform/display/x11/X11Compositor.h"
#include "platform/instance/posix/ShowRequest.h"
#include "platform/instance/posix/SingleInstanceLock.h"
#include "platform/keys/x11/X11KeyState.h"
#include "platform/outputs/pulse/PulseOutputWatch.h"
#include "platform/pulse/PulseOutputActivity.h"
#include "platform/recording/posix/PosixRecordingFolder.h"
#include "platform/session/posix/PosixSessionEnd.h"
#include "platform/settings/posix/RegistryFileBackend.h"
#include "platform/shortcuts/portal/PortalGlobalShortcuts.h"
#include "platform/tray/x11/XEmbedTray.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include <QApplication>

namespace levora {

// Lives from TakeInstance to the end of SystemBackends: the lock stays held that long, and the
// socket path is derived from the lock's path.
struct SystemBackends::State {
    std::unique_ptr<SingleInstanceLock> lock;
    std::string showRequests;
};

namespace {
// Holds what must run while the event loop runs. The session-end callback captures the window by
// reference, so this must be destroyed before the window; main declares it after the window for
// that reason.
struct PosixServing : SystemBackends::Serving {
    explicit PosixServing(MainWindow& window)
        : sessionEnd([&window] { window.EndSession(); }, nullptr) {}
    PosixSessionEnd sessionEnd;
    ShowRequestServer showRequestServer;
};
} // namespace

SystemBackends::SystemBackends() : state_(std::make_unique<State>()) {}
SystemBackends::~SystemBackends() = default;

bool SystemBackends::TakeInstance(int argc, char** argv) {
    // Every start uses the same name, so a second start by the same user finds the lock taken.
    state_->lock = std::make_unique<SingleInstanceLock>("__Levora__");
    // The socket path comes from the lock's path, so the running instance and a later start
    // compute the same path.
    state_->showRequests = ShowRequestServer::SocketPath(state_->lock->Path());
    if (state_->lock->Acquired()) {
        return true;
    }
    // Another Levora runs for this user: it shows its window instead.
    QCoreApplication asker(argc, argv);
    // Passes on the xdg-activation token this start received; it is empty when the variable is
    // unset.
    AskRunningInstanceToShow(state_->showRequests, qgetenv("XDG_ACTIVATION_TOKEN"));
    // False makes main return 0 without creating a window.
    return false;
}

void SystemBackends::InstallSettings() {
    InstallSettingsFile();
}

MainWindow::Services SystemBackends::Services() {
    // One recording folder is shared by both device makers and by the Services entry.
    const auto recordings = std::make_shared<PosixRecordingFolder>(RecordingSpoolFolder());
    // The makers are lambdas, so a device is built only when one is asked for, and each call
    // builds a new one.
    return {.MakeStereoMixerDevice =
                [recordings] {
                    auto device = std::make_unique<CaptureDevice>(PulseCaptureStreamFactory(),
                                                                  recordings, SystemTick);
                    // The stereo-mixer device watches activity on the default source's monitor,
                    // while the loopback device watches the default sink.
                    device->SetOutputActivity(PulseOutputActivityFactory(
                        PulseOutputActivity::Heard::DefaultSourceMonitor));
                    return device;
                },
            .MakeLoopbackDevice =
                [recordings] {
                    auto device = std::make_unique<LoopbackCaptureDevice>(
                        PulseLoopbackClientFactory(CaptureDevice::BlockPeriodMs), recordings,
                        SystemTick);
                    device->SetOutputActivity(
                        PulseOutputActivityFactory(PulseOutputActivity::Heard::DefaultSink));
                    return device;
                },
            .Recordings = recordings,
            .Volume = std::make_unique<MasterVolume>(PulseEndpointVolumeFactory()),
            .Keys = std::make_unique<X11KeyState>(),
            .Shortcuts = std::make_unique<PortalGlobalShortcuts>(),
            .Tray = MakeSystemTrayIcon(XEmbedTrayRunning),
            .Outputs = std::make_unique<PulseOutputWatch>(),
            .CompositorRunning = X11CompositorRunning};
}

std::unique_ptr<SystemBackends::Serving> SystemBackends::Serve(MainWindow& window) {
    auto serving = std::make_unique<PosixServing>(window);
    // Later starts that ask to be shown bring this window to the front. Listen starts only here
    // because the callback needs the window.
    serving->showRequestServer.Listen(state_->showRequests, [&window] { window.BringToFront(); });
    return serving;
}

} // namespace levora
