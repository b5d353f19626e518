/*
 * Tests the settings backend that keeps registry-style settings in a .reg file under
 * XDG_CONFIG_HOME. Each test points XDG_CONFIG_HOME at a fresh temporary folder, installs the file
 * backend and collects user-facing messages through the settings reporter. It then drives
 * LoadSettings and SaveSettings on GlobalSettings. The cases cover private permissions, byte-exact
 * round trips, unknown values kept from hand-written files, unreadable files moved aside, failed
 * saves reported and retried, and the old file left whole when a write fails or the writer is
 * killed. The last two run the writer in a forked child.
 */
#include "platform/settings/posix/RegistryFileBackend.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/TextEncoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace levora;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Full path of the SETTING subkey, as used by Find.
const std::string kSetting = std::string(kLevoraRegistryKey) + "\\SETTING";

// Returns whatever could be read, or empty when the file cannot be opened.
std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[8192];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            bytes.append(buffer, n);
        }
        std::fclose(f);
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Permission bits only, masked with 0777.
unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Sorted, so comparisons do not depend on directory order.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// Expects the parse to succeed and falls back to an empty document.
RegistryDocument ParsedFile(const std::string& path) {
    auto result = ParseRegFile(ReadFile(path));
    EXPECT_TRUE(result.document.has_value()) << path;
    return result.document.value_or(RegistryDocument{});
}

// Stops renames inside `folder`: read-only permissions, or for root (whom
// permissions do not stop) the immutable attribute. False when neither works.
bool LockFolder(const std::string& folder, bool locked) {
    if (::geteuid() != 0) {
        return ::chmod(folder.c_str(), locked ? 0500 : 0700) == 0;
    }
    // For root the immutable flag is read, changed and written back; done is false if any of those
    // steps fails.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

// Each test has its own configuration folder; the user's is never touched.
class RegistryFileBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/levora-settings-XXXXXX";
        // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
        dir_ = ::mkdtemp(tmpl);
        ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        folder_ = dir_ + "/config/levora";
        file_ = folder_ + "/levora.reg";
        InstallSettingsFile();
        SetSettingsReporter([this](const std::string& message) { messages_.push_back(message); });
        // Settings are reset so no values carry over from an earlier test.
        GlobalSettings = {};
    }
    void TearDown() override {
        // The backend and reporter are uninstalled before the folder is removed, so nothing still
        // refers to this fixture.
        InstallRegistryBackend(nullptr);
        SetSettingsReporter(nullptr);
        GlobalSettings = {};
        fs::remove_all(dir_);
    }

    std::string dir_, folder_, file_;
    std::vector<std::string> messages_;
};

} // namespace

TEST_F(RegistryFileBackendTest, KeepsTheSettingsInAPrivateFileInThePrivateFolder) {
    EXPECT_EQ(RegistryFileBackend::DefaultPath(), file_);
    LoadSettings();
    EXPECT_FALSE(fs::exists(folder_)); // loading creates nothing
    SaveSettings();
    // The folder and the file first appear at the save.
    EXPECT_EQ(Mode(folder_), 0700u);
    EXPECT_EQ(Mode(file_), 0600u);
    // Nothing but levora.reg, so no temporary file is left.
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"levora.reg"});
    const std::string bytes = ReadFile(file_);
    // UTF-16LE: the FF FE mark, then "W" and "i", each followed by a zero byte.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFEW\0i\0", 6));
    EXPECT_EQ(ParsedFile(file_).Keys().size(), 3u);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RegistryFileBackendTest, ALoadAndSaveWithoutChangesKeepsTheFileByteForByte) {
    LoadSettings();
    // Quotes and a backslash test escaping in string values.
    GlobalSettings.Slots[2].NameJa = "映画 \"夜\" C:\\";
    GlobalSettings.Slots[0].MaxAvgVolDb = -45;
    GlobalSettings.Loudness[4] = -6;
    SaveSettings();
    const std::string original = ReadFile(file_);

    GlobalSettings = {};
    LoadSettings();
    EXPECT_EQ(GlobalSettings.Slots[2].NameJa, "映画 \"夜\" C:\\");
    SaveSettings();
    // An unchanged load and save reproduces every byte.
    EXPECT_EQ(ReadFile(file_), original);
    // Rewritten after a change and its undoing, the file is still the same.
    GlobalSettings.WindowX += 1;
    SaveSettings();
    GlobalSettings.WindowX -= 1;
    SaveSettings();
    EXPECT_EQ(ReadFile(file_), original);
}

TEST_F(RegistryFileBackendTest, AHandWrittenFileLoadsAndItsUnknownValuesSurviveASave) {
    fs::create_directories(folder_);
    // CRLF endings, a comment line, a full-width value name, a hex(b) value of type 11 and a key
    // the model does not use.
    WriteFile(file_, "Windows Registry Editor Version 5.00\r\n"
                     "\r\n"
                     "; tuned by hand\r\n"
                     "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]\r\n"
                     "\"LANGUAGE\"=dword:00000001\r\n"
                     "\"Ｘ座標\"=\"-20\"\r\n"
                     "\"SN2\"=\"Night\"\r\n"
                     "\"Theme\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                     "\r\n"
                     "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\Plugins]\r\n"
                     "@=\"none\"\r\n");
    LoadSettings();
    EXPECT_EQ(GlobalSettings.Language, 1);
    EXPECT_EQ(GlobalSettings.WindowX, -20);
    EXPECT_EQ(GlobalSettings.Slots[1].NameEn, "Night");
    GlobalSettings.WindowX = -30;
    SaveSettings();
    const RegistryDocument saved = ParsedFile(file_);
    // Ｘ座標 was a string in the file and is written back as a string with the new value; with no
    // file, Ｙ座標 is saved as a dword.
    EXPECT_EQ(*saved.Find(kSetting, "Ｘ座標"), RegValue::Sz("-30"));
    // Theme and the Plugins default value (empty name, written as @) come back unchanged.
    EXPECT_EQ(*saved.Find(kSetting, "Theme"), RegValue::Raw(11, {1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*saved.Find(std::string(kLevoraRegistryKey) + "\\Plugins", ""), RegValue::Sz("none"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RegistryFileBackendTest, AFileThatCannotBeReadIsKeptAsideAndTheUserTold) {
    fs::create_directories(folder_);
    // dword:zz on the third line cannot be parsed.
    const std::string broken = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\x]\n"
                               "\"LANGUAGE\"=dword:zz\n";
    // Two rounds, so the two broken copies must get different names.
    for (int round = 0; round < 2; ++round) {
        WriteFile(file_, broken);
        messages_.clear();
        GlobalSettings = {};
        LoadSettings();
        EXPECT_EQ(GlobalSettings.WindowX, 100); // the defaults
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_THAT(messages_[0], HasSubstr(file_));
        // The message gives the line that failed.
        EXPECT_THAT(messages_[0], HasSubstr("line 3 "));
        // The broken file has been moved aside, so the next save starts fresh.
        EXPECT_FALSE(fs::exists(file_));
    }
    // Both broken files are kept, under different names, as they were.
    const auto entries = FolderEntries(folder_);
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string& name : entries) {
        EXPECT_THAT(name, ::testing::StartsWith("levora.reg.broken-"));
        EXPECT_THAT(messages_[0] + messages_[0], HasSubstr("levora.reg.broken-"));
        EXPECT_EQ(ReadFile(folder_ + "/" + name), broken);
    }
    SaveSettings();
    // The save writes a new levora.reg beside the two kept copies.
    EXPECT_EQ(FolderEntries(folder_).size(), 3u);
}

TEST_F(RegistryFileBackendTest, AFileThatCanNeitherBeReadNorMovedIsLeftAlone) {
    // The settings path is a folder with a file in it, so loading fails.
    fs::create_directories(file_); // reading a folder fails
    WriteFile(file_ + "/keep", "x");
    // Locking stops the folder from being moved aside; the test is skipped where that cannot be
    // done.
    if (!LockFolder(folder_, true)) {
        GTEST_SKIP() << "cannot stop renames in " << folder_;
    }
    LoadSettings();
    SaveSettings();
    LockFolder(folder_, false);
    EXPECT_EQ(GlobalSettings.WindowX, 100);
    ASSERT_EQ(messages_.size(), 1u); // told once, at the load
    EXPECT_THAT(messages_[0], HasSubstr("could not be moved aside either"));
    // The unreadable folder and its contents are untouched.
    EXPECT_EQ(ReadFile(file_ + "/keep"), "x");
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"levora.reg"});

    SaveSettings(); // once it can be moved aside, saving works again
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_THAT(messages_[1], HasSubstr("levora.reg.broken-"));
    // A fresh file with the default keys.
    EXPECT_EQ(ParsedFile(file_).Keys().size(), 3u);
}

TEST_F(RegistryFileBackendTest, ASaveThatCannotBeWrittenIsToldAndTriedAgain) {
    // A plain file at the config path, so the settings folder cannot be created.
    WriteFile(dir_ + "/config", "a file where the folder should be");
    LoadSettings();
    GlobalSettings.Language = 1;
    GlobalSettings.WindowY = 321;
    SaveSettings();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("could not be saved to \"" + file_ + "\""));
    // The values in memory stay, so the next save can try again.
    EXPECT_EQ(GlobalSettings.WindowY, 321);

    fs::remove(dir_ + "/config");
    // The retried save succeeds and reports nothing new.
    SaveSettings();
    EXPECT_EQ(*ParsedFile(file_).Find(kSetting, "Ｙ座標"), RegValue::Dword(321));
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(RegistryFileBackendTest, AFullDiskLeavesTheOldFileWhole) {
    SaveSettings();
    const std::string original = ReadFile(file_);
    // Forked, so the lowered limit and the ignored signal stay in the child.
    const pid_t child = ::fork();
    if (child == 0) {
        // The file size limit fails the write part way, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        GlobalSettings.WindowX = 7;
        SaveSettings();
        ::_exit(messages_.size() == 1 &&
                        messages_[0].find("could not be saved") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent still sees the old bytes and no temporary file.
    EXPECT_EQ(ReadFile(file_), original);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"levora.reg"});
}

// A writer killed at random moments, again and again: the file is always
// one of the two complete versions.
TEST_F(RegistryFileBackendTest, AWriterKilledDuringASaveLeavesTheOldOrTheNewFile) {
    // A large unknown value makes each save take long enough to be hit mid-way.
    fs::create_directories(folder_);
    RegistryDocument seed;
    // 60000 bytes of padding make each save long.
    seed.Set(kSetting, "Padding", RegValue::Raw(kRegBinary, std::vector<std::uint8_t>(60000, 1)));
    WriteFile(file_, FormatRegFile(seed));
    LoadSettings();
    GlobalSettings.WindowX = 2;
    SaveSettings();
    const std::string versionB = ReadFile(file_);
    GlobalSettings.WindowX = 1;
    SaveSettings();
    const std::string versionA = ReadFile(file_);
    ASSERT_NE(versionA, versionB);

    // A fixed seed, so the kill delays repeat from run to run.
    std::mt19937 random(7);
    int midway = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                // Alternates 1 and 2, so every complete save is exactly versionA or versionB.
                GlobalSettings.WindowX = 1 + i % 2;
                SaveSettings();
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadFile(file_);
        ASSERT_TRUE(now == versionA || now == versionB) << "round " << round;
        // More than one entry means a killed save left its temporary file.
        midway += FolderEntries(folder_).size() > 1 ? 1 : 0;
    }
    EXPECT_GT(midway, 0); // the kills did land inside saves
    GlobalSettings.WindowX = 3;
    SaveSettings(); // and the next save clears what the killed writers left
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"levora.reg"});
}
