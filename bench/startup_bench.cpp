// Start-up of the whole program: from exec of `kestrup` to the moment it owns
// its bus name, measured from outside on the session bus it runs on. Each run
// ends the instance again before the next one starts.

#include "platform/surface/outside_surface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

const QString kBusName = QString::fromLatin1(kestrup::surface::kBusName);

void ensureApplication() {
    static bool ready = [] {
        static int argc = 1;
        static char name[] = "startup_bench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)ready;
}

QString kestrupBinary() {
    const QByteArray env = qgetenv("KESTRUP_BINARY");
    return env.isEmpty() ? QStringLiteral(KESTRUP_BINARY_PATH) : QString::fromLocal8Bit(env);
}

qint64 ownerPid(QDBusConnectionInterface* bus) {
    const QDBusReply<uint> pid = bus->servicePid(kBusName);
    return pid.isValid() ? pid.value() : 0;
}

// Runs the event loop until `done` holds or the deadline passes.
bool spinUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void BM_StartupToBusNameOwned(benchmark::State& state) {
    ensureApplication();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        state.SkipWithError("no session bus");
        return;
    }
    if (ownerPid(bus.interface()) != 0) {
        state.SkipWithError("another process owns the bus name");
        return;
    }
    // The owner change arrives as a bus signal: no polling in the timed part.
    bool owned = false;
    QDBusServiceWatcher watcher(kBusName, bus, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&owned]() { owned = true; });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (auto _ : state) {
        owned = false;
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // Sleeps in the event loop until the name is taken or the program
        // ends, so that the measuring side takes no processor time away.
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        process.start(kestrupBinary(), {});
        if (!owned)
            loop.exec();
        const bool started = owned;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!started || ownerPid(bus.interface()) != process.processId()) {
            process.kill();
            process.waitForFinished(5000);
            state.SkipWithError("kestrup did not come to own its bus name");
            return;
        }
        state.SetIterationTime(seconds);

        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        // The name must be free again before the next start.
        spinUntil([&]() { return ownerPid(bus.interface()) == 0; }, 5000);
    }
}

// One start per repetition; the median of the repetitions is the figure.
BENCHMARK(BM_StartupToBusNameOwned)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace
