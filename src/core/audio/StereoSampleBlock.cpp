/*
 * Fills fixed-size stereo blocks from 16-bit capture bytes, and scales such blocks by a volume
 * where 65536 is unity into vectors the caller keeps between blocks.
 */
#include "core/audio/StereoSampleBlock.h"

#include <algorithm>

namespace levora {

int32_t SplitInterleaved16(const std::uint8_t* bytes, int32_t byteCount, StereoSampleBlock& block) {
    // A negative byteCount shifts to a negative count, which the clamp turns into 0 frames.
    const int32_t frames = std::clamp(byteCount >> 2, 0, kBlockCapacity);
    for (int32_t i = 0; i < frames; ++i) {
        const std::uint8_t* p = bytes + 4 * i;
        // Low byte first; the cast to int16_t restores the sign, so bytes FF FF become -1.
        block.Left[static_cast<size_t>(i)] = static_cast<int16_t>(p[0] | (p[1] << 8));
        block.Right[static_cast<size_t>(i)] = static_cast<int16_t>(p[2] | (p[3] << 8));
    }
    block.Count = frames;
    return frames;
}

void ScaleByMasterVolume(int32_t count, ChannelPair channels, std::uint32_t volume,
                         ScaledBlock& out) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    out.Left.resize(n);
    out.Right.resize(n);
    const auto scale = [volume](int32_t s) {
        // 32768 halves a sample; the division truncates toward zero, so -3 becomes -1.
        return static_cast<int32_t>(static_cast<int64_t>(s) * volume / 65536);
    };
    std::transform(channels[0], channels[0] + n, out.Left.begin(), scale);
    std::transform(channels[1], channels[1] + n, out.Right.begin(), scale);
    // Pair points into out's own vectors and holds only until out is resized or destroyed.
    out.Pair[0] = out.Left.data();
    out.Pair[1] = out.Right.data();
}

} // namespace levora
