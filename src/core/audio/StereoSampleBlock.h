#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace levora {

// One block of captured stereo sound: signed 16-bit samples widened to int32.
constexpr int32_t kBlockCapacity = 24000;

struct StereoSampleBlock {
    int32_t Count = 0;
    std::array<int32_t, kBlockCapacity> Left{};
    std::array<int32_t, kBlockCapacity> Right{};
};

// The pair {Left, Right} as handed to the per-block notification.
using ChannelPair = const int32_t* const*;

// Splits interleaved little-endian 16-bit stereo bytes into `block`. A trailing
// partial frame is ignored and at most kBlockCapacity frames are taken.
// Returns the frame count, which is also stored in block.Count.
int32_t SplitInterleaved16(const std::uint8_t* bytes, int32_t byteCount, StereoSampleBlock& block);

// Loopback capture hears the mix before the master volume: scale a block to what
// is actually played, s * volume / 65536 with the product in 64 bits.
struct ScaledBlock {
    std::vector<int32_t> Left;
    std::vector<int32_t> Right;
    const int32_t* Pair[2] = {nullptr, nullptr};
};
void ScaleByMasterVolume(int32_t count, ChannelPair channels, std::uint32_t volume,
                         ScaledBlock& out);

} // namespace levora
