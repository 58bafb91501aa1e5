#include "platform/application/termination_signals.h"

#include "platform/application/application.h"
#include "platform/syslog/system_log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kestrup::termination {

namespace {

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_quitThroughEventLoop{false};

void endAsByDefault(int signalNumber) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

// Async-signal-safe: sigaction, raise and write only.
void handleSignal(int signalNumber) {
    const int savedErrno = errno;
    if (!g_quitThroughEventLoop.load()) {
        endAsByDefault(signalNumber);
    } else {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

QString signalName(int signalNumber) {
    switch (signalNumber) {
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QStringLiteral("signal %1").arg(signalNumber);
    }
}

// Reads what is waiting in the pipe; returns the last signal, or 0.
int drainPipe() {
    int last = 0;
    unsigned char buffer[16];
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
        if (n > 0) {
            last = buffer[n - 1];
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return last;
    }
}

} // namespace

void installHandlers() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        syslog::write(syslog::programSubsystem, kLogCategory,
                      QStringLiteral("Error: cannot create the signal pipe: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))),
                      syslog::Type::error);
        return;
    }

    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

void setQuitThroughEventLoop(bool enabled) {
    g_quitThroughEventLoop.store(enabled);
    if (!enabled && g_pipe[0] >= 0) {
        // A signal that came while it was on was meant to end the process.
        if (const int pending = drainPipe())
            endAsByDefault(pending);
    }
}

void connectToQuit(QCoreApplication* application) {
    if (g_pipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [application]() {
        const int signalNumber = drainPipe();
        if (signalNumber == 0)
            return;
        syslog::write(syslog::programSubsystem, kLogCategory,
                      QStringLiteral("Quitting on %1").arg(signalName(signalNumber)));
        // Queued, so that a signal noticed before the main loop runs still
        // ends it once it does.
        QMetaObject::invokeMethod(
            application, []() { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
}

} // namespace kestrup::termination
