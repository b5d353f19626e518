#pragma once

#include "platform/audio/CaptureDevice.h"
#include "platform/audio/OutputActivity.h"

#include <functional>
#include <memory>

namespace levora::testing {

// What a test sees of the output watches a device makes: it tells whether anything
// plays, from whatever thread it likes, and can make the watch lose the server.
class FakeOutputLine : public std::enable_shared_from_this<FakeOutputLine> {
public:
    bool healthy = true;
    int watches = 0;

    // False when no watch is open.
    bool Tell(bool playing) {
        if (!listener) {
            return false;
        }
        listener(playing);
        return true;
    }
    OutputActivityFactory Factory();

    OutputActivityListener listener;
};

class FakeOutputActivity : public OutputActivity {
public:
    explicit FakeOutputActivity(std::shared_ptr<FakeOutputLine> line) : line_(std::move(line)) {}
    ~FakeOutputActivity() override { line_->listener = nullptr; }
    bool IsHealthy() override { return line_->healthy; }

private:
    std::shared_ptr<FakeOutputLine> line_;
};

inline OutputActivityFactory FakeOutputLine::Factory() {
    return [line = shared_from_this()](OutputActivityListener told) {
        line->listener = std::move(told);
        ++line->watches;
        return std::make_unique<FakeOutputActivity>(line);
    };
}

// Gives `device` a fake watch and the rest condition `mayRest`; the watch opens
// with the device's next Start.
inline std::shared_ptr<FakeOutputLine> WatchOutputOf(CaptureDevice& device,
                                                      std::function<bool()> mayRest) {
    auto line = std::make_shared<FakeOutputLine>();
    device.SetOutputActivity(line->Factory());
    device.SetRestCondition(std::move(mayRest));
    return line;
}

} // namespace levora::testing
