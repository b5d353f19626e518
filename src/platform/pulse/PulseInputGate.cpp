/*
 * Provides a pa_mainloop_api that forwards each io, time and defer call to another loop's API,
 * wrapping each event in an object whose address is handed out as the API's event pointer.
 * Creation asks the wrapped loop for its event with a trampoline (OnIo, OnTime or OnDefer) and the
 * wrapper as userdata, and registers a destroy hook. The trampolines call the owner's callback
 * with this API and the wrapper. Wrappers live in one vector per kind and are erased only when the
 * wrapped loop reports its event destroyed, after the owner's destroy callback. While input is
 * held, each io event's flags lose PA_IO_EVENT_INPUT, both when set and when the hold changes.
 */
#include "platform/pulse/PulseInputGate.h"

#include <algorithm>

namespace levora {

// The loop's event behind each of ours. Our events are handed out as the opaque
// pa_*_event pointers the API deals in and turned back on every call.
struct PulseInputGate::IoEvent {
    PulseInputGate& gate;
    int fd;
    // The flags the owner asked for, before Allowed masks them; kept so PassInput can restore
    // input.
    pa_io_event_flags_t wanted;
    pa_io_event_cb_t callback;
    void* userdata;
    // The owner's destroy callback, set through IoSetDestroy and run by Forget.
    pa_io_event_destroy_cb_t destroy = nullptr;
    // The wrapped loop's event; a wrapper whose event could not be made is never kept.
    pa_io_event* real = nullptr;
    // Freed by its owner; the object itself goes when the loop lets go of `real`.
    bool freed = false;
};

// Time and defer events are never masked; they only forward.
struct PulseInputGate::TimeEvent {
    PulseInputGate& gate;
    pa_time_event_cb_t callback;
    void* userdata;
    pa_time_event_destroy_cb_t destroy = nullptr;
    pa_time_event* real = nullptr;
};

struct PulseInputGate::DeferEvent {
    PulseInputGate& gate;
    pa_defer_event_cb_t callback;
    void* userdata;
    pa_defer_event_destroy_cb_t destroy = nullptr;
    pa_defer_event* real = nullptr;
};

namespace {

// Keeps an event of ours once the loop has made its own; hands it out as the API's type.
template <typename Public, typename Event>
Public* Keep(std::vector<std::unique_ptr<Event>>& kept, std::unique_ptr<Event> event) {
    // A failed creation on the wrapped loop gives the caller null, and the unique_ptr frees the
    // wrapper.
    if (event->real == nullptr) {
        return nullptr;
    }
    kept.push_back(std::move(event));
    // Every API call casts this pointer back to Event, undoing the cast.
    return reinterpret_cast<Public*>(kept.back().get());
}

// The loop let go of the event behind ours: our owner hears it, then ours goes.
template <typename Public, typename Event>
void Forget(std::vector<std::unique_ptr<Event>>& kept, Event* ours) {
    // The owner's destroy callback sees this API and the wrapper, the pair it was given at
    // creation. Erasing comes last because it frees the wrapper, leaving ours dangling.
    if (ours->destroy != nullptr) {
        ours->destroy(ours->gate.Api(), reinterpret_cast<Public*>(ours), ours->userdata);
    }
    std::erase_if(kept, [ours](const std::unique_ptr<Event>& event) { return event.get() == ours; });
}

} // namespace

// Every slot of api_ is filled, so the context never reaches a null entry; userdata points back
// here so Of finds the gate from any call.
PulseInputGate::PulseInputGate(pa_mainloop_api* loop) : loop_(loop) {
    api_.userdata = this;
    api_.io_new = IoNew;
    api_.io_enable = IoEnable;
    api_.io_free = IoFree;
    api_.io_set_destroy = IoSetDestroy;
    api_.time_new = TimeNew;
    api_.time_restart = TimeRestart;
    api_.time_free = TimeFree;
    api_.time_set_destroy = TimeSetDestroy;
    api_.defer_new = DeferNew;
    api_.defer_enable = DeferEnable;
    api_.defer_free = DeferFree;
    api_.defer_set_destroy = DeferSetDestroy;
    api_.quit = Quit;
}

PulseInputGate::~PulseInputGate() = default;

PulseInputGate& PulseInputGate::Of(pa_mainloop_api* api) {
    return *static_cast<PulseInputGate*>(api->userdata);
}

pa_io_event_flags_t PulseInputGate::Allowed(pa_io_event_flags_t wanted) const {
    // Example: INPUT|HANGUP while held gives HANGUP only; when not held the flags pass unchanged.
    return held_ ? static_cast<pa_io_event_flags_t>(wanted & ~PA_IO_EVENT_INPUT) : wanted;
}

void PulseInputGate::HoldInput() {
    SetHeld(true);
}

void PulseInputGate::PassInput() {
    SetHeld(false);
}

void PulseInputGate::SetHeld(bool held) {
    // Does nothing when unchanged, so repeated holds do not re-enable every event.
    if (held_ == held) {
        return;
    }
    held_ = held;
    // From another thread this also wakes the loop, so it polls with the new set.
    for (const auto& event : ioEvents_) {
        // An event the owner freed is not touched again, though its wrapper stays until
        // OnIoDestroyed.
        if (!event->freed) {
            loop_->io_enable(event->real, Allowed(event->wanted));
        }
    }
}

pa_io_event* PulseInputGate::IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                                   pa_io_event_cb_t callback, void* userdata) {
    PulseInputGate& gate = Of(api);
    // Made before the real event so its address can be the real event's userdata.
    auto event = std::make_unique<IoEvent>(IoEvent{gate, fd, events, callback, userdata});
    // The real event starts with the masked flags, so one created while input is held starts held.
    event->real = gate.loop_->io_new(gate.loop_, fd, gate.Allowed(events), OnIo, event.get());
    if (event->real != nullptr) {
        gate.loop_->io_set_destroy(event->real, OnIoDestroyed);
    }
    return Keep<pa_io_event>(gate.ioEvents_, std::move(event));
}

void PulseInputGate::IoEnable(pa_io_event* event, pa_io_event_flags_t events) {
    auto* ours = reinterpret_cast<IoEvent*>(event);
    // wanted is updated even while held, so PassInput restores the latest flags, not those from
    // creation.
    ours->wanted = events;
    ours->gate.loop_->io_enable(ours->real, ours->gate.Allowed(events));
}

void PulseInputGate::IoFree(pa_io_event* event) {
    auto* ours = reinterpret_cast<IoEvent*>(event);
    // Marks it so SetHeld skips it; the wrapper itself is freed in OnIoDestroyed.
    ours->freed = true;
    ours->gate.loop_->io_free(ours->real);
}

void PulseInputGate::IoSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback) {
    reinterpret_cast<IoEvent*>(event)->destroy = callback;
}

void PulseInputGate::OnIo(pa_mainloop_api* /*loop*/, pa_io_event* /*real*/, int fd,
                          pa_io_event_flags_t events, void* userdata) {
    // The callback may free its event; the object stays until the loop lets go.
    auto* ours = static_cast<IoEvent*>(userdata);
    PulseInputGate& gate = ours->gate;
    // The owner's callback may free this event; ours stays valid because only OnIoDestroyed erases
    // it. onInput_ runs only when the delivered flags carried input.
    ours->callback(&gate.api_, reinterpret_cast<pa_io_event*>(ours), fd, events, ours->userdata);
    if ((events & PA_IO_EVENT_INPUT) != 0 && gate.onInput_) {
        gate.onInput_(fd);
    }
}

void PulseInputGate::OnIoDestroyed(pa_mainloop_api* /*loop*/, pa_io_event* /*real*/,
                                   void* userdata) {
    auto* ours = static_cast<IoEvent*>(userdata);
    Forget<pa_io_event>(ours->gate.ioEvents_, ours);
}

pa_time_event* PulseInputGate::TimeNew(pa_mainloop_api* api, const struct timeval* tv,
                                       pa_time_event_cb_t callback, void* userdata) {
    PulseInputGate& gate = Of(api);
    auto event = std::make_unique<TimeEvent>(TimeEvent{gate, callback, userdata});
    // The same pattern as IoNew, without masking: timers fire whether input is held or not.
    event->real = gate.loop_->time_new(gate.loop_, tv, OnTime, event.get());
    if (event->real != nullptr) {
        gate.loop_->time_set_destroy(event->real, OnTimeDestroyed);
    }
    return Keep<pa_time_event>(gate.timeEvents_, std::move(event));
}

void PulseInputGate::TimeRestart(pa_time_event* event, const struct timeval* tv) {
    auto* ours = reinterpret_cast<TimeEvent*>(event);
    ours->gate.loop_->time_restart(ours->real, tv);
}

void PulseInputGate::TimeFree(pa_time_event* event) {
    auto* ours = reinterpret_cast<TimeEvent*>(event);
    // The wrapper is not erased here but when the loop calls OnTimeDestroyed.
    ours->gate.loop_->time_free(ours->real);
}

void PulseInputGate::TimeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback) {
    reinterpret_cast<TimeEvent*>(event)->destroy = callback;
}

void PulseInputGate::OnTime(pa_mainloop_api* /*loop*/, pa_time_event* /*real*/,
                            const struct timeval* tv, void* userdata) {
    auto* ours = static_cast<TimeEvent*>(userdata);
    // The owner gets our API and wrapper, the pair libpulse compares against its own.
    ours->callback(&ours->gate.api_, reinterpret_cast<pa_time_event*>(ours), tv, ours->userdata);
}

void PulseInputGate::OnTimeDestroyed(pa_mainloop_api* /*loop*/, pa_time_event* /*real*/,
                                     void* userdata) {
    auto* ours = static_cast<TimeEvent*>(userdata);
    Forget<pa_time_event>(ours->gate.timeEvents_, ours);
}

pa_defer_event* PulseInputGate::DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                         void* userdata) {
    PulseInputGate& gate = Of(api);
    auto event = std::make_unique<DeferEvent>(DeferEvent{gate, callback, userdata});
    event->real = gate.loop_->defer_new(gate.loop_, OnDefer, event.get());
    if (event->real != nullptr) {
        gate.loop_->defer_set_destroy(event->real, OnDeferDestroyed);
    }
    return Keep<pa_defer_event>(gate.deferEvents_, std::move(event));
}

void PulseInputGate::DeferEnable(pa_defer_event* event, int enabled) {
    auto* ours = reinterpret_cast<DeferEvent*>(event);
    ours->gate.loop_->defer_enable(ours->real, enabled);
}

void PulseInputGate::DeferFree(pa_defer_event* event) {
    auto* ours = reinterpret_cast<DeferEvent*>(event);
    // As with time events, the wrapper goes only in OnDeferDestroyed.
    ours->gate.loop_->defer_free(ours->real);
}

void PulseInputGate::DeferSetDestroy(pa_defer_event* event,
                                     pa_defer_event_destroy_cb_t callback) {
    reinterpret_cast<DeferEvent*>(event)->destroy = callback;
}

void PulseInputGate::OnDefer(pa_mainloop_api* /*loop*/, pa_defer_event* /*real*/,
                             void* userdata) {
    auto* ours = static_cast<DeferEvent*>(userdata);
    ours->callback(&ours->gate.api_, reinterpret_cast<pa_defer_event*>(ours), ours->userdata);
}

void PulseInputGate::OnDeferDestroyed(pa_mainloop_api* /*loop*/, pa_defer_event* /*real*/,
                                      void* userdata) {
    auto* ours = static_cast<DeferEvent*>(userdata);
    Forget<pa_defer_event>(ours->gate.deferEvents_, ours);
}

// Passed straight to the wrapped loop.
void PulseInputGate::Quit(pa_mainloop_api* api, int retval) {
    PulseInputGate& gate = Of(api);
    gate.loop_->quit(gate.loop_, retval);
}

} // namespace levora
