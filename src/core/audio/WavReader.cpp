/*
 * Parses a RIFF WAVE file held in memory into 16-bit PCM, refusing anything other than mono or
 * stereo 16-bit PCM with a message meant for the user. ParseWav walks the chunks inside the RIFF
 * size, hands each "fmt " chunk to CheckFormat and keeps the first "data" chunk, then decodes the
 * samples. ReadWavFile reads a whole file into memory and puts its path in front of any error.
 */
#include "core/audio/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace levora {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads; the caller keeps at + 1 (at + 3 for U32) inside b.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) |
           (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

WavReadResult Fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

struct Format {
    std::int32_t Channels = 0;
    std::int32_t SampleRate = 0;
};

// Checks the "fmt " chunk; an empty string means it describes 16-bit PCM we can take.
std::string CheckFormat(std::string_view chunk, Format& format) {
    // Offsets follow the PCM format record: tag 0, channels 2, rate 4, block alignment 12, bits
    // 14; the byte rate at 8 is not checked.
    if (chunk.size() < 16) {
        return "its format chunk is " + std::to_string(chunk.size()) +
               " bytes long, shorter than the 16 bytes of a PCM format";
    }
    std::uint16_t tag = U16(chunk, 0);
    const std::uint16_t channels = U16(chunk, 2);
    const std::uint32_t rate = U32(chunk, 4);
    const std::uint16_t blockAlign = U16(chunk, 12);
    const std::uint16_t bits = U16(chunk, 14);
    if (tag == kFormatExtensible) {
        if (chunk.size() < 40) {
            return "its extensible format chunk is too short";
        }
        // The sub-format starts 24 bytes in, and the 40-byte check above keeps this read inside
        // the chunk.
        tag = U16(chunk, 24); // the first two bytes of the sub-format GUID
    }
    if (tag != kFormatPcm) {
        return "its samples are not PCM (format " + std::to_string(tag) + ")";
    }
    if (bits != 16) {
        return "it has " + std::to_string(bits) + "-bit samples; only 16-bit PCM is supported";
    }
    if (channels != 1 && channels != 2) {
        return "it has " + std::to_string(channels) + " channels; only mono or stereo is supported";
    }
    // The upper bound lets the rate fit the int32 of Pcm16Audio.
    if (rate == 0 || rate > 0x7FFFFFFF) {
        return "its sample rate " + std::to_string(rate) + " Hz is invalid";
    }
    // Stereo needs 4 and mono 2.
    if (blockAlign != channels * 2) {
        return "its block alignment " + std::to_string(blockAlign) + " does not match " +
               std::to_string(channels) + " channels of 16 bits";
    }
    format.Channels = channels;
    format.SampleRate = static_cast<std::int32_t>(rate);
    return {};
}

} // namespace

WavReadResult ParseWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        // A file under 12 bytes that begins like "RIFF", an empty one included, counts as cut off;
        // any other start is not a WAV file at all.
        if (bytes.size() < 12 && std::string_view("RIFF").starts_with(bytes.substr(0, 4))) {
            return Fail("not a WAV file: the file ends inside its RIFF header");
        }
        return Fail("not a WAV file: it does not start with a RIFF WAVE header");
    }
    // Worked in 64 bits so a size field of 0xFFFFFFFF plus 8 cannot wrap.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(U32(bytes, 4));
    if (riffEnd > bytes.size()) {
        return Fail("the WAV file is truncated: its RIFF chunk claims " + std::to_string(riffEnd) +
                    " bytes, the file has " + std::to_string(bytes.size()));
    }
    // Bytes after the RIFF chunk's end are ignored.
    const std::string_view riff = bytes.substr(0, static_cast<std::size_t>(riffEnd));

    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    while (at < riff.size()) {
        if (riff.size() - at < 8) {
            return Fail("the WAV file is truncated inside a chunk header");
        }
        const std::string_view id = riff.substr(at, 4);
        const std::uint32_t size = U32(riff, at + 4);
        at += 8;
        // Compared against what remains rather than at + size, so a huge size cannot overflow the
        // sum.
        if (size > riff.size() - at) {
            return Fail("the \"" + std::string(id) + "\" chunk claims " + std::to_string(size) +
                        " bytes, but only " + std::to_string(riff.size() - at) + " remain");
        }
        const std::string_view chunk = riff.substr(at, size);
        // An odd last chunk without its pad byte moves at past the end, which just ends the loop.
        at += size + (size % 2); // chunks are padded to an even length
        if (id == "fmt ") {
            Format f;
            if (std::string problem = CheckFormat(chunk, f); !problem.empty()) {
                return Fail("unsupported WAV file: " + problem);
            }
            // A later "fmt " chunk replaces an earlier one, and the frame check after the loop
            // uses the last.
            format = f;
        } else if (id == "data" && !data) {
            if (!format) {
                return Fail("the WAV file has its data chunk before its format chunk");
            }
            data = chunk;
        }
    }
    if (!format) {
        return Fail("the WAV file has no format chunk");
    }
    if (!data) {
        return Fail("the WAV file has no data chunk");
    }
    // For example, stereo data of 10 bytes is 2.5 frames and is refused.
    const auto frameBytes = static_cast<std::size_t>(format->Channels) * 2;
    if (data->size() % frameBytes != 0) {
        return Fail("the WAV file's data chunk of " + std::to_string(data->size()) +
                    " bytes is not a whole number of " + std::to_string(frameBytes) +
                    "-byte frames");
    }
    Pcm16Audio audio;
    audio.SampleRate = format->SampleRate;
    audio.Channels = format->Channels;
    audio.Samples.resize(data->size() / 2);
    for (std::size_t i = 0; i < audio.Samples.size(); ++i) {
        // The cast gives two's-complement values, so 0x8000 becomes -32768.
        audio.Samples[i] = static_cast<std::int16_t>(U16(*data, 2 * i));
    }
    return {std::move(audio), {}};
}

WavReadResult ReadWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno from the failed open supplies the system's reason.
        return Fail("cannot open " + path + ": " + std::strerror(errno));
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        return Fail("cannot read " + path + ": " + std::strerror(errno));
    }
    // view() parses the collected bytes in place.
    WavReadResult result = ParseWav(contents.view());
    if (!result.Audio) {
        // A successful result keeps an empty error; only failures get the path.
        result.Error = path + ": " + result.Error;
    }
    return result;
}

} // namespace levora
