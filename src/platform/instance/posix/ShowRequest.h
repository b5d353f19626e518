#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <functional>
#include <string>

namespace levora {

// A second start of Levora asks the running one to show its window, through a
// local socket beside the instance lock. Only the user's own processes are
// heard: the socket lives in the user's private folder, and each side checks
// the other's user id.
class ShowRequestServer {
public:
    // The socket's path for the lock at `lockPath`.
    static std::string SocketPath(const std::string& lockPath);

    // Listens for requests, calling `onRequest` for each on the main thread.
    // False when the folder is open to other users or the socket cannot be made;
    // a second start then ends without showing the window.
    bool Listen(const std::string& path, std::function<void()> onRequest);

private:
    void Serve(QLocalSocket* peer);
    QLocalServer server_;
    std::function<void()> onRequest_;
};

// Asks the Levora that holds the lock to show its window. It may have taken the
// lock a moment ago and not listen yet: connecting is tried for `patienceMs`.
// The launcher's activation token (XDG_ACTIVATION_TOKEN, may be empty) goes
// along, so that a Wayland desktop lets the window come to the front; the
// running Levora puts it in its own environment, where Qt looks for it. True
// when the request was taken.
bool AskRunningInstanceToShow(const std::string& path, const QByteArray& activationToken,
                              int patienceMs = 3000);

} // namespace levora
