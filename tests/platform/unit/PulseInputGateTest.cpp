/*
 * Tests a gate placed in front of a PulseAudio main loop API that can hold back input readiness on
 * io events while output and hang-up still get through. The fixture builds a real pa_mainloop over
 * a nonblocking Unix socket pair, wraps its API in the gate, and records the descriptors the gate
 * reports through OnInput. Tests create events through the gate's API, write to the far end of the
 * pair and spin the loop. They also check that callbacks get the gate's API and their own event
 * pointers, even when an event frees itself inside its callback.
 */
#include "platform/pulse/PulseInputGate.h"

#include <gtest/gtest.h>
#include <pulse/mainloop.h>
#include <pulse/timeval.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

using namespace levora;

namespace {

// What the callbacks of one event saw.
struct Seen {
    pa_mainloop_api* api = nullptr;
    // The event pointer the callback was given, compared against the one io_new, time_new or
    // defer_new returned.
    void* event = nullptr;
    std::vector<pa_io_event_flags_t> flags;
    int destroyed = 0;
    // Makes OnIo free its event from within the callback, as libpulse does.
    bool freeInCallback = false;

    // True when any recorded callback carried any bit of flag.
    bool Any(pa_io_event_flags_t flag) const {
        for (const pa_io_event_flags_t f : flags) {
            if ((f & flag) != 0) {
                return true;
            }
        }
        return false;
    }
};

void OnIo(pa_mainloop_api* api, pa_io_event* event, int /*fd*/, pa_io_event_flags_t flags,
          void* userdata) {
    auto* seen = static_cast<Seen*>(userdata);
    seen->api = api;
    seen->event = event;
    seen->flags.push_back(flags);
    if (seen->freeInCallback) {
        api->io_free(event);
    }
}

void OnIoDestroyed(pa_mainloop_api* /*api*/, pa_io_event* /*event*/, void* userdata) {
    ++static_cast<Seen*>(userdata)->destroyed;
}

void OnTime(pa_mainloop_api* api, pa_time_event* event, const struct timeval* /*tv*/,
            void* userdata) {
    auto* seen = static_cast<Seen*>(userdata);
    seen->api = api;
    seen->event = event;
    // The timer and defer callbacks free their events, so each fires once and a defer event does
    // not repeat on every iteration.
    api->time_free(event);
}

void OnDefer(pa_mainloop_api* api, pa_defer_event* event, void* userdata) {
    auto* seen = static_cast<Seen*>(userdata);
    seen->api = api;
    seen->event = event;
    api->defer_free(event);
}

class PulseInputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ends_[0] is the watched end and ends_[1] the end written to.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends_.data()), 0);
        loop_.reset(pa_mainloop_new());
        ASSERT_NE(loop_, nullptr);
        gate_ = std::make_unique<PulseInputGate>(pa_mainloop_get_api(loop_.get()));
        gate_->OnInput([this](int fd) { inputFds_.push_back(fd); });
        api_ = gate_->Api();
    }

    void TearDown() override {
        // The loop goes first: it frees the gate's events.
        loop_.reset();
        gate_.reset();
        for (const int end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }

    void Spin() {
        for (int i = 0; i < 3; ++i) {
            // Timeout 0, so Spin never blocks, even when nothing is ready.
            pa_mainloop_iterate(loop_.get(), 0, nullptr);
        }
    }

    void Send() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }

    std::array<int, 2> ends_{-1, -1};
    std::unique_ptr<PulseInputGate> gate_;
    std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop_{nullptr, pa_mainloop_free};
    pa_mainloop_api* api_ = nullptr;
    std::vector<int> inputFds_;
};

TEST_F(PulseInputGateTest, HeldInputWaitsWhileOutputAndHangUpsComeThrough) {
    Seen seen;
    pa_io_event* event = api_->io_new(api_, ends_[0], PA_IO_EVENT_INPUT, OnIo, &seen);
    ASSERT_NE(event, nullptr);
    gate_->HoldInput();
    Send();
    Spin();
    // While input is held, the waiting byte is not reported at all.
    EXPECT_TRUE(seen.flags.empty());

    // Asking for output while held: output readiness fires, but input stays hidden even though
    // data waits.
    api_->io_enable(event, static_cast<pa_io_event_flags_t>(PA_IO_EVENT_INPUT | PA_IO_EVENT_OUTPUT));
    Spin();
    EXPECT_TRUE(seen.Any(PA_IO_EVENT_OUTPUT));
    EXPECT_FALSE(seen.Any(PA_IO_EVENT_INPUT));
    api_->io_enable(event, PA_IO_EVENT_INPUT);

    // Passing input lets the byte that has waited all along come through.
    gate_->PassInput();
    seen.flags.clear();
    Spin();
    EXPECT_TRUE(seen.Any(PA_IO_EVENT_INPUT));
    // libpulse checks that its callbacks get the API and event it made.
    EXPECT_EQ(seen.api, api_);
    EXPECT_EQ(seen.event, event);
    ASSERT_FALSE(inputFds_.empty());
    // The OnInput hook receives the watched descriptor.
    EXPECT_EQ(inputFds_.back(), ends_[0]);

    gate_->HoldInput();
    seen.flags.clear();
    ::close(ends_[1]);
    ends_[1] = -1;
    Spin();
    EXPECT_TRUE(seen.Any(PA_IO_EVENT_HANGUP));
    EXPECT_FALSE(seen.Any(PA_IO_EVENT_INPUT));
}

// libpulse frees an io event in its own callback and makes a new one at once.
TEST_F(PulseInputGateTest, AnEventMadeWhileHeldWaitsAndMayFreeItselfInItsCallback) {
    gate_->HoldInput();
    Send();
    Seen seen;
    seen.freeInCallback = true;
    pa_io_event* event = api_->io_new(api_, ends_[0], PA_IO_EVENT_INPUT, OnIo, &seen);
    ASSERT_NE(event, nullptr);
    // The destroy callback counts how often the event is freed.
    api_->io_set_destroy(event, OnIoDestroyed);
    Spin();
    EXPECT_TRUE(seen.flags.empty());

    gate_->PassInput();
    Spin();
    // Exactly one callback, then the event frees itself and its destroy callback runs once.
    EXPECT_EQ(seen.flags.size(), 1U);
    EXPECT_EQ(seen.destroyed, 1);
}

TEST_F(PulseInputGateTest, TimeAndDeferCallbacksGetTheGateAndTheirOwnEvent) {
    Seen timeSeen;
    timeval now{};
    // A time event due now, so the first spin fires it.
    pa_gettimeofday(&now);
    pa_time_event* timer = api_->time_new(api_, &now, OnTime, &timeSeen);
    Seen deferSeen;
    pa_defer_event* defer = api_->defer_new(api_, OnDefer, &deferSeen);
    Spin();
    EXPECT_EQ(timeSeen.api, api_);
    EXPECT_EQ(timeSeen.event, timer);
    EXPECT_EQ(deferSeen.api, api_);
    EXPECT_EQ(deferSeen.event, defer);
}

} // namespace
