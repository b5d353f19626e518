#pragma once

#include <functional>
#include <memory>

namespace levora {

// Whether anything plays into the output that a capture hears, so that the capture
// can rest while nothing does and the sound server may suspend the output. A back
// end that cannot tell makes no watch, and capture then runs all the time.
class OutputActivity {
public:
    virtual ~OutputActivity() = default;
    // The watch still hears the sound server; a resting capture that has lost it
    // is restarted by the capture watch.
    virtual bool IsHealthy() = 0;
};

// Told on the watch's own thread whenever the answer may have changed (the same
// answer may come again); it must not block. No call comes after the watch ends.
using OutputActivityListener = std::function<void(bool playing)>;

using OutputActivityFactory =
    std::function<std::unique_ptr<OutputActivity>(OutputActivityListener listener)>;

} // namespace levora
