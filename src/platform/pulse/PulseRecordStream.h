#pragma once

#include "platform/pulse/PulseConnection.h"

#include <pulse/stream.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace levora {

// A connected record stream. The handlers run on the PulseAudio thread with the
// main loop locked: onData for every piece of data (`data` null for a hole of
// `bytes` bytes), then onReadDone (may be empty) once all that was readable at this
// wake-up has been handed over. The pieces of one wake-up are handed over together,
// after the wake-up's reads.
class PulseRecordStream {
public:
    using DataHandler = std::function<void(const void* data, std::size_t bytes)>;

    struct Options {
        std::string name; // shown by the server, e.g. in pactl list
        pa_sample_spec spec{};
        std::optional<pa_channel_map> channelMap; // the default map for the channel count
        pa_buffer_attr buffer{};
        std::string device; // source name; empty for the server's default
        pa_stream_flags_t flags = PA_STREAM_NOFLAGS;
        // How often the data is wanted: reads of the whole connection may then be
        // held back this long (see PulseReadPacer). 0 reads as soon as data comes.
        pa_usec_t dataWantedEvery = 0;
    };

    // Connects within the bounded wait; the failure holds the step and the
    // server's reason.
    static Result<std::unique_ptr<PulseRecordStream>>
    Open(std::shared_ptr<PulseConnection> connection, const Options& options, DataHandler onData,
         std::function<void()> onReadDone);
    // Disconnects; once it returns the handler is never called again.
    ~PulseRecordStream();
    PulseRecordStream(const PulseRecordStream&) = delete;
    PulseRecordStream& operator=(const PulseRecordStream&) = delete;

    const std::shared_ptr<PulseConnection>& Connection() const { return connection_; }
    // Requires the lock.
    bool IsReady() const;
    // Pauses or resumes the recording and waits for the server's answer (takes the lock).
    Status Cork(bool corked);

private:
    PulseRecordStream(std::shared_ptr<PulseConnection> connection, DataHandler onData,
                      std::function<void()> onReadDone)
        : connection_(std::move(connection)), onData_(std::move(onData)),
          onReadDone_(std::move(onReadDone)) {}
    static void OnState(pa_stream* stream, void* userdata);
    static void OnRead(pa_stream* stream, std::size_t bytes, void* userdata);
    static void OnHandOver(pa_mainloop_api* api, pa_defer_event* event, void* userdata);
    void HandOver();

    std::shared_ptr<PulseConnection> connection_;
    DataHandler onData_;
    std::function<void()> onReadDone_;
    pa_stream* stream_ = nullptr;
    pa_defer_event* handOver_ = nullptr;
    int pacing_ = -1;
};

} // namespace levora
