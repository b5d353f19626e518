/*
 * Builds the 46-byte WAV header with its 18-byte format chunk and writes whole 16-bit PCM files.
 * WriteWavFile encodes the header and every sample into one string in memory and writes it with a
 * single fwrite, so all sizes are known before any byte reaches the file.
 */
#include "core/audio/WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace levora {

namespace {

// Little-endian, low byte first, as RIFF needs.
void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Lets unique_ptr close the file on the early return below.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

WaveFormatRecord Pcm16Format(std::int32_t sampleRate, std::int32_t channels,
                             std::uint16_t extraSize) {
    WaveFormatRecord format;
    format.Channels = static_cast<std::uint16_t>(channels);
    format.SamplesPerSec = static_cast<std::uint32_t>(sampleRate);
    format.BlockAlign = static_cast<std::uint16_t>(format.Channels * 2);
    // 44100 Hz stereo gives 44100 * 4 = 176400.
    format.AvgBytesPerSec = format.SamplesPerSec * format.BlockAlign;
    format.BitsPerSample = 16;
    format.ExtraSize = extraSize;
    return format;
}

std::string WavHeader(const WaveFormatRecord& format, std::uint32_t dataBytes) {
    std::string h;
    h.reserve(kWavHeaderBytes);
    h += "RIFF";
    // 38 is "WAVE" (4) plus the 26-byte format chunk and the 8-byte data header; the pad of odd
    // data counts, so 1001 data bytes give 1040.
    PutU32(h, 38 + dataBytes + (dataBytes % 2));
    h += "WAVEfmt ";
    // Always 18, whatever ExtraSize holds, matching the 18-byte record written next.
    PutU32(h, 18);
    PutU16(h, format.FormatTag);
    PutU16(h, format.Channels);
    PutU32(h, format.SamplesPerSec);
    PutU32(h, format.AvgBytesPerSec);
    PutU16(h, format.BlockAlign);
    PutU16(h, format.BitsPerSample);
    PutU16(h, format.ExtraSize);
    h += "data";
    PutU32(h, dataBytes);
    return h;
}

std::string Wav16Header(std::int32_t sampleRate, std::int32_t channels, std::uint32_t dataBytes) {
    return WavHeader(Pcm16Format(sampleRate, channels), dataBytes);
}

bool WriteWavFile(const std::string& path, const Pcm16Audio& audio, std::string& error) {
    // Twice the sample count, so never odd and no pad byte follows the data.
    const std::uint64_t dataBytes = audio.Samples.size() * 2;
    // Checked before anything is built, so the 32-bit sizes in the header cannot wrap.
    if (dataBytes > kWavMaxDataBytes) {
        error = path + ": too much sound for one WAV file";
        return false;
    }
    std::string bytes =
        Wav16Header(audio.SampleRate, audio.Channels, static_cast<std::uint32_t>(dataBytes));
    bytes.reserve(bytes.size() + dataBytes);
    for (std::int16_t s : audio.Samples) {
        PutU16(bytes, static_cast<std::uint16_t>(s));
    }
    // The file is created only once the bytes are ready, so too much sound leaves no file behind.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    // Saved at once because fclose may change errno.
    const int writeErrno = errno;
    // release() hands the file to this fclose so the deleter does not close it again; an fclose
    // failure is reported even when the write succeeded.
    if (std::fclose(file.release()) != 0 || !written) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

} // namespace levora
