#pragma once

#include "core/audio/StereoSampleBlock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace levora {

// 16-bit values (all channels together) that make one block of `blockPeriodMs`,
// in 32-bit integer arithmetic: 12000 for stereo at 48000 Hz.
std::int32_t SamplesPerBlockOf(std::int32_t blockPeriodMs, std::int32_t channels,
                               std::int32_t sampleRate);

// Frames of a loopback capture that make one block of `samplesPerBlock` values,
// rounded up (5513 for stereo at 44100 Hz), and at least 1.
std::int32_t LoopbackBlockFrames(std::int32_t samplesPerBlock, std::int32_t channels);

// One float sample as a 16-bit value: trunc(v * 32768), saturated to the 16-bit
// range, so +1.0 gives 32767. A NaN repeats `previous`.
std::int16_t FloatToSample16(float value, std::int16_t previous);

// 16-bit integer and 32-bit float samples are understood.
bool IsSupportedSampleDepth(std::int32_t bitsPerSample);

// Appends one packet of `frames` frames as 16-bit values to `values`. A silent
// packet contributes frames x channels zeros whatever its data holds. A depth that
// is not understood appends nothing and returns false.
bool AppendPacket(const std::uint8_t* data, std::int32_t frames, std::int32_t channels,
                  std::int32_t bitsPerSample, bool silent, std::vector<std::int16_t>& values);

// Splits interleaved values of `channels` channels into `block`: the first channel
// goes left, the second right (a mono mix goes to both). At most kBlockCapacity
// frames are taken; the rest is dropped. Returns the frame count.
std::int32_t AssembleBlock(const std::vector<std::int16_t>& values, std::int32_t channels,
                           StereoSampleBlock& block);

} // namespace levora
