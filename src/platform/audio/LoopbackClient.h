#pragma once

#include "audio/LoopbackGather.h"

#include <functional>
#include <memory>

namespace levora {

// A loopback capture of the default output as bound when it was opened: its mix
// format, start and stop, the device check, and its packets.
class LoopbackClient : public LoopbackPacketSource {
public:
    virtual LoopbackFormat Format() const = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // The device check: the captured output is still there and still the default.
    virtual bool IsStillDefault() = 0;
};

// Opens a client on the then-default output; null with the failed step otherwise.
using LoopbackClientFactory =
    std::function<std::unique_ptr<LoopbackClient>(LoopbackOpenFailure& failure)>;

} // namespace levora
