/*
 * Captures stereo sound buffers from a stream the factory makes and hands the newest block to the
 * main thread. The stream's thread fills the write slot, swaps it into the ready slot under
 * HandOver and queues one DeliverBlock onto WakeTarget. DeliverBlock swaps the ready slot into the
 * deliver slot and calls OnBlock outside the lock. Flags carries Running and Closing between the
 * main thread and the handler, which acknowledges a Close by clearing both. An output watch lets
 * the capture stop while nothing plays and reopen later, counting the rested block periods, and
 * while recording a spool takes a copy of each buffer.
 */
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

// The qualified call runs this class's Close: it stops the watch, waits for the handler's
// acknowledgement and stops the stream.
CaptureDevice::~CaptureDevice() {
    CaptureDevice::Close();
}

void CaptureDevice::DeliverBlock() {
    // Close clears Initialised, so a wake queued before it delivers nothing.
    if (!Initialised) {
        return;
    }
    bool ready = false;
    {
        // The swap is taken under HandOver so it cannot interleave with the handler's write/ready
        // swap. Afterwards DeliverSlot belongs to the main thread alone.
        std::lock_guard lock(HandOver);
        ready = BlockReady;
        if (ready) {
            std::swap(ReadySlot, DeliverSlot);
            BlockReady = false;
        }
    }
    std::int32_t count = 0;
    ChannelPair channels = nullptr;
    // OnBlock runs outside the lock, so buffers completing meanwhile only touch the write and
    // ready slots.
    if (ready && OnBlock && GetBlock(count, channels)) {
        OnBlock(this, count, channels);
    }
    // The receiver may have closed the device meanwhile; then nothing rests.
    RestIfIdle();
}

bool CaptureDevice::GetBlock(std::int32_t& count, ChannelPair& channels) {
    const StereoSampleBlock& block = DeliveryBlock();
    // Pair is a member so the channel pointers outlive this call; they point into the deliver
    // slot, which the next delivery swap reuses.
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
    Initialised = true;
    Flags = 0;
    AwaitingFirstBuffer = false;
    return true;
}

bool CaptureDevice::Start() {
    if (!Initialised) {
        ErrorText = "The capture device was started before it was initialised";
        return false;
    }
    // A second Start replaces the running capture instead of leaking it.
    Stream.reset();
    if (!OpenStream()) {
        return false;
    }
    StartWatchingOutput();
    qCInfo(levoraAudio, "stereo mixer capture started");
    return true;
}

bool CaptureDevice::OpenStream() {
    // BufferBytes is 125 * 176400 / 1000 = 22050 bytes, one block period per buffer.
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
    // The stream is kept only when Open succeeded; until Flags gets kRunning, the handler ignores
    // its buffers.
    Stream = std::move(stream);
    // Also ends the wait of a Close that let this start run.
    Flags = kRunning;
    // Together with AwaitingFirstBuffer, this gives IsAlive its startup grace counted from this
    // moment.
    LastArrivalTick = Tick_();
    AwaitingFirstBuffer = true;
    return true;
}

void CaptureDevice::OnBufferDone(const std::uint8_t* bytes, std::int32_t count) {
    // Flags is read once so both tests see the same value.
    const std::uint8_t flags = Flags;
    if ((flags & kClosing) != 0) {
        // One store clears Running and Closing together; this is the acknowledgement the close
        // wait looks for, and this buffer is dropped.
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
        bool wake = false;
        {
            std::lock_guard lock(HandOver);
            // The filled slot becomes the ready one; an unread ready block becomes the next one
            // written over.
            std::swap(WriteSlot, ReadySlot);
            // One wake per waiting block: a newer block replaces it unseen.
            wake = !BlockReady;
            BlockReady = true;
        }
        if (wake) {
            QMetaObject::invokeMethod(
                WakeTarget.get(), [this] { DeliverBlock(); }, Qt::QueuedConnection);
        }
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
        StopWatchingOutput();
        // Running is cleared first so buffers arriving from here on are ignored.
        Flags &= static_cast<std::uint8_t>(~kRunning);
        Initialised = false;
        // Taken before the wait, which lets events run: a Close among them finds
        // nothing left to stop, and a Start among them is not undone below.
        std::unique_ptr<CaptureStream> stream = std::move(Stream);
        if (stream != nullptr) {
            // Waits at most 16 × 10 ms = 160 ms for the acknowledgement, then stops the stream
            // whether or not it came.
            WaitForHandlerAcknowledgement();
            stream->Stop();
            stream.reset();
            qCInfo(levoraAudio, "stereo mixer capture stopped");
        }
        // Stream is non-null here only if a Start ran during the wait; its running state is then
        // left alone.
        if (Stream == nullptr) {
            Flags = 0;
            AwaitingFirstBuffer = false;
            std::lock_guard lock(HandOver);
            BlockReady = false;
        }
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
        // Lets queued main-thread work run during the wait, including deliveries, watch answers
        // and even Start or Close.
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
    // Dropping every connection means nothing connected fires between here and deletion.
    timer->disconnect();
    // Freed from inside its own event: the timer is still emitting, free it later.
    if (inItsOwnEvent) {
        // Ownership is released first so the timer is freed once, by the event loop after its
        // emission returns.
        timer.release()->deleteLater();
    } else {
        timer.reset();
    }
}

void CaptureDevice::SetOutputActivity(OutputActivityFactory watch) {
    ActivityFactory = std::move(watch);
}

void CaptureDevice::SetRestCondition(std::function<bool()> mayRest) {
    MayRest = std::move(mayRest);
}

void CaptureDevice::StartWatchingOutput() {
    StopWatchingOutput();
    if (!ActivityFactory) {
        return;
    }
    const std::uint64_t generation = WatchGeneration;
    Activity = ActivityFactory([this, generation](bool playing) {
        // Answers arrive on the watch's thread and are queued to the main thread, where any from
        // an older generation is dropped.
        QMetaObject::invokeMethod(
            WakeTarget.get(),
            [this, generation, playing] {
                if (generation == WatchGeneration) {
                    OnOutputPlaying(playing);
                }
            },
            Qt::QueuedConnection);
    });
}

void CaptureDevice::StopWatchingOutput() {
    Activity.reset();
    // Bumping the generation voids answers still queued from the watch just freed.
    ++WatchGeneration;
    // Playing is assumed until a new watch says otherwise, and rested blocks not yet taken are
    // dropped.
    OutputPlaying = true;
    Resting = false;
    RestedBlocks = 0;
}

void CaptureDevice::OnOutputPlaying(bool playing) {
    OutputPlaying = playing;
    if (playing) {
        EndRest("something plays");
    }
}

void CaptureDevice::EndRest(const char* why) {
    if (!Resting) {
        return;
    }
    Resting = false;
    // For example, a rest of 1300 ms adds 1300 / 125 = 10 block periods; the 50 ms left over is
    // not carried.
    const Tick rested = Tick_() - RestStartTick;
    RestedBlocks += static_cast<std::int32_t>(rested / static_cast<Tick>(BlockPeriodMs));
    LastArrivalTick = Tick_();
    // The reopened stream gets the startup grace; if reopening fails, Resting is already false, so
    // IsAlive judges by arrivals.
    AwaitingFirstBuffer = true;
    if (ResumeCapture()) {
        qCInfo(levoraAudio, "capture resumed: %s (rested %u ms)", why,
               static_cast<unsigned>(rested));
    }
}

void CaptureDevice::RestIfIdle() {
    // A recording keeps its silences.
    if (OutputPlaying || Resting || Recording || Activity == nullptr || !MayRest || !MayRest()) {
        return;
    }
    if (PauseCapture()) {
        Resting = true;
        RestStartTick = Tick_();
        qCInfo(levoraAudio, "capture rests: nothing plays");
    }
}

bool CaptureDevice::IsRestingHealthily() {
    return Resting && Activity != nullptr && Activity->IsHealthy();
}

std::int32_t CaptureDevice::TakeRestedBlocks() {
    // Hands over the count and zeroes it, so each rested period is reported once.
    return std::exchange(RestedBlocks, 0);
}

bool CaptureDevice::PauseCapture() {
    // Running is cleared before the stream stops, so buffers still completing are ignored; no
    // acknowledgement is awaited here.
    Flags &= static_cast<std::uint8_t>(~kRunning);
    std::unique_ptr<CaptureStream> stream = std::move(Stream);
    if (stream != nullptr) {
        stream->Stop();
    }
    std::lock_guard lock(HandOver);
    // A block left waiting is dropped, so the first delivery after the rest is fresh.
    BlockReady = false;
    return true;
}

bool CaptureDevice::ResumeCapture() {
    return OpenStream();
}

bool CaptureDevice::StartRecording() {
    return BeginRecording(Format);
}

bool CaptureDevice::BeginRecording(const WaveFormatRecord& format) {
    // The previous spool is discarded first, even if the new one then fails.
    ClearRecording();
    Result<std::unique_ptr<RecordingSpool>> spool = Recordings->NewSpool(format);
    if (!spool) {
        ErrorText = spool.error();
        qCWarning(levoraRecording, "recording did not start: %s", ErrorText.c_str());
        return false;
    }
    {
        // Spool and Recording change together under HandOver, which PublishRaw also holds while it
        // appends.
        std::lock_guard lock(HandOver);
        Spool = std::move(*spool);
        Recording = true;
    }
    qCInfo(levoraRecording, "recording into %s", Spool->Path().c_str());
    // A resting capture resumes, since a recording keeps its silences.
    EndRest("recording");
    return true;
}

bool CaptureDevice::StopRecording() {
    {
        std::lock_guard lock(HandOver);
        // From here the handler appends nothing; the spool stays for SaveRecording or
        // KeepRecording.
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
    // The spool leaves the device under HandOver without Discard, and the local frees it at
    // return; a later save finds nothing recorded.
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
        // The spool is taken out under the lock and discarded outside it, so the handler never
        // waits for Discard.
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
    // A resting device has no buffers to judge by, so the watch's health decides.
    if (Resting) {
        return IsRestingHealthily();
    }
    // Until the first buffer, LastArrivalTick is the tick of Start.
    const std::uint32_t limit = AwaitingFirstBuffer ? kStartupGraceMs : 4 * BlockPeriodMs;
    return WithinMs(Tick_(), LastArrivalTick, limit);
}

std::int32_t CaptureDevice::IsLoopback() {
    return 0;
}

std::vector<std::uint8_t> CaptureDevice::GetLatestRaw() const {
    // The copy is taken under the lock because the handler reassigns LatestRaw for every buffer.
    std::lock_guard lock(HandOver);
    return LatestRaw;
}

} // namespace levora
