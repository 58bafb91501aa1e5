#include "platform/application/relaunch.h"

#include "platform/application/application.h"
#include "platform/defaults/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/process/process.h"
#include "platform/sessionbus/session_bus.h"
#include "platform/surface/outside_surface.h"
#include "platform/syslog/system_log.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace kestrup::relaunch {

namespace {

// How often the wait asks the bus again.
constexpr double kPollSeconds = 0.05;
// A single question to the bus may take this long at most.
constexpr int kCallTimeoutMs = 1000;

struct Hooks {
    QMutex mutex;
    QList<std::pair<QString, std::function<void()>>> entries;
};

Hooks& hooks() {
    static auto* instance = new Hooks;
    return *instance;
}

void log(const QString& message, syslog::Type type = syslog::Type::defaultType) {
    syslog::write(syslog::programSubsystem, kLogCategory, message, type);
}

[[noreturn]] void endProcess() {
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): a relaunch runs no termination work, and the objects on the
    // main thread's stack are still in use.
    ::_exit(0);
}

} // namespace

void addFlushBeforeRestartHook(const QString& name, std::function<void()> hook) {
    QMutexLocker locker(&hooks().mutex);
    for (auto& entry : hooks().entries) {
        if (entry.first == name) {
            entry.second = std::move(hook);
            return;
        }
    }
    hooks().entries.append({name, std::move(hook)});
}

void removeFlushBeforeRestartHook(const QString& name) {
    QMutexLocker locker(&hooks().mutex);
    hooks().entries.removeIf([&](const auto& entry) { return entry.first == name; });
}

void flushBeforeRestart() {
    Defaults::standard().flush();
    QList<std::pair<QString, std::function<void()>>> entries;
    {
        QMutexLocker locker(&hooks().mutex);
        entries = hooks().entries;
    }
    for (const auto& entry : std::as_const(entries))
        if (entry.second)
            entry.second();
}

bool isQueuedForBusName(const QDBusConnection& bus, qint64 pid) {
    QDBusConnectionInterface* interface = bus.interface();
    if (!interface)
        return false;
    interface->setTimeout(kCallTimeoutMs);
    const QDBusReply<QStringList> owners =
        interface->call(QStringLiteral("ListQueuedOwners"), QString::fromLatin1(surface::kBusName));
    if (!owners.isValid())
        return false;
    for (const QString& owner : owners.value()) {
        const QDBusReply<uint> ownerPid = interface->servicePid(owner);
        if (ownerPid.isValid() && qint64(ownerPid.value()) == pid)
            return true;
    }
    return false;
}

bool waitUntilQueued(const QDBusConnection& bus, qint64 pid, double timeoutSeconds) {
    const double deadline = dispatch::uptime() + timeoutSeconds;
    for (;;) {
        if (isQueuedForBusName(bus, pid))
            return true;
        if (dispatch::uptime() >= deadline)
            return false;
        QEventLoop loop;
        const dispatch::WorkItem wake = dispatch::runAfter(kPollSeconds, [&loop]() { loop.quit(); });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

QString relaunchAndExit(const QString& executable) {
    flushBeforeRestart();
    process::Request request;
    request.program = executable;
    request.arguments = {QStringLiteral("--restarted")};
    const process::DetachedStart started = process::startDetached(request);
    if (!started.started()) {
        log(QStringLiteral("Error: cannot start the new Kestrup: %1").arg(started.errorText),
            syslog::Type::error);
        return started.errorText;
    }
    if (sessionbus::usable()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            if (!waitUntilQueued(bus, started.processId, kQueueWaitSeconds))
                log(QStringLiteral(
                        "Warning: the new Kestrup (pid %1) did not line up for %2 within %3 seconds")
                        .arg(started.processId)
                        .arg(QLatin1String(surface::kBusName))
                        .arg(kQueueWaitSeconds));
            bus.unregisterService(QString::fromLatin1(surface::kBusName));
        }
    }
    endProcess();
}

} // namespace kestrup::relaunch
