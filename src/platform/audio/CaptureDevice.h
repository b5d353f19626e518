#pragma once

#include "platform/audio/CaptureStream.h"
#include "platform/audio/OutputActivity.h"
#include "platform/recording/RecordingFolder.h"
#include "core/audio/StereoSampleBlock.h"
#include "core/audio/WavFile.h"
#include "core/common/Tick.h"

#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace levora {

class CaptureDevice;

// The per-block notification: sender, frame count and {Left, Right}, valid only
// during the call.
using TSampleBlockEvent =
    std::function<void(CaptureDevice* sender, std::int32_t count, ChannelPair channels)>;

// The capture device: its virtual operations are what every capture source offers,
// and it is itself the "stereo mixer" source, recording the sound server's default
// source in 125 ms buffers through the streams `streamFactory` makes. Buffers
// complete on the capture stream's thread; the newest block waits in a mailbox,
// and its completion wakes the main thread, which hands it over. Recordings are
// spooled in `recordings` while they run.
//
// While nothing plays into the output, nothing is recorded and the owner's rest
// condition holds, the capture rests (stopped, so the sound server can suspend
// the output) until something plays or a recording starts; the block periods it
// rested are handed to the owner.
class CaptureDevice {
public:
    // The sound comes in blocks of this length.
    static constexpr std::int32_t BlockPeriodMs = 125;

    CaptureDevice(CaptureStreamFactory streamFactory, std::shared_ptr<RecordingFolder> recordings,
                  TickSource tick);
    virtual ~CaptureDevice();
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // Hands the waiting block, if any, to the notification; runs on the main thread
    // when a buffer completes.
    virtual void DeliverBlock();
    virtual bool GetBlock(std::int32_t& count, ChannelPair& channels);
    virtual bool Init();
    virtual bool Close();
    virtual bool StartRecording();
    virtual bool StopRecording();
    virtual std::string GetErrorText() const;
    virtual bool Start();
    virtual bool ClearRecording();
    virtual bool SetOnBlock(TSampleBlockEvent onBlock);
    // Writes the recording, as the device delivered it, to `fileName` (UTF-8) as a
    // WAV file; false with the reason in the error text.
    virtual bool SaveRecording(const std::string& fileName);
    virtual bool IsAlive();
    virtual std::int32_t IsLoopback();

    // Where the device learns whether anything plays into the output it hears;
    // without a watch it never rests. Takes effect at the next Start.
    void SetOutputActivity(OutputActivityFactory watch);
    // Asked after each delivered block while nothing plays: may the capture rest?
    void SetRestCondition(std::function<bool()> mayRest);
    bool IsResting() const { return Resting; }
    // Block periods that passed while the capture rested, since the last call.
    std::int32_t TakeRestedBlocks();

    // A copy taken under the hand-over lock.
    std::vector<std::uint8_t> GetLatestRaw() const;

    // Completes the recording and leaves it in the recording folder under `name`,
    // for when Levora ends while recording; gives the path it is kept at.
    Result<std::string> KeepRecording(const std::string& name);

protected:
    // 125 ms of 44100 Hz 16-bit stereo; not rounded to whole frames.
    static constexpr std::int32_t BufferBytes = BlockPeriodMs * 176400 / 1000;
    // A stream that has not delivered its first buffer yet is still being set
    // up by the sound server (slow on a cold start): it is not dead before this.
    static constexpr std::uint32_t kStartupGraceMs = 2000;
    static constexpr int kCloseWaitRounds = 16;
    static constexpr int kCloseWaitMs = 10;

    // The completion handler; runs on the capture stream's thread.
    void OnBufferDone(const std::uint8_t* bytes, std::int32_t count);
    // Keeps the newest block's bytes as LatestRaw, and a copy of them while recording.
    void PublishRaw(const std::uint8_t* bytes, std::size_t count);
    // The block that GetBlock hands out. A subclass that delivers its blocks itself,
    // without the capture stream, fills it.
    StereoSampleBlock& DeliveryBlock();
    // Stops and frees a timer; one freed from inside its own event goes later.
    static void FreeTimer(std::unique_ptr<QTimer>& timer, bool inItsOwnEvent);
    // After Start and before Close: follow whether anything plays.
    void StartWatchingOutput();
    void StopWatchingOutput();
    // After a delivered block: rests when nothing plays and the owner agrees.
    void RestIfIdle();
    // A resting device is alive while its watch still hears the sound server.
    bool IsRestingHealthily();
    // Stop and restart the capture for a rest; false when it did not happen.
    virtual bool PauseCapture();
    virtual bool ResumeCapture();
    // Starts a new spool for sound in `format`, dropping the previous recording.
    bool BeginRecording(const WaveFormatRecord& format);

    std::string ErrorText;
    TSampleBlockEvent OnBlock;
    // Receives wakes from other threads on the main thread; outlives every stream,
    // client and watch, and takes their late wakes with it.
    const std::unique_ptr<QObject> WakeTarget = std::make_unique<QObject>();
    TickSource Tick_;
    std::atomic<Tick> LastArrivalTick{0};
    std::atomic<bool> AwaitingFirstBuffer{false};
    std::atomic<bool> Recording{false};
    // The capture format as a WAV file records it.
    WaveFormatRecord Format;

private:
    // Running and Closing live in one byte so the handler clears both in one store.
    static constexpr std::uint8_t kRunning = 1;
    static constexpr std::uint8_t kClosing = 2;

    void WaitForHandlerAcknowledgement();
    bool OpenStream();
    void OnOutputPlaying(bool playing);
    // Captures again after a rest, which counts the block periods it lasted.
    void EndRest(const char* why);

    CaptureStreamFactory StreamFactory;
    std::unique_ptr<CaptureStream> Stream;
    std::atomic<std::uint8_t> Flags{0};
    bool Initialised = false;

    OutputActivityFactory ActivityFactory;
    std::function<bool()> MayRest;
    std::unique_ptr<OutputActivity> Activity;
    // Tells apart the answers of a watch that has ended meanwhile.
    std::uint64_t WatchGeneration = 0;
    bool OutputPlaying = true;
    bool Resting = false;
    Tick RestStartTick = 0;
    std::int32_t RestedBlocks = 0;

    // Three block slots: the handler fills `WriteSlot` alone, then swaps it with
    // `ReadySlot` under the lock; delivery swaps `ReadySlot` with `DeliverSlot`.
    // Newest wins and no block is read while it is written.
    mutable std::mutex HandOver;
    std::unique_ptr<std::array<StereoSampleBlock, 3>> Slots;
    int WriteSlot = 0;
    int ReadySlot = 1;
    int DeliverSlot = 2;
    bool BlockReady = false;
    const std::int32_t* Pair[2] = {nullptr, nullptr};
    std::vector<std::uint8_t> LatestRaw;
    // Replaced only on the main thread, under HandOver; the handler appends under it.
    std::unique_ptr<RecordingSpool> Spool;
    std::shared_ptr<RecordingFolder> Recordings;
};

} // namespace levora
