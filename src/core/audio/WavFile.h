#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

// 16-bit PCM sound, samples interleaved by frame.
struct Pcm16Audio {
    std::int32_t SampleRate = 0;
    std::int32_t Channels = 0;
    std::vector<std::int16_t> Samples;

    std::int64_t Frames() const {
        return Channels > 0 ? static_cast<std::int64_t>(Samples.size()) / Channels : 0;
    }
};

struct WavReadResult {
    std::optional<Pcm16Audio> Audio; // set when the file was read
    std::string Error;               // why not, in words for the user
};

// Reads a RIFF WAVE file of 16-bit PCM, mono or stereo (plain or extensible
// format chunk). Chunks other than "fmt " and "data" are skipped. A file whose
// chunks run past its end, or whose format is anything else, is refused.
WavReadResult ParseWav(std::string_view bytes);
WavReadResult ReadWavFile(const std::string& path);

// The 18-byte format record of a capture device, written into the "fmt " chunk
// as it stands. The capture devices set ExtraSize to 18, which PCM readers ignore.
struct WaveFormatRecord {
    std::uint16_t FormatTag = 1; // PCM
    std::uint16_t Channels = 2;
    std::uint32_t SamplesPerSec = 44100;
    std::uint32_t AvgBytesPerSec = 176400;
    std::uint16_t BlockAlign = 4;
    std::uint16_t BitsPerSample = 16;
    std::uint16_t ExtraSize = 0;
};

// 16-bit PCM in the given rate and channel count.
WaveFormatRecord Pcm16Format(std::int32_t sampleRate, std::int32_t channels,
                             std::uint16_t extraSize = 0);

constexpr std::size_t kWavHeaderBytes = 46;
// Offsets of the two sizes that are only known once the data is complete.
constexpr std::size_t kWavRiffSizeOffset = 4;
constexpr std::size_t kWavDataSizeOffset = 42;
// The largest data size whose file sizes still fit the 32-bit RIFF fields.
constexpr std::uint32_t kWavMaxDataBytes = 0xFFFFFFFFu - kWavHeaderBytes;

// The 46-byte header that precedes `dataBytes` bytes of sound: RIFF, an
// 18-byte "fmt " chunk and the "data" chunk header. Append one zero pad byte
// after the data when dataBytes is odd.
std::string WavHeader(const WaveFormatRecord& format, std::uint32_t dataBytes);
std::string Wav16Header(std::int32_t sampleRate, std::int32_t channels, std::uint32_t dataBytes);

// Writes the whole file; false with the reason in `error` when it could not.
bool WriteWavFile(const std::string& path, const Pcm16Audio& audio, std::string& error);

} // namespace levora
