#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levora {

// The mix format of the loopback capture.
struct LoopbackFormat {
    std::int32_t SampleRate = 0;
    std::int32_t Channels = 0;
    std::int32_t BitsPerSample = 0;
};

// One captured packet; its data stays valid until it is released.
struct LoopbackPacket {
    const std::uint8_t* Data = nullptr;
    std::int32_t Frames = 0;
    bool Silent = false;        // treat the data as all zeros
    bool Discontinuity = false; // sound was lost before this packet
};

// Where the packets of a loopback capture come from, one at a time: ask the size
// of the next packet, get it, release it. Every call reports failure by false.
class LoopbackPacketSource {
public:
    virtual ~LoopbackPacketSource() = default;
    // Frames in the next packet, 0 when none is waiting.
    virtual bool GetNextPacketSize(std::int32_t& frames) = 0;
    // The next packet; a packet of 0 frames when none is waiting.
    virtual bool GetBuffer(LoopbackPacket& packet) = 0;
    virtual bool ReleaseBuffer(std::int32_t frames) = 0;
};

// What the gathering needs from the device around it.
class LoopbackGatherHost {
public:
    virtual ~LoopbackGatherHost() = default;
    // The packet source, or null once the capture was closed under the gathering
    // (an idle wait lets other handlers run).
    virtual LoopbackPacketSource* Source() = 0;
    // True while the captured device is still the default output.
    virtual bool DeviceCheck() = 0;
    // About 10 ms in which the rest of the program may run.
    virtual void IdleWait() = 0;
};

enum class GatherResult {
    Complete, // `values` holds at least one block
    Silence,  // nothing arrived: `values` holds one block of zeros
    Closed,   // the capture was closed meanwhile; nothing to deliver
    Failed,   // a capture call failed, the format is not understood or the device changed
};

// Empty polls (about 10 ms each) after which the device is checked and, when it is
// still the default, a block of silence stands for the missing packets.
constexpr std::int32_t kIdlePollsBeforeDeviceCheck = 7;

// Gathers packets into `values` (emptied first) until it holds `samplesPerBlock`
// 16-bit values.
GatherResult GatherBlock(LoopbackGatherHost& host, const LoopbackFormat& format,
                         std::int32_t samplesPerBlock, std::vector<std::int16_t>& values);

// The device check: the output bound at start still exists and is still the
// server's default.
bool IsStillDefaultOutput(const std::string& boundOutput, const std::string& currentDefault,
                          bool boundOutputExists);

// The step of opening a loopback capture that failed, and the text it leaves.
enum class LoopbackOpenFailure {
    Server,        // no sound server
    DefaultOutput, // no default output
    Activate,      // the default output cannot be reached
    MixFormat,     // its format cannot be read
    Stream,        // the capture stream cannot be set up
    CaptureClient, // its packets cannot be received
};
std::string LoopbackFailureText(LoopbackOpenFailure failure);

// Starting a capture that runs already, or that cannot start.
extern const char* const kLoopbackStartFailedText;
extern const char* const kLoopbackStopFailedText;

} // namespace levora
