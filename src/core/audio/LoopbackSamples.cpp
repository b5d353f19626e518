/*
 * Turns loopback capture packets into 16-bit values and then into a stereo block. Block sizes are
 * worked out from a period in milliseconds, and each packet is appended to one growing vector of
 * interleaved values, converted from float where needed. AssembleBlock then splits the collected
 * values into left and right. The caller keeps the vector between packets and decides when enough
 * values are there for a block.
 */
#include "core/audio/LoopbackSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace levora {

std::int32_t SamplesPerBlockOf(std::int32_t blockPeriodMs, std::int32_t channels,
                               std::int32_t sampleRate) {
    // 125 ms of stereo at 44100 Hz gives 125 * 2 * 44100 / 1000 = 11025; the division truncates
    // any fraction.
    return blockPeriodMs * channels * sampleRate / 1000;
}

std::int32_t LoopbackBlockFrames(std::int32_t samplesPerBlock, std::int32_t channels) {
    // Guards the division below and keeps a caller from ever asking for packets of zero frames.
    if (channels <= 0 || samplesPerBlock <= 0) {
        return 1;
    }
    // Rounds up so a block is never short: 7 values of stereo give (7 + 1) / 2 = 4 frames.
    return (samplesPerBlock + channels - 1) / channels;
}

std::int16_t FloatToSample16(float value, std::int16_t previous) {
    if (std::isnan(value)) {
        return previous;
    }
    // 0.5 gives 16384 and -1.0 gives -32768; truncation moves fractions toward zero.
    const double scaled = std::trunc(static_cast<double>(value) * 32768.0);
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(scaled, kLowest, kHighest));
}

bool IsSupportedSampleDepth(std::int32_t bitsPerSample) {
    return bitsPerSample == 16 || bitsPerSample == 32;
}

bool AppendPacket(const std::uint8_t* data, std::int32_t frames, std::int32_t channels,
                  std::int32_t bitsPerSample, bool silent, std::vector<std::int16_t>& values) {
    if (!IsSupportedSampleDepth(bitsPerSample)) {
        return false;
    }
    // Negative frame or channel counts count as zero, so nothing is read or appended for them.
    const auto count = static_cast<std::size_t>(std::max(frames, 0)) *
                       static_cast<std::size_t>(std::max(channels, 0));
    if (silent) {
        values.insert(values.end(), count, 0);
        return true;
    }
    if (bitsPerSample == 16) {
        const std::size_t start = values.size();
        values.resize(start + count);
        if (count != 0) {
            // Samples are copied in the byte order they arrive in; data must hold count 16-bit
            // values.
            std::memcpy(values.data() + start, data, count * sizeof(std::int16_t));
        }
        return true;
    }
    values.reserve(values.size() + count);
    // previous restarts at 0 for each packet, so a NaN at the start of a packet becomes 0.
    std::int16_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float sample = 0.0F;
        // memcpy reads each float without needing data to be float-aligned.
        std::memcpy(&sample, data + i * sizeof(float), sizeof(float));
        previous = FloatToSample16(sample, previous);
        values.push_back(previous);
    }
    return true;
}

std::int32_t AssembleBlock(const std::vector<std::int16_t>& values, std::int32_t channels,
                           StereoSampleBlock& block) {
    if (channels <= 0) {
        block.Count = 0;
        return 0;
    }
    const auto stride = static_cast<std::size_t>(channels);
    const auto frames = static_cast<std::int32_t>(
        std::min(values.size() / stride, static_cast<std::size_t>(kBlockCapacity)));
    // With one channel both sides read the same value; channels past the second are stepped over
    // by the stride.
    const std::size_t right = channels > 1 ? 1 : 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
        block.Left[i] = values[i * stride];
        block.Right[i] = values[i * stride + right];
    }
    block.Count = frames;
    return frames;
}

} // namespace levora
