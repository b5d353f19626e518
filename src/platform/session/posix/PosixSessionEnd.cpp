/*
 * Turns SIGTERM, SIGINT and SIGHUP into an End call on the main thread through a self-pipe: the
 * handler writes one byte, and the QSocketNotifier on the read end calls OnSignal. The pipe and
 * its descriptors are a single global that the constructor fills and the destructor closes.
 */
#include "platform/session/posix/PosixSessionEnd.h"

#include "platform/common/LogCategories.h"
#include "platform/common/posix/SystemError.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace levora {

namespace {
// Self-pipe: the handler only writes a byte; the notifier reads it on the main thread.
int g_pipe[2] = {-1, -1};

void WriteSignalByte(int) {
    const char byte = 1;
    // write is async-signal-safe, and the pipe is non-blocking, so a full pipe drops the byte
    // instead of blocking the handler; a byte already pending wakes the notifier anyway.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

PosixSessionEnd::PosixSessionEnd(std::function<void()> onEnd, QObject* parent)
    : SessionEnd(std::move(onEnd), parent) {
    // When the pipe cannot be made, no handler is installed and these signals keep their default
    // action.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(levoraApp, "termination signals end Levora without the orderly path: %s",
                  SystemErrorText(errno).c_str());
    } else {
        notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &PosixSessionEnd::OnSignal);
        struct sigaction action {};
        action.sa_handler = WriteSignalByte;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : kSignals) {
            ::sigaction(s, &action, nullptr);
        }
    }
}

PosixSessionEnd::~PosixSessionEnd() {
    for (int s : kSignals) {
        // Default actions come back before the pipe is closed, so a late signal cannot make the
        // handler write to a closed descriptor.
        std::signal(s, SIG_DFL);
    }
    for (int& fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void PosixSessionEnd::OnSignal() {
    char buffer[16];
    // All pending bytes are drained, so several signals that arrive together lead to a single End
    // call.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    End("a termination signal");
}

} // namespace levora
