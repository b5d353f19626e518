/*
 * Opens a PulseAudio record stream on a shared connection under the main loop lock, waits a
 * bounded time for it to become ready, and then registers read pacing if asked. The read callback
 * only enables a deferred event. That event drains every readable fragment to onData and then
 * calls onReadDone, so the pieces of one wake-up arrive together after libpulse's reads. The
 * destructor undoes the setup under the lock: it stops pacing, frees the deferred event and clears
 * the callbacks before it disconnects and unreferences the stream. Cork sends a request and waits
 * for its answer.
 */
#include "platform/pulse/PulseRecordStream.h"

#include <utility>

namespace levora {

Result<std::unique_ptr<PulseRecordStream>>
PulseRecordStream::Open(std::shared_ptr<PulseConnection> connection, const Options& options,
                        DataHandler onData, std::function<void()> onReadDone) {
    // A null connection fails before anything is allocated or locked.
    if (connection == nullptr) {
        return Fail("PulseAudio: no connection");
    }
    // Because self is declared before the lock, an early return releases the lock first and then
    // destroys self; its destructor cleans up whatever was already made.
    std::unique_ptr<PulseRecordStream> self(
        new PulseRecordStream(std::move(connection), std::move(onData), std::move(onReadDone)));
    PulseConnection& pulse = *self->connection_;
    PulseLock lock(pulse.Mainloop());
    if (!pulse.IsReady()) {
        return Fail("PulseAudio: the sound server connection is lost");
    }
    // An empty channelMap passes null, so the server's default map for the spec's channel count
    // applies.
    const pa_channel_map* map = options.channelMap ? &*options.channelMap : nullptr;
    self->stream_ = pa_stream_new(pulse.Context(), options.name.c_str(), &options.spec, map);
    if (self->stream_ == nullptr) {
        return pulse.FailWithLastError("PulseAudio: cannot create a record stream");
    }
    pa_mainloop_api* api = pulse.Api();
    self->handOver_ = api->defer_new(api, OnHandOver, self.get());
    if (self->handOver_ == nullptr) {
        return Fail("PulseAudio: cannot create a record stream: no main loop event");
    }
    // The deferred event starts disabled; only OnRead enables it.
    api->defer_enable(self->handOver_, 0);
    pa_stream_set_state_callback(self->stream_, OnState, self.get());
    pa_stream_set_read_callback(self->stream_, OnRead, self.get());
    // An empty device name passes null, so the server picks its default source.
    const char* device = options.device.empty() ? nullptr : options.device.c_str();
    if (pa_stream_connect_record(self->stream_, device, &options.buffer, options.flags) < 0) {
        return pulse.FailWithLastError("PulseAudio: cannot start recording");
    }
    pa_stream* stream = self->stream_;
    // OnState's Signal makes WaitUntil check this again. A failed or terminated state also ends
    // the wait, and a timeout is caught by the state check below.
    pulse.WaitUntil(
        [stream] {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        },
        kPulseConnectTimeoutMs);
    if (pa_stream_get_state(stream) != PA_STREAM_READY) {
        return pulse.FailWithLastError("PulseAudio: the record stream did not start");
    }
    // Pacing is registered only once the stream is ready, so a failed open holds no pacing id;
    // pacing_ otherwise stays -1, which the destructor checks.
    if (options.dataWantedEvery > 0) {
        self->pacing_ = pulse.PaceReads(options.dataWantedEvery);
    }
    return self;
}

PulseRecordStream::~PulseRecordStream() {
    // stream_ is null only when Open failed before pa_stream_new, so nothing else exists yet.
    if (stream_ == nullptr) {
        return;
    }
    PulseLock lock(connection_->Mainloop());
    if (pacing_ >= 0) {
        connection_->StopPacing(pacing_);
    }
    if (handOver_ != nullptr) {
        connection_->Api()->defer_free(handOver_);
    }
    // The callbacks are cleared first, so the state change caused by the disconnect never reaches
    // this object while it is being freed.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    // A stream that has already failed or terminated is not disconnected again.
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        pa_stream_disconnect(stream_);
    }
    pa_stream_unref(stream_);
}

bool PulseRecordStream::IsReady() const {
    return stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

Status PulseRecordStream::Cork(bool corked) {
    const char* step = corked ? "PulseAudio: cannot pause the record stream"
                              : "PulseAudio: cannot resume the record stream";
    PulseLock lock(connection_->Mainloop());
    if (!IsReady()) {
        return Fail(std::string(step) + ": the stream has ended");
    }
    // The completion callback stores whether the server agreed; it is read only after Await has
    // succeeded.
    bool success = false;
    const PulseOperation operation(pa_stream_cork(
        stream_, corked ? 1 : 0,
        [](pa_stream* /*stream*/, int ok, void* userdata) {
            *static_cast<bool*>(userdata) = ok != 0;
        },
        &success));
    // An Await failure is reported with the step and its reason; success still false afterwards
    // means the server refused, and the context's last error gives the reason.
    if (const Status done = connection_->Await(operation); !done) {
        return Fail(std::string(step) + ": " + done.error());
    }
    if (!success) {
        return connection_->FailWithLastError(step);
    }
    return {};
}

void PulseRecordStream::OnState(pa_stream* /*stream*/, void* userdata) {
    // This only wakes the waiting thread, so WaitUntil in Open re-checks the stream state.
    static_cast<PulseRecordStream*>(userdata)->connection_->Signal();
}

void PulseRecordStream::OnRead(pa_stream* /*stream*/, std::size_t /*bytes*/, void* userdata) {
    // Called for every piece the server sends; a wake-up that reads several of them
    // hands them over once, after its reads.
    auto* self = static_cast<PulseRecordStream*>(userdata);
    // Enabling an event that is already enabled changes nothing, so several pieces read in one
    // wake-up lead to a single HandOver.
    self->connection_->Api()->defer_enable(self->handOver_, 1);
}

void PulseRecordStream::OnHandOver(pa_mainloop_api* api, pa_defer_event* event, void* userdata) {
    // Disabled first so it runs once per enabling; a later OnRead enables it again.
    api->defer_enable(event, 0);
    static_cast<PulseRecordStream*>(userdata)->HandOver();
}

void PulseRecordStream::HandOver() {
    while (pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t length = 0;
        // A null data pointer with a nonzero length is a hole and is passed on as is. A failed
        // peek or an empty buffer returns without calling onReadDone.
        if (pa_stream_peek(stream_, &data, &length) < 0 || length == 0) {
            return;
        }
        onData_(data, length);
        if (pa_stream_drop(stream_) < 0) {
            break;
        }
    }
    // Runs once per hand-over after the loop, also when a drop failed.
    if (onReadDone_) {
        onReadDone_();
    }
}

} // namespace levora
