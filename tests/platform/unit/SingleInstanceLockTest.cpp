/*
 * Tests SingleInstanceLock across real separate processes. The lock file goes in XDG_RUNTIME_DIR,
 * which each test points at a fresh mkdtemp folder, or under XDG_CONFIG_HOME/levora when no
 * runtime folder is set. The checks cover exclusion while a lock object lives, release when it is
 * destroyed, the permission bits of the file and folder, and refusal to follow a symlink at the
 * lock path.
 */
#include "platform/instance/posix/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using levora::SingleInstanceLock;

namespace {
// Each test gets its own runtime folder so it never touches the user's.
class SingleInstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/levora-lock-XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place and creates the folder with mode 0700.
        dir_ = ::mkdtemp(tmpl);
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

// The lock must exclude another process, not just another object of ours.
bool OtherProcessCanLock() {
    const pid_t pid = ::fork();
    // In the child, _exit skips gtest's cleanup, so only the exit code reports whether the lock
    // was taken.
    if (pid == 0) {
        SingleInstanceLock other("__Levora__");
        ::_exit(other.Acquired() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed or was killed counts as not having locked.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST_F(SingleInstanceLockTest, ExcludesASecondProcessUntilReleased) {
    {
        SingleInstanceLock lock("__Levora__");
        ASSERT_TRUE(lock.Acquired());
        EXPECT_EQ(lock.Path(), dir_ + "/__Levora__");
        struct stat st {};
        ASSERT_EQ(::stat(lock.Path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_FALSE(OtherProcessCanLock());
    }
    EXPECT_TRUE(OtherProcessCanLock());
}

TEST_F(SingleInstanceLockTest, FallsBackToAPrivateConfigFolderWithoutRuntimeDir) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    SingleInstanceLock lock("__Levora__");
    EXPECT_TRUE(lock.Acquired());
    EXPECT_EQ(lock.Path(), dir_ + "/config/levora/__Levora__");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "/config/levora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceLockTest, ASymlinkPlantedAtTheLockPathIsNotFollowed) {
    const std::string target = dir_ + "/elsewhere";
    std::filesystem::create_symlink(target, dir_ + "/__Levora__");
    SingleInstanceLock lock("__Levora__");
    EXPECT_FALSE(lock.Acquired());
    // The lock fails instead of creating the symlink's target through the link.
    EXPECT_FALSE(std::filesystem::exists(target));
}
