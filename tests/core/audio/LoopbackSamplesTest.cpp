/*
 * Checks how loopback capture packets become 16-bit samples and how those samples become stereo
 * blocks. Float test data is copied into raw packet bytes and passed to AppendPacket as 32-bit
 * data. The tests cover block sizing, conversion of single float samples, NaN handling within and
 * across packets, 16-bit and silent packets, and refused bit depths. They also cover how
 * AssembleBlock maps channels to left and right and how it clamps output to the block capacity.
 */
#include "core/audio/LoopbackSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace levora;

namespace {

// Copies the floats' in-memory bytes unchanged, so the packet holds native-endian 32-bit floats.
std::vector<std::uint8_t> FloatBytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<std::int16_t> ConvertFloats(const std::vector<float>& samples, std::int32_t channels) {
    const auto bytes = FloatBytes(samples);
    std::vector<std::int16_t> values;
    // The frame count is the sample count divided by the channel count. A depth of 32 with silent
    // false selects the float path, and EXPECT_TRUE only records a failure, so whatever was
    // appended is still returned.
    EXPECT_TRUE(AppendPacket(bytes.data(), static_cast<std::int32_t>(samples.size()) / channels,
                             channels, 32, false, values));
    return values;
}

} // namespace

TEST(SamplesPerBlockOf, IsAnEighthSecondOfAllChannels) {
    // 48000 Hz × 2 channels × 125 ms / 1000 gives 12000. The same sum gives 11025 at 44100 Hz and
    // 144000 for 6 channels at 192000 Hz.
    EXPECT_EQ(SamplesPerBlockOf(125, 2, 48000), 12000);
    EXPECT_EQ(SamplesPerBlockOf(125, 2, 44100), 11025);
    EXPECT_EQ(SamplesPerBlockOf(125, 6, 192000), 144000);
}

TEST(LoopbackBlockFrames, HoldAWholeBlock) {
    EXPECT_EQ(LoopbackBlockFrames(12000, 2), 6000);
    EXPECT_EQ(LoopbackBlockFrames(11025, 2), 5513); // 5512.5 frames, rounded up
    // Zero samples still yield one frame, so a block is never sized at zero frames.
    EXPECT_EQ(LoopbackBlockFrames(0, 2), 1);
}

TEST(FloatToSample16, TruncatesAndSaturates) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in;
        std::int16_t previous;
        std::int16_t out;
    };
    // The scale is 32768 with truncation toward zero: 0.5 gives 16384 and -1.5/32768 gives -1.
    // Values of 1.0 and above saturate at 32767, values below the range saturate at -32768, and
    // infinity saturates too. NaN returns `previous`.
    const Case cases[] = {
        {0.5F, 0, 16384},        {-1.0F, 0, -32768},
        {1.0F, 0, 32767},        {0.0F, 7, 0},
        {1.0F / 32768.0F, 0, 1}, {-1.5F / 32768.0F, 0, -1},
        {3.0F, 0, 32767},        {-1e9F, 0, -32768},
        {kNaN, 123, 123},        {std::numeric_limits<float>::infinity(), 0, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToSample16(c.in, c.previous), c.out) << c.in;
    }
}

TEST(AppendPacket, ANaNTakesThePreviousValueOfItsPacketOrZeroWhenFirst) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The first NaN has no earlier value in its packet, so it becomes 0. The second NaN copies the
    // 16384 produced by the 0.5 before it.
    EXPECT_EQ(ConvertFloats({kNaN, 0.5F, kNaN, -0.25F}, 2),
              (std::vector<std::int16_t>{0, 16384, 16384, -8192}));
    // A new packet starts again from 0, not from the end of the last one.
    std::vector<std::int16_t> values = ConvertFloats({0.5F, 0.5F}, 2);
    const auto bytes = FloatBytes({kNaN, kNaN});
    // The vector already ends in 16384, yet the NaNs become 0, which shows the previous value
    // restarts with each call.
    ASSERT_TRUE(AppendPacket(bytes.data(), 1, 2, 32, false, values));
    EXPECT_EQ(values, (std::vector<std::int16_t>{16384, 16384, 0, 0}));
}

TEST(AppendPacket, SixteenBitCopiesAllChannelsAndSilentPacketsGiveZeros) {
    const std::vector<std::int16_t> samples = {1, -2, 3, 32767, -32768, 6};
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    // The leading 9 shows that samples are appended, not written over.
    std::vector<std::int16_t> values{9};
    ASSERT_TRUE(AppendPacket(bytes.data(), 2, 3, 16, false, values));
    EXPECT_EQ(values, (std::vector<std::int16_t>{9, 1, -2, 3, 32767, -32768, 6}));

    // The data of a silent packet is never read.
    values.clear();
    // Null data with silent true: 3 frames × 2 channels give six zeros without reading any bytes.
    ASSERT_TRUE(AppendPacket(nullptr, 3, 2, 32, true, values));
    EXPECT_EQ(values, std::vector<std::int16_t>(6, 0));
}

TEST(AppendPacket, OtherDepthsAreRefusedAndAppendNothing) {
    const std::vector<std::uint8_t> bytes(24, 0x11);
    for (const std::int32_t bits : {8, 24, 64}) {
        std::vector<std::int16_t> values;
        EXPECT_FALSE(AppendPacket(bytes.data(), 2, 2, bits, false, values)) << bits;
        // The silent call is refused as well, so the depth is checked before the silent shortcut.
        EXPECT_FALSE(AppendPacket(bytes.data(), 2, 2, bits, true, values)) << bits;
        EXPECT_TRUE(values.empty());
    }
}

TEST(AssembleBlock, PairsChannelsIntoLeftAndRight) {
    auto block = std::make_unique<StereoSampleBlock>();
    // Five samples over two channels make two whole frames, and the trailing 3 is dropped.
    EXPECT_EQ(AssembleBlock({1, -1, 2, -2, 3}, 2, *block), 2);
    EXPECT_EQ(block->Left[1], 2);
    EXPECT_EQ(block->Right[1], -2);

    // Mono goes to both sides; of six channels the first two are front left and right.
    EXPECT_EQ(AssembleBlock({5, 6}, 1, *block), 2);
    EXPECT_EQ(block->Left[1], 6);
    EXPECT_EQ(block->Right[1], 6);
    // With six channels, frame 1 starts at index 6, so Left gets 7 and Right gets 8. The other
    // four channels are ignored.
    EXPECT_EQ(AssembleBlock({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6, *block), 2);
    EXPECT_EQ(block->Left[1], 7);
    EXPECT_EQ(block->Right[1], 8);
    // Count reflects only the last call, not a running total.
    EXPECT_EQ(block->Count, 2);
}

TEST(AssembleBlock, NeverWritesBeyondTheBlockCapacity) {
    // A stereo mix at 384000 Hz gathers 48000 frames and more in one block.
    const std::int32_t samples = SamplesPerBlockOf(125, 2, 384000) + 2000;
    std::vector<std::int16_t> values(static_cast<std::size_t>(samples));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Both samples of frame i hold i % 30000, so Left at any index is predictable.
        values[i] = static_cast<std::int16_t>(i / 2 % 30000);
    }
    auto block = std::make_unique<StereoSampleBlock>();
    // The returned frame count is clamped to kBlockCapacity.
    EXPECT_EQ(AssembleBlock(values, 2, *block), kBlockCapacity);
    EXPECT_EQ(block->Count, kBlockCapacity);
    EXPECT_EQ(block->Left[kBlockCapacity - 1], (kBlockCapacity - 1) % 30000);
}
