#pragma once

#include "platform/outputs/OutputWatch.h"
#include "platform/pulse/PulseRequests.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace levora {

class PulseConnection;

// The default sink and the sink inputs playing into it, on the shared
// connection. Every server or sink input event asks the server afresh (server
// info, then the default sink, then the sink inputs); events that come while
// an answer is awaited are folded into one more round. A lost server is looked
// for again every few seconds; meanwhile the state is empty.
class PulseOutputWatch final : public OutputWatch {
public:
    static constexpr int kReconnectMs = 2000;

    PulseOutputWatch();
    ~PulseOutputWatch() override;
    PulseOutputWatch(const PulseOutputWatch&) = delete;
    PulseOutputWatch& operator=(const PulseOutputWatch&) = delete;

    void Start(Listener changed) override;

private:
    // Main thread.
    void Connect();
    void Disconnect();
    void CheckConnection();
    void Deliver(const OutputState& state);

    // The main loop's lock held.
    void OnEvent(pa_subscription_event_type_t event);
    void Refresh();
    void Finish();
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* userdata);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* userdata);
    static void OnSinkInput(pa_context* context, const pa_sink_input_info* info, int eol,
                            void* userdata);

    Listener changed_;
    // Answers posted from the sound server's thread land here; pending ones
    // are dropped with it.
    QObject receiver_;
    QTimer reconnect_;
    std::shared_ptr<PulseConnection> connection_;
    int subscription_ = -1;
    OutputState delivered_;

    // Under the lock.
    PulseRequests requests_;
    OutputState gathering_;
    std::uint32_t sinkIndex_ = 0;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

} // namespace levora
