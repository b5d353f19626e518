#pragma once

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

// The 46-byte header that precedes `dataBytes` bytes of 16-bit PCM: RIFF,
// an 18-byte "fmt " chunk and the "data" chunk header. Append one zero pad
// byte after the data when dataBytes is odd.
std::string Wav16Header(std::int32_t sampleRate, std::int32_t channels, std::uint32_t dataBytes);

// Writes the whole file; false with the reason in `error` when it could not.
bool WriteWavFile(const std::string& path, const Pcm16Audio& audio, std::string& error);

} // namespace levora
