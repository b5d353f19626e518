#pragma once

#include "platform/audio/OutputActivity.h"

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

} // namespace levora::testing
