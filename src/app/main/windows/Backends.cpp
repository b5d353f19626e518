// Windows: waveIn and WASAPI, the endpoint volume, the registry, the named
// mutex, GetAsyncKeyState and the taskbar's notification area.
#include "app/main/Backends.h"

#include "platform/audio/CaptureDevice.h"
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/audio/windows/WasapiLoopbackClient.h"
#include "platform/audio/windows/WaveInCaptureStream.h"
#include "platform/display/windows/DwmComposition.h"
#include "platform/instance/windows/NamedMutexInstance.h"
#include "platform/keys/windows/WindowsKeyState.h"
#include "platform/recording/windows/UnavailableRecordingFolder.h"
#include "platform/session/windows/WindowsSessionEnd.h"
#include "platform/settings/windows/WindowsRegistryBackend.h"
#include "platform/tray/windows/WindowsTrayIcon.h"
#include "platform/volume/windows/WindowsEndpointVolume.h"

#include <QApplication>

namespace levora {

// Holds only the mutex, which stays held for the life of SystemBackends.
struct SystemBackends::State {
    std::unique_ptr<NamedMutexInstance> instance;
};

namespace {
// Only session end is served here. There is no show-request server, so a second start cannot raise
// the first.
struct WindowsServing : SystemBackends::Serving {
    explicit WindowsServing(MainWindow& window)
        : sessionEnd([&window] { window.EndSession(); }, nullptr) {}
    WindowsSessionEnd sessionEnd;
};
} // namespace

SystemBackends::SystemBackends() : state_(std::make_unique<State>()) {}
SystemBackends::~SystemBackends() = default;

bool SystemBackends::TakeInstance(int /*argc*/, char** /*argv*/) {
    // A second start simply ends; the first keeps the mutex until it ends.
    state_->instance = std::make_unique<NamedMutexInstance>("__Levora__");
    // False when another instance holds the mutex; main then returns 0 without creating a window.
    return state_->instance->Acquired();
}

void SystemBackends::InstallSettings() {
    InstallRegistrySettings();
}

MainWindow::Services SystemBackends::Services() {
    // A folder object is still supplied, so both device makers and Services take the same kind of
    // argument as on POSIX.
    const auto recordings = std::make_shared<UnavailableRecordingFolder>();
    return {.MakeStereoMixerDevice =
                [recordings] {
                    // No output activity is attached to either device here, unlike the POSIX
                    // makers.
                    return std::make_unique<CaptureDevice>(WaveInCaptureStreamFactory(), recordings,
                                                           SystemTick);
                },
            .MakeLoopbackDevice =
                [recordings] {
                    // Each call builds a new loopback device with the block period that
                    // CaptureDevice uses.
                    return std::make_unique<LoopbackCaptureDevice>(
                        WasapiLoopbackClientFactory(CaptureDevice::BlockPeriodMs), recordings,
                        SystemTick);
                },
            .Recordings = recordings,
            .Volume = std::make_unique<MasterVolume>(WindowsEndpointVolumeFactory()),
            .Keys = std::make_unique<WindowsKeyState>(),
            // GetAsyncKeyState sees every key: no desktop service is needed.
            .Shortcuts = nullptr,
            .Tray = MakeWindowsTrayIcon(),
            .CompositorRunning = DwmCompositionEnabled};
}

std::unique_ptr<SystemBackends::Serving> SystemBackends::Serve(MainWindow& window) {
    // Holds only the session-end object; the window is reached through it.
    return std::make_unique<WindowsServing>(window);
}

} // namespace levora
