#include "platform/audio/CaptureDevice.h"

#include "core/common/ExceptionText.h"
#include "platform/common/LogCategories.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>
#include <utility>

namespace levora {

CaptureDevice::CaptureDevice(CaptureStreamFactory streamFactory,
                             std::shared_ptr<RecordingFolder> recordings, TickSource tick)
    : Tick_(std::move(tick)), StreamFactory(std::move(streamFactory)),
      Slots(std::make_unique<std::array<StereoSampleBlock, 3>>()),
      Recordings(std::move(recordings)) {}

CaptureDevice::~CaptureDevice() {
    CaptureDevice::Close();
}

void CaptureDevice::BlockTimerTimer() {
    if (BlockTimer == nullptr) {
        return;
    }
    BlockTimer->stop();
    // Restarts the timer also when the receiver throws; the receiver may have
    // closed the device meanwhile, so look again.
    struct Rearm {
        CaptureDevice& device;
        ~Rearm() {
            device.Delivering = false;
            if (device.BlockTimer != nullptr) {
                device.BlockTimer->start();
            }
        }
    } rearm{*this};
    Delivering = true;

    bool ready = false;
    {
        std::lock_guard lock(HandOver);
        ready = BlockReady;
        if (ready) {
            std::swap(ReadySlot, DeliverSlot);
            BlockReady = false;
        }
    }
    std::int32_t count = 0;
    ChannelPair channels = nullptr;
    if (ready && OnBlock && GetBlock(count, channels)) {
        OnBlock(this, count, channels);
    }
}

bool CaptureDevice::GetBlock(std::int32_t& count, ChannelPair& channels) {
    const StereoSampleBlock& block = DeliveryBlock();
    Pair[0] = block.Left.data();
    Pair[1] = block.Right.data();
    count = block.Count;
    channels = Pair;
    return true;
}

bool CaptureDevice::Init() {
    Format = Pcm16Format(44100, 2, 18);
    Recording = false;
    OnBlock = nullptr;
    FreeBlockTimer();
    BlockTimer = std::make_unique<QTimer>();
    BlockTimer->setInterval(BlockPeriodMs / 4);
    QObject::connect(BlockTimer.get(), &QTimer::timeout, [this] { BlockTimerTimer(); });
    Flags = 0;
    AwaitingFirstBuffer = false;
    return true;
}

bool CaptureDevice::Start() {
    if (BlockTimer == nullptr) {
        ErrorText = "The capture device was started before it was initialised";
        return false;
    }
    // A second Start replaces the running capture instead of leaking it.
    Stream.reset();
    std::unique_ptr<CaptureStream> stream = StreamFactory();
    Status opened = Fail("no capture stream");
    if (stream != nullptr) {
        opened = stream->Open(BufferBytes, [this](const std::uint8_t* bytes, std::int32_t count) {
            OnBufferDone(bytes, count);
        });
    }
    if (!opened) {
        ErrorText = opened.error();
        qCWarning(levoraAudio, "stereo mixer capture did not start: %s", ErrorText.c_str());
        return false;
    }
    Stream = std::move(stream);
    BlockTimer->start();
    Flags |= kRunning;
    LastArrivalTick = Tick_();
    AwaitingFirstBuffer = true;
    qCInfo(levoraAudio, "stereo mixer capture started");
    return true;
}

void CaptureDevice::OnBufferDone(const std::uint8_t* bytes, std::int32_t count) {
    const std::uint8_t flags = Flags;
    if ((flags & kClosing) != 0) {
        Flags = 0;
        return;
    }
    if ((flags & kRunning) == 0) {
        return;
    }
    LastArrivalTick = Tick_();
    AwaitingFirstBuffer = false;
    try {
        PublishRaw(bytes, static_cast<std::size_t>(count > 0 ? count : 0));
        SplitInterleaved16(bytes, count, (*Slots)[static_cast<std::size_t>(WriteSlot)]);
        std::lock_guard lock(HandOver);
        std::swap(WriteSlot, ReadySlot);
        BlockReady = true;
    } catch (...) {
        // Nothing may escape into the sound server's thread; the device goes quiet
        // and the capture watch restarts it.
        Flags &= static_cast<std::uint8_t>(~kRunning);
        qCWarning(levoraAudio, "stereo mixer capture stopped: %s", CurrentExceptionText().c_str());
    }
}

void CaptureDevice::PublishRaw(const std::uint8_t* bytes, std::size_t count) {
    std::lock_guard lock(HandOver);
    LatestRaw.assign(bytes, bytes + count);
    // The spool only queues the copy: the capture thread never waits for the disk.
    if (Recording && Spool != nullptr) {
        Spool->Append(bytes, count);
    }
}

StereoSampleBlock& CaptureDevice::DeliveryBlock() {
    return (*Slots)[static_cast<std::size_t>(DeliverSlot)];
}

bool CaptureDevice::Close() {
    try {
        Flags &= static_cast<std::uint8_t>(~kRunning);
        FreeBlockTimer();
        if (Stream != nullptr) {
            WaitForHandlerAcknowledgement();
            Stream->Stop();
            Stream.reset();
            qCInfo(levoraAudio, "stereo mixer capture stopped");
        }
        Flags = 0;
        AwaitingFirstBuffer = false;
        return true;
    } catch (...) {
        qCWarning(levoraAudio, "stereo mixer capture did not close: %s",
                  CurrentExceptionText().c_str());
        return false;
    }
}

void CaptureDevice::WaitForHandlerAcknowledgement() {
    Flags |= kClosing;
    for (int round = 0; round < kCloseWaitRounds; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kCloseWaitMs));
        QCoreApplication::processEvents();
        if ((Flags & kClosing) == 0) {
            return;
        }
    }
}

void CaptureDevice::FreeTimer(std::unique_ptr<QTimer>& timer, bool inItsOwnEvent) {
    if (timer == nullptr) {
        return;
    }
    timer->stop();
    timer->disconnect();
    // Freed from inside its own event: the timer is still emitting, free it later.
    if (inItsOwnEvent) {
        timer.release()->deleteLater();
    } else {
        timer.reset();
    }
}

void CaptureDevice::FreeBlockTimer() {
    FreeTimer(BlockTimer, Delivering);
}

bool CaptureDevice::StartRecording() {
    return BeginRecording(Format);
}

bool CaptureDevice::BeginRecording(const WaveFormatRecord& format) {
    ClearRecording();
    Result<std::unique_ptr<RecordingSpool>> spool = Recordings->NewSpool(format);
    if (!spool) {
        ErrorText = spool.error();
        qCWarning(levoraRecording, "recording did not start: %s", ErrorText.c_str());
        return false;
    }
    std::lock_guard lock(HandOver);
    Spool = std::move(*spool);
    Recording = true;
    qCInfo(levoraRecording, "recording into %s", Spool->Path().c_str());
    return true;
}

bool CaptureDevice::StopRecording() {
    {
        std::lock_guard lock(HandOver);
        Recording = false;
    }
    if (Spool == nullptr) {
        return true;
    }
    if (const Status finished = Spool->Finish(); !finished) {
        ErrorText = finished.error();
        qCWarning(levoraRecording, "recording incomplete: %s", ErrorText.c_str());
        return false;
    }
    return true;
}

bool CaptureDevice::SaveRecording(const std::string& fileName) {
    if (Spool == nullptr) {
        ErrorText = "nothing has been recorded";
        return false;
    }
    // Saving while blocks still arrive would copy a recording that is still growing.
    StopRecording();
    if (const Status saved = Spool->SaveAs(fileName); !saved) {
        ErrorText = saved.error();
        qCWarning(levoraRecording, "recording not saved: %s", ErrorText.c_str());
        return false;
    }
    return true;
}

Result<std::string> CaptureDevice::KeepRecording(const std::string& name) {
    if (Spool == nullptr) {
        return Fail("nothing has been recorded");
    }
    StopRecording();
    if (Status kept = Spool->KeepAs(name); !kept) {
        ErrorText = kept.error();
        qCWarning(levoraRecording, "recording not kept: %s", ErrorText.c_str());
        return Unexpected(std::move(kept).error());
    }
    std::string keptPath = Spool->Path();
    qCInfo(levoraRecording, "recording kept at %s", keptPath.c_str());
    std::unique_ptr<RecordingSpool> kept;
    {
        std::lock_guard lock(HandOver);
        kept = std::move(Spool);
    }
    return keptPath;
}

bool CaptureDevice::ClearRecording() {
    std::unique_ptr<RecordingSpool> dropped;
    {
        std::lock_guard lock(HandOver);
        dropped = std::move(Spool);
    }
    if (dropped != nullptr) {
        dropped->Discard();
    }
    return true;
}

std::string CaptureDevice::GetErrorText() const {
    return ErrorText;
}

bool CaptureDevice::SetOnBlock(TSampleBlockEvent onBlock) {
    OnBlock = std::move(onBlock);
    return true;
}

bool CaptureDevice::IsAlive() {
    // Until the first buffer, LastArrivalTick is the tick of Start.
    const std::uint32_t limit = AwaitingFirstBuffer ? kStartupGraceMs : 4 * BlockPeriodMs;
    return WithinMs(Tick_(), LastArrivalTick, limit);
}

std::int32_t CaptureDevice::IsLoopback() {
    return 0;
}

std::vector<std::uint8_t> CaptureDevice::GetLatestRaw() const {
    std::lock_guard lock(HandOver);
    return LatestRaw;
}

} // namespace levora
