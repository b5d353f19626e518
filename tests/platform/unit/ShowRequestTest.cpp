/*
 * Tests ShowRequestServer and AskRunningInstanceToShow against each other over a Unix socket in a
 * fresh temporary folder. Ask runs the asking side on a QThread while this thread pumps events for
 * the server, and HungUpOn acts as a raw client to check that bad input closes the connection
 * without an answer. The tests cover replacing a stale socket file, owner-only permissions,
 * passing the activation token into the environment and refusing a folder that others can open.
 */
#include "platform/instance/posix/ShowRequest.h"

#include "QtTestApplication.h"
#include "TemporaryFolder.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace levora;
using namespace levora::testing;

namespace {
class ShowRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mode 0700 makes the folder private, which the second test shows Listen requires.
        // Clearing the token means any value seen later was set by the server.
        EnsureQtApplication();
        ::chmod(folder.Path().c_str(), 0700);
        ::unsetenv("XDG_ACTIVATION_TOKEN");
    }

    // The second start runs on a thread of its own while this one serves it.
    bool Ask(const QByteArray& token, int patienceMs = 2000) {
        // A value of -1 means not yet answered. It is atomic because the asking thread writes it
        // while this thread polls it.
        std::atomic<int> answer{-1};
        QThread* asker = QThread::create(
            [&] { answer = AskRunningInstanceToShow(path, token, patienceMs) ? 1 : 0; });
        asker->start();
        // Pumps events so the server can accept and answer. The pumping gives up after 10000 ms,
        // and wait then blocks until the asker's own patience runs out.
        RunEventsUntil([&] { return answer >= 0; }, 10000);
        asker->wait();
        delete asker;
        return answer == 1;
    }

    // A raw client: connects, sends `bytes` and tells whether the server hung up
    // without answering.
    bool HungUpOn(const std::string& bytes) {
        // The socket is nonblocking, so read below returns EAGAIN instead of stalling the event
        // pumping.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        char answer[16];
        ssize_t got = -1;
        int error = 0;
        RunEventsUntil(
            [&] {
                got = ::read(fd, answer, sizeof answer);
                error = errno;
                // Polling goes on only while nothing has arrived and the error is EAGAIN.
                return got >= 0 || error != EAGAIN;
            },
            3000);
        ::close(fd);
        // A read of 0 is an orderly close and ECONNRESET an abrupt one. Bytes received, or a
        // timeout still at EAGAIN, count as not hung up.
        return got == 0 || (got < 0 && error == ECONNRESET);
    }

    TemporaryFolder folder;
    std::string path = folder.Path() + "/__Levora__.socket";
};

// What an instance that was killed leaves behind: a socket file nobody listens on.
void LeaveStaleSocket(const std::string& path) {
    // Binding creates the socket file, and closing without listening leaves that file with no
    // listener, so Listen has to replace it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}
} // namespace

TEST_F(ShowRequestTest, ASecondStartReachesTheRunningInstanceAndHandsOverItsToken) {
    LeaveStaleSocket(path);
    ShowRequestServer server;
    int requests = 0;
    ASSERT_TRUE(server.Listen(path, [&] { ++requests; }));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Mask 077 keeps the group and others bits, so all of them must be clear.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is the user's alone";

    EXPECT_TRUE(Ask("token-42"));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-42"));

    // An empty token still counts as a request, but the environment keeps the earlier token.
    EXPECT_TRUE(Ask(QByteArray()));
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-42")) << "none given, none set";

    for (const std::string& garbage : {std::string("hello\n"), std::string(5000, 'x')}) {
        EXPECT_TRUE(HungUpOn(garbage)) << garbage.substr(0, 10);
    }
    // Neither garbage input reached the callback.
    EXPECT_EQ(requests, 2);
}

TEST_F(ShowRequestTest, NobodyListeningOrAFolderOpenToOthersEndsTheRequestUnanswered) {
    // A 300 ms patience keeps the unanswered asks short.
    EXPECT_FALSE(Ask("token", 300)) << "no running instance";

    ::chmod(folder.Path().c_str(), 0755);
    ShowRequestServer server;
    EXPECT_FALSE(server.Listen(path, [] {}));
    EXPECT_FALSE(Ask("token", 300));
}
