#pragma once

#include "platform/audio/LoopbackClient.h"
#include "platform/audio/CaptureDevice.h"

#include <QTimer>

#include <cstdint>
#include <memory>

namespace levora {

// Loopback capture of the default output: the mix of everything played, before the
// master volume. Packets wait in the client; once a block's worth waits, the client
// wakes the main thread, which gathers them into one block and delivers it. The
// CaptureTimer runs the same event when no wake comes: when nothing arrives for
// seven polls the device is checked: the same default output gives a block of
// silence, another one (or none) marks the device not alive, and a restart binds
// to the then-default output.
class LoopbackCaptureDevice : public CaptureDevice {
public:
    LoopbackCaptureDevice(LoopbackClientFactory clientFactory,
                          std::shared_ptr<RecordingFolder> recordings, TickSource tick);
    ~LoopbackCaptureDevice() override;

    bool Init() override;
    bool Close() override;
    bool Start() override;
    bool StartRecording() override;
    bool IsAlive() override;
    std::int32_t IsLoopback() override;

    // The event of CaptureTimer: gathers and delivers one block.
    void CaptureTimerTimer();

private:
    class GatherHost;

    bool PauseCapture() override;
    bool ResumeCapture() override;
    void ReleaseAll();
    void FreeCaptureTimer();
    void OnBlockWaiting();
    int NextEventDelayMs(GatherResult delivered);
    std::int32_t BlockFrames() const;

    LoopbackClientFactory ClientFactory;
    std::unique_ptr<LoopbackClient> Client;
    // Counts the clients held; a capture event notices by it that its client went.
    std::uint64_t ClientGeneration = 0;
    std::int32_t SampleRate = 0;
    std::int32_t Channels = 0;
    std::int32_t BitsPerSample = 0;
    bool ErrorFlag = false;
    bool Started = false;
    std::int32_t SamplesPerBlock = 0;
    // What a recording holds: 16-bit PCM in the mix's rate and channel count.
    WaveFormatRecord WavFormat;
    std::unique_ptr<QTimer> CaptureTimer;
    bool InCaptureEvent = false;
};

} // namespace levora
