#pragma once

#include <pulse/mainloop-api.h>

#include <functional>
#include <memory>
#include <vector>

namespace levora {

// A main loop API that stands between a context and the threaded main loop: every
// event is handed on to the loop's own API, and the input of the io events can be
// held back. Output still flows while input is held, and so do hang-ups and errors
// (poll reports them unasked), so a server that goes away is noticed at once.
//
// Each event is a small object of ours around the loop's own one, so that
// callbacks see this API and the event they were given, as libpulse checks. The
// loop frees these objects together with its events, also when the loop itself is
// freed: the gate must outlive the loop. Every call requires the main loop's lock.
class PulseInputGate {
public:
    // Runs on the loop's thread after an io callback that carried input.
    using InputHandler = std::function<void(int fd)>;

    explicit PulseInputGate(pa_mainloop_api* loop);
    ~PulseInputGate();
    PulseInputGate(const PulseInputGate&) = delete;
    PulseInputGate& operator=(const PulseInputGate&) = delete;

    pa_mainloop_api* Api() { return &api_; }
    void OnInput(InputHandler handler) { onInput_ = std::move(handler); }
    void HoldInput();
    void PassInput();
    bool IsInputHeld() const { return held_; }

private:
    struct IoEvent;
    struct TimeEvent;
    struct DeferEvent;

    static PulseInputGate& Of(pa_mainloop_api* api);
    pa_io_event_flags_t Allowed(pa_io_event_flags_t wanted) const;
    void SetHeld(bool held);

    static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                              pa_io_event_cb_t callback, void* userdata);
    static void IoEnable(pa_io_event* event, pa_io_event_flags_t events);
    static void IoFree(pa_io_event* event);
    static void IoSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback);
    static void OnIo(pa_mainloop_api* loop, pa_io_event* real, int fd, pa_io_event_flags_t events,
                     void* userdata);
    static void OnIoDestroyed(pa_mainloop_api* loop, pa_io_event* real, void* userdata);

    static pa_time_event* TimeNew(pa_mainloop_api* api, const struct timeval* tv,
                                  pa_time_event_cb_t callback, void* userdata);
    static void TimeRestart(pa_time_event* event, const struct timeval* tv);
    static void TimeFree(pa_time_event* event);
    static void TimeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback);
    static void OnTime(pa_mainloop_api* loop, pa_time_event* real, const struct timeval* tv,
                       void* userdata);
    static void OnTimeDestroyed(pa_mainloop_api* loop, pa_time_event* real, void* userdata);

    static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                    void* userdata);
    static void DeferEnable(pa_defer_event* event, int enabled);
    static void DeferFree(pa_defer_event* event);
    static void DeferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t callback);
    static void OnDefer(pa_mainloop_api* loop, pa_defer_event* real, void* userdata);
    static void OnDeferDestroyed(pa_mainloop_api* loop, pa_defer_event* real, void* userdata);

    static void Quit(pa_mainloop_api* api, int retval);

    pa_mainloop_api* loop_;
    pa_mainloop_api api_{};
    bool held_ = false;
    InputHandler onInput_;
    std::vector<std::unique_ptr<IoEvent>> ioEvents_;
    std::vector<std::unique_ptr<TimeEvent>> timeEvents_;
    std::vector<std::unique_ptr<DeferEvent>> deferEvents_;
};

} // namespace levora
