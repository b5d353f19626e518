#pragma once

#include "platform/audio/OutputActivity.h"
#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseRequests.h"

#include <pulse/introspect.h>

#include <cstdint>
#include <memory>

namespace levora {

// Watches whether any stream plays into the sink a capture hears: the server's
// default sink, or the sink whose monitor is the default source (any other default
// source counts as always playing). A sink with only monitor recorders attached is
// IDLE on PulseAudio and PipeWire alike; a stream that plays makes it RUNNING. So
// "playing" is an uncorked sink input on that sink, read from the stream list,
// which (unlike the sink's own state) is not asked again on every volume change.
class PulseOutputActivity : public OutputActivity {
public:
    enum class Heard { DefaultSink, DefaultSourceMonitor };

    static Result<std::unique_ptr<PulseOutputActivity>> Open(Heard heard,
                                                             OutputActivityListener listener);
    ~PulseOutputActivity() override;
    PulseOutputActivity(const PulseOutputActivity&) = delete;
    PulseOutputActivity& operator=(const PulseOutputActivity&) = delete;

    bool IsHealthy() override;

private:
    PulseOutputActivity(Heard heard, OutputActivityListener listener)
        : heard_(heard), listener_(std::move(listener)) {}

    // These run on the server's thread with the main loop locked.
    void OnEvent(pa_subscription_event_type_t event);
    // One round asks for the heard sink, then for the streams; events during a round
    // ask for another once it ends.
    void Ask();
    void AskStreams(std::uint32_t sink);
    void Tell(bool playing);
    static void OnSink(pa_context* context, const pa_sink_info* info, int eol, void* userdata);
    static void OnSource(pa_context* context, const pa_source_info* info, int eol, void* userdata);
    static void OnStream(pa_context* context, const pa_sink_input_info* info, int eol,
                         void* userdata);

    const Heard heard_;
    const OutputActivityListener listener_;
    std::shared_ptr<PulseConnection> connection_;
    int subscription_ = -1;
    bool asking_ = false;
    bool askAgain_ = false;
    std::uint32_t sink_ = PA_INVALID_INDEX;
    bool sinkFound_ = false;
    int playingStreams_ = 0;
    PulseRequests requests_;
};

OutputActivityFactory PulseOutputActivityFactory(PulseOutputActivity::Heard heard);

} // namespace levora
