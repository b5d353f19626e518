#include "platform/audio/LoopbackCaptureDevice.h"

#include "core/audio/LoopbackSamples.h"
#include "core/common/ExceptionText.h"
#include "platform/common/LogCategories.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace levora {

namespace {

constexpr int kPollMs = 10;
constexpr std::chrono::milliseconds kPollWait{kPollMs};
// An event that finds its block waiting still sleeps twice: first, and once after
// taking the packets.
constexpr int kEventWithBlockMs = 2 * kPollMs;

// The loopback device records through its client, never through a capture stream.
std::unique_ptr<CaptureStream> NoCaptureStream() {
    return nullptr;
}

} // namespace

class LoopbackCaptureDevice::GatherHost : public LoopbackGatherHost {
public:
    explicit GatherHost(LoopbackCaptureDevice& device)
        : device_(device), generation_(device.ClientGeneration) {}

    LoopbackPacketSource* Source() override {
        return device_.ClientGeneration == generation_ ? device_.Client.get() : nullptr;
    }
    bool DeviceCheck() override {
        return device_.Client != nullptr && device_.Client->IsStillDefault();
    }
    void IdleWait() override {
        std::this_thread::sleep_for(kPollWait);
        QCoreApplication::processEvents();
    }

private:
    LoopbackCaptureDevice& device_;
    std::uint64_t generation_;
};

LoopbackCaptureDevice::LoopbackCaptureDevice(LoopbackClientFactory clientFactory,
                                             std::shared_ptr<RecordingFolder> recordings,
                                             TickSource tick)
    : CaptureDevice(NoCaptureStream, std::move(recordings), std::move(tick)),
      ClientFactory(std::move(clientFactory)) {}

LoopbackCaptureDevice::~LoopbackCaptureDevice() {
    ReleaseAll();
}

bool LoopbackCaptureDevice::Init() {
    ReleaseAll();
    Result<std::unique_ptr<LoopbackClient>, LoopbackOpenError> opened = ClientFactory();
    if (!opened) {
        // The sentence names the step; the log gets what the sound server said.
        ErrorText = LoopbackFailureText(opened.error().step);
        qCWarning(levoraAudio, "loopback capture cannot open: %s", opened.error().cause.c_str());
        // Not alive until an Init succeeds, so the capture watch keeps retrying.
        ErrorFlag = true;
        return false;
    }
    std::unique_ptr<LoopbackClient> client = std::move(*opened);
    const LoopbackFormat format = client->Format();
    SampleRate = format.SampleRate;
    Channels = format.Channels;
    BitsPerSample = format.BitsPerSample;
    SamplesPerBlock = SamplesPerBlockOf(BlockPeriodMs, Channels, SampleRate);
    Client = std::move(client);
    ++ClientGeneration;
    Client->WakeWhenWaiting(BlockFrames(), [this] {
        QMetaObject::invokeMethod(WakeTarget.get(), [this] { OnBlockWaiting(); },
                                  Qt::QueuedConnection);
    });

    Recording = false;
    WavFormat = Pcm16Format(SampleRate, Channels, 18);
    ErrorFlag = false;
    CaptureTimer = std::make_unique<QTimer>();
    // Its wait is part of the block spacing: a coarse timer would stretch it.
    CaptureTimer->setTimerType(Qt::PreciseTimer);
    CaptureTimer->setInterval(BlockPeriodMs / 2);
    QObject::connect(CaptureTimer.get(), &QTimer::timeout, [this] { CaptureTimerTimer(); });
    return true;
}

bool LoopbackCaptureDevice::Start() {
    // After a failed Init there is nothing to start; the capture watch retries.
    if (Client == nullptr) {
        ErrorFlag = true;
        return false;
    }
    const Status started = Started ? Fail("it runs already") : Client->Start();
    if (!started) {
        ReleaseAll();
        ErrorText = kLoopbackStartFailedText;
        qCWarning(levoraAudio, "loopback capture did not start: %s", started.error().c_str());
        ErrorFlag = true;
        return false;
    }
    Started = true;
    LastArrivalTick = Tick_();
    CaptureTimer->start();
    StartWatchingOutput();
    qCInfo(levoraAudio, "loopback capture started: %d Hz, %d channels", SampleRate, Channels);
    return true;
}

bool LoopbackCaptureDevice::StartRecording() {
    return BeginRecording(WavFormat);
}

bool LoopbackCaptureDevice::Close() {
    StopWatchingOutput();
    if (CaptureTimer != nullptr) {
        CaptureTimer->stop();
    }
    // Taken before stopping, which may let events run: a Close among them finds
    // nothing left to stop, and an Init among them is not undone below.
    const std::unique_ptr<LoopbackClient> client = std::move(Client);
    const std::uint64_t generation = ++ClientGeneration;
    bool stopped = true;
    if (client != nullptr) {
        if (const Status stop = client->Stop(); !stop) {
            ErrorText = kLoopbackStopFailedText;
            qCWarning(levoraAudio, "loopback capture did not stop: %s", stop.error().c_str());
            stopped = false;
        } else {
            qCInfo(levoraAudio, "loopback capture stopped");
        }
    }
    // Released also after a failed stop, so the next Init and Start begin afresh.
    if (generation == ClientGeneration) {
        ReleaseAll();
    }
    return stopped;
}

bool LoopbackCaptureDevice::PauseCapture() {
    if (Client == nullptr || CaptureTimer == nullptr) {
        return false;
    }
    if (const Status stop = Client->Stop(); !stop) {
        qCWarning(levoraAudio, "loopback capture did not pause: %s", stop.error().c_str());
        return false;
    }
    CaptureTimer->stop();
    return true;
}

bool LoopbackCaptureDevice::ResumeCapture() {
    if (Client == nullptr || CaptureTimer == nullptr) {
        ErrorFlag = true;
        return false;
    }
    if (const Status start = Client->Start(); !start) {
        // Not alive: the capture watch restarts it.
        ErrorFlag = true;
        qCWarning(levoraAudio, "loopback capture did not resume: %s", start.error().c_str());
        return false;
    }
    CaptureTimer->start(NextEventDelayMs(GatherResult::Complete));
    return true;
}

bool LoopbackCaptureDevice::IsAlive() {
    if (IsResting()) {
        return IsRestingHealthily();
    }
    return !ErrorFlag;
}

std::int32_t LoopbackCaptureDevice::IsLoopback() {
    return 1;
}

void LoopbackCaptureDevice::ReleaseAll() {
    FreeCaptureTimer();
    Client.reset();
    ++ClientGeneration;
    Started = false;
}

void LoopbackCaptureDevice::FreeCaptureTimer() {
    FreeTimer(CaptureTimer, InCaptureEvent);
}

std::int32_t LoopbackCaptureDevice::BlockFrames() const {
    return LoopbackBlockFrames(SamplesPerBlock, Channels);
}

int LoopbackCaptureDevice::NextEventDelayMs(GatherResult delivered) {
    // After a block of silence the next event comes sooner: its first sleep and
    // empty polls take the place of the timer's wait, and blocks stay one block
    // period apart instead of drifting to 150 ms.
    if (delivered == GatherResult::Silence) {
        return BlockPeriodMs - (kIdlePollsBeforeDeviceCheck + 2) * kPollMs;
    }
    // A block that waits already is taken one block period after this one.
    if (Client != nullptr && Client->WaitingFrames() >= BlockFrames()) {
        return BlockPeriodMs - kEventWithBlockMs;
    }
    // Otherwise the client's wake brings the next block; the timer only stands in
    // for it when the sound stops.
    return BlockPeriodMs + BlockPeriodMs / 2;
}

void LoopbackCaptureDevice::OnBlockWaiting() {
    // A wake that was overtaken (an event took the block meanwhile) is dropped.
    if (!Started || IsResting() || Client == nullptr || CaptureTimer == nullptr || InCaptureEvent ||
        Client->WaitingFrames() < BlockFrames()) {
        return;
    }
    // The event keeps blocks a block period apart: start it when that costs no
    // further wait.
    const Tick elapsed = Tick_() - LastArrivalTick;
    const auto due = static_cast<Tick>(BlockPeriodMs - kEventWithBlockMs);
    if (elapsed < due) {
        CaptureTimer->start(static_cast<int>(due - elapsed));
        return;
    }
    CaptureTimerTimer();
}

void LoopbackCaptureDevice::CaptureTimerTimer() {
    if (CaptureTimer == nullptr || InCaptureEvent || IsResting()) {
        return;
    }
    CaptureTimer->stop();
    ErrorFlag = false;
    std::this_thread::sleep_for(kPollWait);
    InCaptureEvent = true;
    struct EndOfEvent {
        bool& flag;
        ~EndOfEvent() { flag = false; }
    } endOfEvent{InCaptureEvent};

    try {
        const std::uint64_t generation = ClientGeneration;
        GatherHost host(*this);
        std::vector<std::int16_t> values;
        const GatherResult result =
            GatherBlock(host, {SampleRate, Channels, BitsPerSample}, SamplesPerBlock, values);
        switch (result) {
        case GatherResult::Closed:
            ErrorFlag = false;
            return;
        case GatherResult::Failed:
            // Capture stays stopped until the capture watch restarts it.
            ErrorFlag = true;
            qCInfo(levoraAudio, "loopback capture lost its output (changed, gone or failed)");
            return;
        case GatherResult::Complete:
        case GatherResult::Silence:
            break;
        }

        const Tick elapsed = Tick_() - LastArrivalTick;
        if (elapsed < static_cast<Tick>(BlockPeriodMs)) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(static_cast<Tick>(BlockPeriodMs) - elapsed));
        }
        PublishRaw(reinterpret_cast<const std::uint8_t*>(values.data()),
                   values.size() * sizeof(std::int16_t));
        AssembleBlock(values, Channels, DeliveryBlock());
        std::int32_t count = 0;
        ChannelPair channels = nullptr;
        if (OnBlock && GetBlock(count, channels) && count > 0) {
            OnBlock(this, count, channels);
        }
        LastArrivalTick = Tick_();
        // The receiver may have closed or reopened the device meanwhile.
        if (CaptureTimer != nullptr && generation == ClientGeneration) {
            CaptureTimer->start(NextEventDelayMs(result));
            RestIfIdle();
        }
    } catch (...) {
        ErrorFlag = true;
        qCWarning(levoraAudio, "loopback capture failed: %s", CurrentExceptionText().c_str());
    }
}

} // namespace levora
