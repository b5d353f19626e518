/*
 * Routes SIGTERM, SIGINT and SIGHUP, and the session manager's commit-data request, to the one
 * onEnd_ callback on the main thread. A signal handler may only do async-signal-safe work, so it
 * writes one byte to a non-blocking pipe. A QSocketNotifier on the read end then wakes the event
 * loop, which drains the pipe and calls onEnd_. g_pipe is shared by the whole process.
 */
#include "app/main/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace levora {

namespace {
// Self-pipe: the handler only writes a byte; the notifier reads it on the main thread.
int g_pipe[2] = {-1, -1};

void WriteSignalByte(int) {
    const char byte = 1;
    // The result is ignored. If the pipe is full, the byte is dropped, but a byte already waiting
    // is enough to wake the notifier.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
    // If pipe2 fails, no handler is installed and the three signals keep their default action;
    // only the session-manager path remains.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::OnSignal);
        struct sigaction action {};
        action.sa_handler = WriteSignalByte;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes system calls that the signal interrupts, instead of failing them.
        action.sa_flags = SA_RESTART;
        for (int s : kSignals) {
            ::sigaction(s, &action, nullptr);
        }
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // This path already runs on the main thread, so it calls onEnd_ directly.
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { onEnd_(); });
    }
}

SessionEnd::~SessionEnd() {
    for (int s : kSignals) {
        // Default actions come back before the pipe closes, so a late signal cannot write to a
        // closed descriptor.
        std::signal(s, SIG_DFL);
    }
    for (int& fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void SessionEnd::OnSignal() {
    char buffer[16];
    // Drains every pending byte, so a burst of signals gives one onEnd_ call per wake-up.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    onEnd_();
}

} // namespace levora
