/*
 * Captures the monitor of the PulseAudio default sink and feeds its float samples into a packet
 * queue that the loopback gather reads through this client. Open asks the server for its default
 * sink and reads that sink's format, monitor and volume properties under the mainloop lock. It
 * then sizes the queue from the block period, opens a corked record stream on the monitor,
 * subscribes to server and sink events and follows the sink's volume. Those callbacks keep
 * currentDefault_, sinkExists_ and gains_ up to date, and OnData scales each fragment by gains_
 * before pushing it. The destructor detaches from the shared connection under its lock.
 */
#include "platform/audio/pulse/PulseLoopbackClient.h"

#include "core/audio/LoopbackSamples.h"
#include "platform/common/LogCategories.h"
#include "platform/pulse/PulseSinkWatch.h"

#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cstring>

namespace levora {

namespace {

// Filled by the server-info callback; both names stay empty when the server answers with no info.
struct ServerQuery {
    std::string serverName;
    std::string defaultSink;
};

// found stays false unless the callback delivers a real sink entry, so a sink that vanished
// between the two queries is told apart from one without a monitor.
struct SinkQuery {
    bool found = false;
    std::uint32_t index = PA_INVALID_INDEX;
    pa_sample_spec spec{};
    pa_channel_map map{};
    std::string monitor;
    bool hardwareVolume = false;
    std::string monitorChannelVolumes;
};

// A missing field reads as an empty string; building a std::string from a null pointer would be
// undefined.
std::string Text(const char* text) {
    return text != nullptr ? text : std::string();
}

Unexpected<LoopbackOpenError> OpenFailed(LoopbackOpenFailure step, std::string cause) {
    return Unexpected(LoopbackOpenError{step, std::move(cause)});
}

} // namespace

Result<std::unique_ptr<PulseLoopbackClient>, LoopbackOpenError>
PulseLoopbackClient::Open(std::int32_t blockPeriodMs) {
    // The client lives on the heap from the start, so the raw pointer handed to the callbacks
    // below stays valid for the whole lifetime of the returned object.
    std::unique_ptr<PulseLoopbackClient> self(new PulseLoopbackClient());
    Result<std::shared_ptr<PulseConnection>> connection = PulseConnection::Shared();
    if (!connection) {
        return OpenFailed(LoopbackOpenFailure::Server, std::move(connection).error());
    }
    self->connection_ = std::move(*connection);
    PulseConnection& pulse = *self->connection_;
    SinkQuery sink;
    {
        // Both queries run with the mainloop locked; the lock ends with this block, before the
        // stream is opened.
        PulseLock lock(pulse.Mainloop());
        ServerQuery server;
        const PulseOperation serverInfo(pa_context_get_server_info(
            pulse.Context(),
            [](pa_context*, const pa_server_info* info, void* userdata) {
                if (info != nullptr) {
                    auto* query = static_cast<ServerQuery*>(userdata);
                    query->serverName = Text(info->server_name);
                    query->defaultSink = Text(info->default_sink_name);
                }
            },
            &server));
        if (const Status answered = pulse.Await(serverInfo); !answered) {
            return OpenFailed(LoopbackOpenFailure::DefaultOutput,
                              "cannot ask the sound server for its default output: " +
                                  answered.error());
        }
        // The server answered but names no default sink, so there is nothing to capture.
        if (server.defaultSink.empty()) {
            return OpenFailed(LoopbackOpenFailure::DefaultOutput,
                              "the sound server has no default output");
        }
        self->serverName_ = server.serverName;
        self->sink_ = server.defaultSink;
        // currentDefault_ starts equal to sink_, so OnData passes data until a server change
        // reports another default.
        self->currentDefault_ = server.defaultSink;

        const PulseOperation sinkInfo(pa_context_get_sink_info_by_name(
            pulse.Context(), self->sink_.c_str(),
            [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
                // The callback runs once more with eol set and no info; only the real entry fills
                // the query.
                if (eol == 0 && info != nullptr) {
                    auto* query = static_cast<SinkQuery*>(userdata);
                    query->found = true;
                    query->index = info->index;
                    query->spec = info->sample_spec;
                    query->map = info->channel_map;
                    query->monitor = Text(info->monitor_source_name);
                    query->hardwareVolume = (info->flags & PA_SINK_HW_VOLUME_CTRL) != 0;
                    query->monitorChannelVolumes =
                        Text(pa_proplist_gets(info->proplist, "monitor.channel-volumes"));
                }
            },
            &sink));
        if (const Status answered = pulse.Await(sinkInfo); !answered) {
            return OpenFailed(LoopbackOpenFailure::Activate,
                              "cannot read the output " + self->sink_ + ": " + answered.error());
        }
        if (!sink.found || sink.monitor.empty()) {
            return OpenFailed(LoopbackOpenFailure::Activate,
                              "the output " + self->sink_ +
                                  (sink.found ? " has no monitor" : " has gone"));
        }
        // The channel map must match the spec's channel count, because gains_ and
        // ApplyChannelGains work per channel.
        if (!pa_sample_spec_valid(&sink.spec) || !pa_channel_map_valid(&sink.map) ||
            sink.map.channels != sink.spec.channels) {
            return OpenFailed(LoopbackOpenFailure::MixFormat,
                              "the output " + self->sink_ + " has no usable sample format");
        }
        self->sinkIndex_ = sink.index;
        self->tap_ =
            MonitorTapOf(self->serverName_, sink.hardwareVolume, sink.monitorChannelVolumes);
        // 32 bits because the stream below asks for float32 samples.
        self->format_ = {static_cast<std::int32_t>(sink.spec.rate),
                         static_cast<std::int32_t>(sink.spec.channels), 32};
        // Unity gains until the sink watch reports the first volume.
        self->gains_.assign(sink.spec.channels, 1.0F);
        const std::int32_t samplesPerBlock =
            SamplesPerBlockOf(blockPeriodMs, self->format_.Channels, self->format_.SampleRate);
        // One packet per block: a gathering then takes exactly one block, however the
        // server cuts the sound. Two blocks may wait, as the endpoint buffer of
        // Windows holds two block periods.
        const std::int32_t blockFrames = LoopbackBlockFrames(samplesPerBlock, self->format_.Channels);
        // Each frame is one float per channel: stereo gives 8 bytes. Room for two blocks, with a
        // wake once one block waits.
        self->queue_ = std::make_unique<LoopbackPacketQueue>(4 * self->format_.Channels,
                                                             blockFrames, 2 * blockFrames);
    }

    PulseRecordStream::Options options;
    options.name = "Levora loopback";
    options.spec = {PA_SAMPLE_FLOAT32NE, sink.spec.rate, sink.spec.channels};
    options.channelMap = sink.map;
    options.device = sink.monitor;
    options.buffer.maxlength = static_cast<std::uint32_t>(-1);
    // Half a block per server fragment: the server wakes us 16 times a second, and
    // every second fragment or so completes a block, when the main thread is woken.
    const auto fragmentUsec = static_cast<pa_usec_t>(blockPeriodMs) * PA_USEC_PER_MSEC / 2;
    options.buffer.fragsize =
        static_cast<std::uint32_t>(pa_usec_to_bytes(fragmentUsec, &options.spec));
    // The same when another client runs the monitor with shorter fragments.
    options.dataWantedEvery = fragmentUsec;
    options.buffer.tlength = static_cast<std::uint32_t>(-1);
    options.buffer.prebuf = static_cast<std::uint32_t>(-1);
    options.buffer.minreq = static_cast<std::uint32_t>(-1);
    // Stays on this monitor: when the sink goes, the stream ends with it.
    options.flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED |
                                                   PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    // Captured by the data, subscription and volume callbacks; the destructor removes the
    // subscription and the follow and cancels pending requests so none of them outlives the
    // client.
    PulseLoopbackClient* raw = self.get();
    Result<std::unique_ptr<PulseRecordStream>> stream = PulseRecordStream::Open(
        self->connection_, options,
        [raw](const void* data, std::size_t bytes) { raw->OnData(data, bytes); }, nullptr);
    if (!stream) {
        return OpenFailed(LoopbackOpenFailure::Stream, std::move(stream).error());
    }
    self->stream_ = std::move(*stream);
    qCInfo(levoraAudio, "loopback capture of %s (%s) on %s, %s", self->sink_.c_str(),
           sink.monitor.c_str(), self->serverName_.c_str(),
           self->tap_ == MonitorTap::AfterVolume ? "the volume taken back out of its monitor"
                                                 : "its monitor before the volume");

    // The lock is taken again for the subscription, the request and the follow.
    PulseLock lock(pulse.Mainloop());
    self->subscription_ = pulse.Subscribe(
        [raw](pa_subscription_event_type_t event, std::uint32_t index) {
            raw->OnSubscription(event, index);
        });
    // Whatever changed before the subscription took effect is read once more;
    // following the sink also brings its volume.
    self->RequestServerInfo();
    self->following_ = pulse.SinkWatch().Follow(
        self->sinkIndex_,
        [raw](const pa_cvolume& volume, bool muted) { raw->TakeVolume(volume, muted); });
    return self;
}

PulseLoopbackClient::~PulseLoopbackClient() {
    // connection_ is null only when Open failed before getting a connection, and then nothing was
    // registered.
    if (connection_ != nullptr) {
        // The connection is shared and lives on: nothing of it may call us again.
        PulseLock lock(connection_->Mainloop());
        connection_->Unsubscribe(subscription_);
        connection_->SinkWatch().Unfollow(following_);
        requests_.CancelAll();
    }
}

Status PulseLoopbackClient::Start() {
    return stream_->Cork(false);
}

Status PulseLoopbackClient::Stop() {
    return stream_->Cork(true);
}

bool PulseLoopbackClient::IsStillDefault() {
    // currentDefault_ and sinkExists_ are written by connection callbacks, so they are read under
    // the lock.
    PulseLock lock(connection_->Mainloop());
    return IsHealthy() && IsStillDefaultOutput(sink_, currentDefault_, sinkExists_);
}

void PulseLoopbackClient::WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) {
    queue_->WakeWhenWaiting(frames, std::move(wake));
}

std::int64_t PulseLoopbackClient::WaitingFrames() {
    return queue_->WaitingFrames();
}

bool PulseLoopbackClient::GetNextPacketSize(std::int32_t& frames) {
    {
        // The lock covers only the health check; the queue is read outside it.
        PulseLock lock(connection_->Mainloop());
        if (!IsHealthy()) {
            return false;
        }
    }
    return queue_->GetNextPacketSize(frames);
}

bool PulseLoopbackClient::GetBuffer(LoopbackPacket& packet) {
    return queue_->GetBuffer(packet);
}

bool PulseLoopbackClient::ReleaseBuffer(std::int32_t frames) {
    return queue_->ReleaseBuffer(frames);
}

bool PulseLoopbackClient::IsHealthy() const {
    // Turns false once the sink's removal event arrives or either the connection or the stream
    // stops being ready.
    return sinkExists_ && connection_->IsReady() && stream_ != nullptr && stream_->IsReady();
}

void PulseLoopbackClient::OnSubscription(pa_subscription_event_type_t event,
                                         std::uint32_t index) {
    // The event packs a facility and a change type; only sink removal and any server change matter
    // here.
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        RequestServerInfo();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == sinkIndex_ &&
               type == PA_SUBSCRIPTION_EVENT_REMOVE) {
        // Its volume changes come through the sink watch.
        sinkExists_ = false;
        qCInfo(levoraAudio, "the captured output %s was removed", sink_.c_str());
    }
}

void PulseLoopbackClient::RequestServerInfo() {
    requests_.Add(pa_context_get_server_info(connection_->Context(), OnServerInfo, this));
}

void PulseLoopbackClient::OnServerInfo(pa_context* /*context*/, const pa_server_info* info,
                                       void* userdata) {
    auto* self = static_cast<PulseLoopbackClient*>(userdata);
    // Null info is ignored, and a repeated answer with the same default neither changes nor logs
    // anything.
    if (info != nullptr && Text(info->default_sink_name) != self->currentDefault_) {
        self->currentDefault_ = Text(info->default_sink_name);
        qCInfo(levoraAudio, "the default output is now %s (capturing %s)",
               self->currentDefault_.c_str(), self->sink_.c_str());
    }
}

void PulseLoopbackClient::TakeVolume(const pa_cvolume& volume, bool muted) {
    std::vector<double> linear(gains_.size());
    for (std::size_t c = 0; c < linear.size(); ++c) {
        // A volume with fewer channels than the mix reuses its last channel: one volume channel
        // and two gains both read values[0].
        const std::size_t channel = std::min<std::size_t>(c, volume.channels - 1U);
        linear[c] = pa_sw_volume_to_linear(volume.values[channel]);
    }
    // The gains are replaced as a whole; tap_ decides how volume and mute turn into them.
    gains_ = MixRecoveryGains(tap_, linear, muted);
}

void PulseLoopbackClient::OnData(const void* data, std::size_t bytes) {
    // The monitor of a sink that is no longer the default is not what plays.
    if (currentDefault_ != sink_) {
        return;
    }
    if (data == nullptr) {
        // A hole in the stream is passed on with its length so the queue can account for it.
        queue_->Push(nullptr, bytes);
        return;
    }
    // A trailing partial float is dropped; the copy is needed because the server's buffer is
    // read-only and the gains are applied in place.
    const std::size_t samples = bytes / sizeof(float);
    scratch_.resize(samples);
    std::memcpy(scratch_.data(), data, samples * sizeof(float));
    // Frames are samples per channel: 9600 stereo samples make 4800 frames.
    ApplyChannelGains(scratch_.data(), samples / gains_.size(), gains_);
    queue_->Push(reinterpret_cast<const std::uint8_t*>(scratch_.data()), samples * sizeof(float));
}

LoopbackClientFactory PulseLoopbackClientFactory(std::int32_t blockPeriodMs) {
    // Turns the concrete client into the interface the device holds and passes an open error
    // through unchanged.
    return [blockPeriodMs]() -> Result<std::unique_ptr<LoopbackClient>, LoopbackOpenError> {
        auto opened = PulseLoopbackClient::Open(blockPeriodMs);
        if (!opened) {
            return Unexpected(std::move(opened).error());
        }
        return std::unique_ptr<LoopbackClient>(std::move(*opened));
    };
}

} // namespace levora
