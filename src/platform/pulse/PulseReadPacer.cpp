#include "platform/pulse/PulseReadPacer.h"

#include <pulse/timeval.h>

#include <poll.h>

#include <algorithm>

namespace levora {

namespace {

// libpulse reads one piece of a message per callback; the wake-up is over once
// nothing more waits on the descriptor.
bool HasInputWaiting(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN) != 0;
}

} // namespace

PulseReadPacer::PulseReadPacer(pa_mainloop_api* loop) : loop_(loop), gate_(loop) {
    gate_.OnInput([this](int fd) { AfterInput(fd); });
}

int PulseReadPacer::Pace(pa_usec_t period) {
    const int id = nextId_++;
    periods_.emplace(id, period);
    return id;
}

void PulseReadPacer::Unpace(int id) {
    periods_.erase(id);
    if (periods_.empty()) {
        gate_.PassInput();
    }
}

PulseReadPacer::Waiter::Waiter(PulseReadPacer& pacer) : pacer_(pacer) {
    ++pacer_.waiters_;
    pacer_.gate_.PassInput();
}

PulseReadPacer::Waiter::~Waiter() {
    --pacer_.waiters_;
}

void PulseReadPacer::AfterInput(int fd) {
    if (periods_.empty() || waiters_ > 0 || gate_.IsInputHeld() || HasInputWaiting(fd)) {
        return;
    }
    const pa_usec_t period =
        std::min_element(periods_.begin(), periods_.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->second;
    // A wall-clock time: the loop turns it into its monotonic clock at once.
    timeval end{};
    if (pa_gettimeofday(&end) == nullptr) {
        return;
    }
    pa_timeval_add(&end, period);
    if (periodOver_ == nullptr) {
        periodOver_ = loop_->time_new(loop_, &end, OnPeriodOver, this);
    } else {
        loop_->time_restart(periodOver_, &end);
    }
    // Without a timer nothing would let the input through again.
    if (periodOver_ != nullptr) {
        gate_.HoldInput();
    }
}

void PulseReadPacer::OnPeriodOver(pa_mainloop_api* /*loop*/, pa_time_event* /*event*/,
                                  const struct timeval* /*tv*/, void* userdata) {
    static_cast<PulseReadPacer*>(userdata)->gate_.PassInput();
}

} // namespace levora
