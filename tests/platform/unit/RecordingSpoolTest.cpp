/*
 * Tests a POSIX recording spool that appends PCM blocks to a private file in a spool folder,
 * finishes it as WAV and then saves or keeps it. Helpers read little-endian header fields from the
 * saved bytes. FileSizeLimit lowers the process file-size limit so that writes fail part way, as
 * on a full disk. The cases check header layout and padding, the format fields, failed writes and
 * saves that are reported while the recording stays usable, saving through symbolic links, folder
 * and file permissions, and a kept recording that the folder reports once.
 */
#include "platform/recording/posix/PosixRecordingFolder.h"
#include "platform/recording/posix/PosixRecordingSpool.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace levora;
using levora::testing::FilesIn;
using levora::testing::ReadAll;
using levora::testing::TemporaryFolder;

namespace {

// Little-endian 32-bit read of the four bytes from at; the caller keeps at + 4 within the string.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return v;
}

std::uint16_t U16At(const std::string& bytes, std::size_t at) {
    // Two zero bytes are appended so a 32-bit read at the last two bytes stays in range; the field
    // is the low 16 bits.
    return static_cast<std::uint16_t>(U32At(bytes + std::string(2, '\0'), at) & 0xFFFF);
}

// Limits the size of every file this process writes, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The process ignores SIGXFSZ, so passing the limit makes the write fail instead of ending
        // the process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN); // a write then fails with EFBIG
        rlimit limit = saved_;
        // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the handler twice.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

class RecordingSpoolTest : public ::testing::Test {
protected:
    // A failed Create is logged, and the null it returns fails the test at first use.
    std::unique_ptr<RecordingSpool> NewSpool(const WaveFormatRecord& format = Pcm16Format(44100, 2, 18)) {
        auto spool = PosixRecordingSpool::Create(spoolFolder_, format);
        EXPECT_TRUE(spool) << spool.error();
        return spool ? std::move(*spool) : nullptr;
    }
    // Saves to target_, checks the status and returns the saved bytes.
    std::string Saved(RecordingSpool& spool) {
        const Status saved = spool.SaveAs(target_);
        EXPECT_TRUE(saved) << saved.error();
        return ReadAll(target_);
    }

    TemporaryFolder root_;
    std::string spoolFolder_ = root_.Path() + "/spool";
    std::string target_ = root_.Path() + "/saved.wav";
};

} // namespace

TEST_F(RecordingSpoolTest, FileLayoutFollowsTheRecordedBytes) {
    struct Case {
        const char* name;
        std::size_t blocks;
        std::size_t blockBytes;
        std::uint32_t riffSize;
        std::size_t fileSize;
    };
    // The header is 46 bytes and RIFF size is file size minus 8. Empty: 46, RIFF 38. Eight blocks:
    // 176400 data bytes, file 176446, RIFF 176438. Three bytes plus a pad byte: file 50, RIFF 42.
    const Case cases[] = {
        {"nothing recorded", 0, 0, 38, 46},
        {"eight stereo-mixer blocks", 8, 22050, 176438, 176446},
        {"odd data gets a pad byte", 1, 3, 42, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spool = NewSpool();
        const std::vector<std::uint8_t> block(c.blockBytes, 0x5A);
        for (std::size_t i = 0; i < c.blocks; ++i) {
            ASSERT_TRUE(spool->Append(block.data(), block.size()));
        }
        const Status finished = spool->Finish();
        ASSERT_TRUE(finished) << finished.error();
        const std::string file = Saved(*spool);
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(file.substr(0, 4), "RIFF");
        EXPECT_EQ(U32At(file, 4), c.riffSize);
        EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
        // The fmt chunk is 18 bytes long, so the data chunk id starts at 38 and the data size at
        // 42.
        EXPECT_EQ(U32At(file, 16), 18U);
        EXPECT_EQ(U16At(file, 36), 18U) << "the format record's extra-size field";
        EXPECT_EQ(file.substr(38, 4), "data");
        // The data size counts only the recorded bytes, never the pad byte.
        EXPECT_EQ(U32At(file, 42), c.blocks * c.blockBytes);
        if (c.blocks * c.blockBytes % 2 == 1) {
            EXPECT_EQ(file.back(), '\0');
        }
        // Each case's spool is discarded before the next one builds its own.
        spool->Discard();
    }
}

TEST_F(RecordingSpoolTest, LoopbackFormatIsWrittenAsTheMixHasIt) {
    auto spool = NewSpool(Pcm16Format(48000, 2, 18));
    ASSERT_TRUE(spool->Finish());
    const std::string file = Saved(*spool);
    // Channels at 22, rate at 24, byte rate at 28 (48000 times 4), block align at 32 (2 channels
    // times 2 bytes), bits at 34.
    EXPECT_EQ(U16At(file, 22), 2U);
    EXPECT_EQ(U32At(file, 24), 48000U);
    EXPECT_EQ(U32At(file, 28), 192000U);
    EXPECT_EQ(U16At(file, 32), 4U);
    EXPECT_EQ(U16At(file, 34), 16U);
}

TEST_F(RecordingSpoolTest, AFailedWriteIsReportedAndWhatWasWrittenStaysSaveable) {
    auto spool = NewSpool();
    const std::vector<std::uint8_t> block(22050, 0x11);
    {
        // The limit is 30046 bytes: the first block ends at 22096, while the second would end at
        // 44146, so it fails part way.
        const FileSizeLimit limit(46 + 30000);
        for (int i = 0; i < 4; ++i) {
            // Return values are ignored here; the failure is checked through Finish.
            spool->Append(block.data(), block.size());
        }
        const Status finished = spool->Finish();
        ASSERT_FALSE(finished);
        EXPECT_NE(finished.error(), "");
    }
    EXPECT_FALSE(spool->Finish()) << "a second Finish reports the same failure";
    EXPECT_FALSE(spool->Append(block.data(), block.size())) << "nothing more after a failure";
    // The first block reached the disk whole: it is kept as a valid file.
    const std::string file = Saved(*spool);
    ASSERT_EQ(file.size(), 46U + 22050);
    EXPECT_EQ(U32At(file, 42), 22050U);
    EXPECT_EQ(file.substr(46), std::string(22050, '\x11'));
}

TEST_F(RecordingSpoolTest, SavingReportsEveryFailureAndKeepsTheRecording) {
    auto spool = NewSpool();
    const std::vector<std::uint8_t> block(22050, 0x22);
    ASSERT_TRUE(spool->Append(block.data(), block.size()));
    ASSERT_TRUE(spool->Finish());

    // /proc takes no new files, and the missing folder fails as well.
    const Status intoProc = spool->SaveAs("/proc/levora.wav");
    ASSERT_FALSE(intoProc);
    EXPECT_NE(intoProc.error(), "");
    EXPECT_FALSE(spool->SaveAs(root_.Path() + "/vanished/take.wav"));
    {
        // 1000 bytes is below the 22096-byte file, so the copy fails part way.
        const FileSizeLimit limit(1000);
        const Status full = spool->SaveAs(target_);
        ASSERT_FALSE(full) << "a full disk while saving";
        // "File too large" is the system text for EFBIG, so the message carries the cause.
        EXPECT_NE(full.error().find("File too large"), std::string::npos) << full.error();
    }
    EXPECT_EQ(FilesIn(root_.Path()), 1U) << "a failed save leaves no temporary file behind";

    // An existing file is replaced once the copy is whole.
    { std::ofstream(target_) << "old contents"; }
    EXPECT_EQ(Saved(*spool).size(), 46U + 22050);
}

TEST_F(RecordingSpoolTest, SavingWritesThroughLinksAndLeavesOtherFilesAlone) {
    auto spool = NewSpool();
    const std::vector<std::uint8_t> block(400, 0x44);
    ASSERT_TRUE(spool->Append(block.data(), block.size()));
    ASSERT_TRUE(spool->Finish());
    const std::string music = root_.Path() + "/music";
    std::filesystem::create_directory(music);
    // Names a save once used for its temporary file, and what a link points to.
    const std::string bystander = root_.Path() + "/saved.wav.levora-part";
    { std::ofstream(bystander) << "someone else's"; }
    { std::ofstream(music + "/take.wav") << "old take"; }
    std::filesystem::permissions(music + "/take.wav", std::filesystem::perms(0640));

    struct Case {
        const char* name;
        std::string link;   // where the link is made; the save goes through it
        std::string points; // what it points to, as written in the link
        std::string file;   // the file that gets the recording
    };
    // In the last case, twice.wav points to saved.wav, which the first case made a link to
    // music/take.wav, so the save follows two links.
    const Case cases[] = {
        {"absolute link to an existing file", target_, music + "/take.wav", music + "/take.wav"},
        {"relative link to a new file", root_.Path() + "/new.wav", "music/new.wav",
         music + "/new.wav"},
        {"a link to a link", root_.Path() + "/twice.wav", "saved.wav", music + "/take.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_symlink(c.points, c.link);
        const Status saved = spool->SaveAs(c.link);
        ASSERT_TRUE(saved) << saved.error();
        // The link itself stays a link; the recording lands where it leads.
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << "the link was replaced by a file";
        EXPECT_EQ(ReadAll(c.file).size(), 46U + 400);
    }
    EXPECT_EQ(std::filesystem::status(music + "/take.wav").permissions(),
              std::filesystem::perms(0640))
        << "a replaced file keeps its permissions";
    EXPECT_EQ(ReadAll(bystander), "someone else's");
    // Only take.wav and new.wav.
    EXPECT_EQ(FilesIn(music), 2U) << "no temporary file is left behind";

    // A link that leads round in a circle is refused with a reason.
    std::filesystem::create_symlink("loop-b.wav", root_.Path() + "/loop-a.wav");
    std::filesystem::create_symlink("loop-a.wav", root_.Path() + "/loop-b.wav");
    const Status circle = spool->SaveAs(root_.Path() + "/loop-a.wav");
    ASSERT_FALSE(circle);
    // The error names the path that was asked for.
    EXPECT_NE(circle.error().find("loop-a.wav"), std::string::npos) << circle.error();
}

TEST_F(RecordingSpoolTest, SpoolFolderAndFilesArePrivate) {
    auto spool = NewSpool();
    struct stat info {};
    ASSERT_EQ(::stat(spoolFolder_.c_str(), &info), 0);
    // The folder is 0700 and the spool file 0600.
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat(spool->Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // A link put in the folder's place is not followed.
    const std::string elsewhere = root_.Path() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::string linked = root_.Path() + "/linked";
    std::filesystem::create_directory_symlink(elsewhere, linked);
    // The folder path is a symlink to a real folder; Create refuses it and writes nothing there.
    const auto refused = PosixRecordingSpool::Create(linked, Pcm16Format(44100, 2));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error(), "");
    EXPECT_EQ(FilesIn(elsewhere), 0U);
}

TEST_F(RecordingSpoolTest, ARecordingKeptAtTheEndIsReportedOnce) {
    auto spool = NewSpool();
    const std::vector<std::uint8_t> block(400, 0x33);
    ASSERT_TRUE(spool->Append(block.data(), block.size()));
    ASSERT_TRUE(spool->Finish());
    // Kept under a name built from the stamp; the spool is then destroyed.
    const Status kept = spool->KeepAs(UnsavedRecordingName("20261213-020000"));
    ASSERT_TRUE(kept) << kept.error();
    spool.reset();

    PosixRecordingFolder folder(spoolFolder_);
    const std::vector<std::string> reported = folder.TakeUnsaved();
    ASSERT_EQ(reported.size(), 1U);
    // The kept file is recording-<stamp>.wav in the spool folder, with the whole WAV in it.
    EXPECT_EQ(reported[0], spoolFolder_ + "/recording-20261213-020000.wav");
    EXPECT_EQ(ReadAll(reported[0]).size(), 46U + 400);
    // A second TakeUnsaved reports nothing, so each kept recording is reported once.
    EXPECT_TRUE(folder.TakeUnsaved().empty());
}
