/*
 * Lets a second start hand a show request to the running instance over a local socket: the server
 * checks the peer's user id, reads one "show [token]" line, puts any activation token into its
 * environment, answers "ok\n" and calls the handler. The client retries connecting until the
 * server listens, then waits for that answer.
 */
#include "platform/instance/posix/ShowRequest.h"

#include "platform/common/posix/ConfigFolder.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace levora {

namespace {
const QByteArray kRequest = "show";
const QByteArray kTaken = "ok\n";
constexpr qint64 kLineLimit = 4096;
constexpr int kAnswerLimitMs = 2000;

bool SameUser(const QLocalSocket& socket) {
    // SO_PEERCRED gives the credentials of the process at the other end; a failed query counts as
    // another user.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::geteuid();
}

// "show", a space and the token when the launcher gave one.
QByteArray RequestLine(const QByteArray& token) {
    QByteArray line = kRequest;
    // A token with a newline would end the request line early, so it is dropped and only "show" is
    // sent; token "abc" gives "show abc\n".
    if (!token.isEmpty() && !token.contains('\n')) {
        line += ' ' + token;
    }
    return line + '\n';
}

// Expects a trimmed line: "show" gives an empty token, "show abc" gives "abc", anything else
// nullopt, on which the server aborts the peer.
std::optional<QByteArray> TokenOf(const QByteArray& line) {
    if (line == kRequest) {
        return QByteArray();
    }
    if (line.startsWith(kRequest + ' ')) {
        return line.mid(kRequest.size() + 1);
    }
    return std::nullopt;
}

bool InPrivateFolder(const std::string& path) {
    return IsPrivateFolder(std::filesystem::path(path).parent_path().string());
}
} // namespace

std::string ShowRequestServer::SocketPath(const std::string& lockPath) {
    return lockPath + ".socket";
}

bool ShowRequestServer::Listen(const std::string& path, std::function<void()> onRequest) {
    if (!InPrivateFolder(path)) {
        return false;
    }
    onRequest_ = std::move(onRequest);
    // Whoever holds the lock owns this path: a socket left there is from an
    // instance that ended without removing it.
    QLocalServer::removeServer(QString::fromStdString(path));
    // Restricts the socket file to the user, on top of the private folder check.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            Serve(peer);
        }
    });
    return server_.listen(QString::fromStdString(path));
}

void ShowRequestServer::Serve(QLocalSocket* peer) {
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!SameUser(*peer)) {
        peer->abort();
        peer->deleteLater();
        return;
    }
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
        if (!peer->canReadLine()) {
            // No newline yet: wait for more, but drop a peer that sends over kLineLimit bytes
            // without one.
            if (peer->bytesAvailable() > kLineLimit) {
                peer->abort();
            }
            return;
        }
        const std::optional<QByteArray> token = TokenOf(peer->readLine(kLineLimit).trimmed());
        if (!token) {
            peer->abort();
            return;
        }
        // Qt's Wayland window hands the compositor this token when it asks to
        // come to the front.
        if (!token->isEmpty()) {
            qputenv("XDG_ACTIVATION_TOKEN", *token);
        }
        peer->write(kTaken);
        peer->disconnectFromServer();
        onRequest_();
    });
}

bool AskRunningInstanceToShow(const std::string& path, const QByteArray& activationToken,
                              int patienceMs) {
    if (!InPrivateFolder(path)) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(QString::fromStdString(path));
        // Connecting can fail at once while nothing listens yet, so tries repeat every 50 ms until
        // patienceMs has passed since the start; with 3000 that is up to about 60 tries.
        if (socket.waitForConnected(patienceMs)) {
            break;
        }
        if (clock.elapsed() >= patienceMs) {
            return false;
        }
        QThread::msleep(50);
    }
    if (!SameUser(socket)) {
        return false;
    }
    socket.write(RequestLine(activationToken));
    if (!socket.waitForBytesWritten(kAnswerLimitMs)) {
        return false;
    }
    // Waits until a whole line arrives or a wait of kAnswerLimitMs passes with no data; anything
    // but "ok\n" then means the request was not taken.
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerLimitMs)) {
    }
    return socket.readLine(kLineLimit) == kTaken;
}

} // namespace levora
