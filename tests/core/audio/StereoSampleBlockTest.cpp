/*
 * Checks two steps. The first splits interleaved little-endian 16-bit stereo bytes into a
 * StereoSampleBlock, covering sign extension, partial frames, buffer frame counts and the capacity
 * clamp. The second scales a pair of 32-bit channels by a master volume into a ScaledBlock.
 */
#include "core/audio/StereoSampleBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace levora;

namespace {
// Writes each sample low byte first through uint16, so negatives keep their two's-complement bits;
// for example, -1 becomes FF FF.
std::vector<std::uint8_t> Interleaved(const std::vector<int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (int16_t s : samples) {
        const auto u = static_cast<std::uint16_t>(s);
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}
} // namespace

TEST(SplitInterleaved16, WidensWithSignAndIgnoresAPartialFrame) {
    auto bytes = Interleaved({1, -1, 32767, -32768});
    bytes.push_back(0x7F); // half a sample: not a frame
    bytes.push_back(0x7F);
    auto block = std::make_unique<StereoSampleBlock>();
    // 8 bytes of samples plus 2 stray bytes make 10 bytes. At four bytes per frame that is 2
    // frames, and the remainder is ignored.
    EXPECT_EQ(SplitInterleaved16(bytes.data(), static_cast<int32_t>(bytes.size()), *block), 2);
    EXPECT_EQ(block->Count, 2);
    EXPECT_EQ(block->Left[0], 1);
    EXPECT_EQ(block->Right[0], -1);
    EXPECT_EQ(block->Left[1], 32767);
    EXPECT_EQ(block->Right[1], -32768);
}

TEST(SplitInterleaved16, BufferSizesGiveTheirFrameCounts) {
    struct Case {
        int32_t bytes;
        int32_t frames;
    };
    // 22050 bytes is one 125 ms buffer at 44100 Hz: 5512 frames, 2 bytes left over.
    const Case cases[] = {
        {22050, 5512}, {0, 0}, {3, 0}, {4 * kBlockCapacity + 400, kBlockCapacity}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(static_cast<size_t>(c.bytes), 0);
        auto block = std::make_unique<StereoSampleBlock>();
        // Count starts at -1, so the test proves it is overwritten even when zero frames are
        // found. The last case would make kBlockCapacity + 100 frames and is clamped.
        block->Count = -1;
        EXPECT_EQ(SplitInterleaved16(bytes.data(), c.bytes, *block), c.frames) << c.bytes;
        EXPECT_EQ(block->Count, c.frames);
    }
}

TEST(ScaleByMasterVolume, ScalesLikeThePlayedSignal) {
    const std::vector<int32_t> left = {32767, -32768, 1000, 0};
    const std::vector<int32_t> right = {-1, 1, -1000, 65};
    const int32_t* pair[2] = {left.data(), right.data()};
    ScaledBlock out;

    // Each value becomes s × 65535 / 65536, truncated toward zero. So 32767 gives 32766, -32768
    // gives -32767, -1 gives 0, and 65 gives 64.
    ScaleByMasterVolume(4, pair, 65535, out);
    EXPECT_EQ(out.Left, (std::vector<int32_t>{32766, -32767, 999, 0}));
    EXPECT_EQ(out.Right, (std::vector<int32_t>{0, 0, -999, 64}));
    // Pair points at out's own vectors, so out can be passed on wherever a channel pair is
    // expected.
    EXPECT_EQ(out.Pair[0], out.Left.data());
    EXPECT_EQ(out.Pair[1], out.Right.data());

    ScaleByMasterVolume(4, pair, 0, out);
    EXPECT_EQ(out.Left, (std::vector<int32_t>(4, 0)));
    EXPECT_EQ(out.Right, (std::vector<int32_t>(4, 0)));

    ScaleByMasterVolume(0, pair, 65535, out);
    EXPECT_TRUE(out.Left.empty());
}
