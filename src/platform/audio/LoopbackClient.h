#pragma once

#include "core/audio/LoopbackGather.h"
#include "core/common/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace levora {

// A loopback capture of the default output as bound when it was opened: its mix
// format, start and stop, the device check, and its packets.
class LoopbackClient : public LoopbackPacketSource {
public:
    virtual LoopbackFormat Format() const = 0;
    virtual Status Start() = 0;
    virtual Status Stop() = 0;
    // The device check: the captured output is still there and still the default.
    virtual bool IsStillDefault() = 0;
    // `wake` runs on the capture's own thread each time the packets waiting reach
    // `frames`; it must not block.
    virtual void WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) = 0;
    virtual std::int64_t WaitingFrames() = 0;
};

// Why a loopback client could not be opened: the step, which names the user's
// sentence, and the technical cause for the log.
struct LoopbackOpenError {
    LoopbackOpenFailure step = LoopbackOpenFailure::Server;
    std::string cause;
};

// Opens a client on the then-default output.
using LoopbackClientFactory =
    std::function<Result<std::unique_ptr<LoopbackClient>, LoopbackOpenError>()>;

} // namespace levora
