/*
 * Checks the 16-bit PCM WAV writer and reader. Wav16Header builds a 46-byte header with an 18-byte
 * "fmt " chunk. ParseWav decodes bytes into a WavReadResult holding either Audio or Error, and
 * ReadWavFile and WriteWavFile add file access around the same formats. The tests build files by
 * hand, patching little-endian fields at fixed offsets, then check a round trip, the skipping of
 * foreign chunks, and the error text for each malformed input.
 */
#include "core/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace levora;

namespace {

// Stores the value little-endian, low byte at `at`.
void PutU16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// Low half first; for example, 0x00010002 becomes the bytes 02 00 01 00.
void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
    PutU16(s, at, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(s, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A stereo 16-bit file of two frames: (1, -1), (32767, -32768).
std::string TwoFrames() {
    // Four 16-bit samples take 8 bytes. In two's complement, 0xFFFF is -1 and 0x8000 is -32768.
    std::string data(8, '\0');
    PutU16(data, 0, 1);
    PutU16(data, 2, 0xFFFF);
    PutU16(data, 4, 32767);
    PutU16(data, 6, 0x8000);
    return Wav16Header(48000, 2, 8) + data;
}

// Offsets in the 46-byte header.
constexpr std::size_t kRiffSize = 4;
// These are the "fmt " chunk size, which follows "RIFF", size, "WAVE" and "fmt ", then bits per
// sample, then the data size, which follows "data" at 38.
constexpr std::size_t kFmtSize = 16;
constexpr std::size_t kBitsPerSample = 34;
constexpr std::size_t kDataSize = 42;

} // namespace

TEST(WavFile, ReadsWhatItWrites) {
    const WavReadResult read = ParseWav(TwoFrames());
    ASSERT_TRUE(read.Audio) << read.Error;
    EXPECT_EQ(read.Audio->SampleRate, 48000);
    EXPECT_EQ(read.Audio->Channels, 2);
    EXPECT_EQ(read.Audio->Samples, (std::vector<std::int16_t>{1, -1, 32767, -32768}));

    const auto path = std::filesystem::temp_directory_path() / "levora-wavfile-test.wav";
    std::string error;
    ASSERT_TRUE(WriteWavFile(path.string(), *read.Audio, error)) << error;
    const WavReadResult again = ReadWavFile(path.string());
    // The file is removed before the assertion, so a failed read leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(again.Audio) << again.Error;
    EXPECT_EQ(again.Audio->Samples, read.Audio->Samples);
    EXPECT_EQ(again.Audio->Frames(), 2);
}

TEST(WavFile, HeaderHasAnEighteenByteFormatAndPadsOddData) {
    const std::string h = Wav16Header(44100, 2, 7);
    ASSERT_EQ(h.size(), 46U);
    EXPECT_EQ(h.substr(0, 4), "RIFF");
    // 46 - 8 = 38 header bytes, plus 7 data bytes, plus 1 pad byte, because odd data is padded to
    // an even length.
    EXPECT_EQ(static_cast<std::uint8_t>(h[kRiffSize]), 38 + 7 + 1);
    EXPECT_EQ(static_cast<std::uint8_t>(h[kFmtSize]), 18);
    EXPECT_EQ(h.substr(38, 4), "data");
    // The data size records the true 7 bytes, not the padded 8.
    EXPECT_EQ(static_cast<std::uint8_t>(h[kDataSize]), 7);
}

TEST(WavFile, SkipsOtherChunksAndReadsMono) {
    std::string file = Wav16Header(8000, 1, 2) + std::string("\x05\x00", 2);
    // A LIST chunk of odd length (with its pad byte) between "fmt " and "data".
    const std::string list = std::string("LIST\x03\x00\x00\x00", 8) + "abc" + '\0';
    // Inserting at 38 places the LIST chunk just before "data". The next line sets the RIFF size
    // to the new length.
    file.insert(38, list);
    PutU32(file, kRiffSize, static_cast<std::uint32_t>(file.size() - 8));
    const WavReadResult read = ParseWav(file);
    ASSERT_TRUE(read.Audio) << read.Error;
    EXPECT_EQ(read.Audio->Channels, 1);
    EXPECT_EQ(read.Audio->Samples, std::vector<std::int16_t>{5});
}

TEST(WavFile, RefusesWhatItCannotRead) {
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Message; // part of the error
    };
    // Each case changes one field or the length of an otherwise valid file.
    std::string truncated = TwoFrames();
    truncated.resize(30);
    std::string bits24 = TwoFrames();
    PutU16(bits24, kBitsPerSample, 24);
    std::string dataTooLong = TwoFrames();
    PutU32(dataTooLong, kDataSize, 12);
    PutU32(dataTooLong, kRiffSize, 38 + 12); // the RIFF size agrees, the file does not
    std::string fmtTooLong = TwoFrames();
    PutU32(fmtTooLong, kFmtSize, 400);
    std::string partFrame = TwoFrames();
    // A data size of 6 bytes for 2 channels of 16 bits is one and a half frames.
    PutU32(partFrame, kDataSize, 6);
    PutU32(partFrame, kRiffSize, 38 + 6);
    partFrame.resize(46 + 6);
    // Cutting at 38 keeps RIFF, WAVE and the format chunk but drops "data". 30 is 38 - 8.
    std::string noData = Wav16Header(8000, 1, 0).substr(0, 38);
    PutU32(noData, kRiffSize, 30);
    std::string floats = TwoFrames();
    // Offset 20 is the format tag, and 3 is the WAV tag for IEEE float.
    PutU16(floats, 20, 3);

    const Case cases[] = {
        {"empty", "", "not a WAV file"},
        {"header cut short", "RIFF\x10\x00", "ends inside its RIFF header"},
        {"not RIFF", "ID3\x03 some mp3 data", "not a WAV file"},
        {"truncated after the header", truncated, "truncated"},
        {"24-bit", bits24, "24-bit samples"},
        {"data chunk past the end", dataTooLong, "truncated"},
        {"format chunk past the end", fmtTooLong, "\"fmt \" chunk claims 400 bytes"},
        {"part of a frame", partFrame, "not a whole number"},
        {"no data chunk", noData, "no data chunk"},
        {"float samples", floats, "not PCM"},
    };
    for (const Case& c : cases) {
        const WavReadResult read = ParseWav(c.Bytes);
        EXPECT_FALSE(read.Audio) << c.What;
        // Messages are matched as substrings of the error.
        EXPECT_NE(read.Error.find(c.Message), std::string::npos) << c.What << ": " << read.Error;
    }
}

TEST(WavFile, MissingFileNamesTheFileAndTheReason) {
    const WavReadResult read = ReadWavFile("/nonexistent/levora.wav");
    EXPECT_FALSE(read.Audio);
    EXPECT_NE(read.Error.find("/nonexistent/levora.wav"), std::string::npos);
    // The error must carry both the path and the system's reason for failing to open it.
    EXPECT_NE(read.Error.find("No such file"), std::string::npos);
}
