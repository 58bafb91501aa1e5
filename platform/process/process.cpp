#include "platform/process/process.h"

#include "platform/dispatch/dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRunnable>
#include <QStandardPaths>
#include <QThreadPool>

#include <atomic>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace kestrup::process {

namespace {

// How often a wait looks up to see whether the program is being shut down.
constexpr int kWaitSliceMs = 100;

// Set as the program ends: running children are stopped rather than waited
// for, so that quitting never hangs on one.
std::atomic<bool> g_shuttingDown{false};

// Programs run asynchronously wait in threads of their own pool, so that a
// long run never holds up the shared worker threads.
QThreadPool& pool() {
    static QThreadPool* p = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(64);
        created->setExpiryTimeout(10000);
        return created;
    }();
    return *p;
}

void shutDown() {
    g_shuttingDown = true;
    pool().waitForDone();
}

void registerShutdown() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(shutDown);
    });
}

QString describe(const Request& request) {
    return QLatin1Char('"') + request.program + QLatin1Char('"');
}

// Sends `signal` to the program and everything it started: the child leads a
// process group of its own.
void signalGroup(const QProcess& process, int signal) {
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), signal);
}

// Waits up to `ms` (negative: without limit), giving up early at shutdown or
// when the caller's flag is raised.
bool waitForFinished(QProcess& process, int ms, const std::atomic<bool>* cancelled = nullptr) {
    QDeadlineTimer deadline(ms < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(ms));
    for (;;) {
        if (process.state() == QProcess::NotRunning)
            return true;
        const qint64 left = deadline.remainingTime();
        if (left == 0 || g_shuttingDown || (cancelled && cancelled->load()))
            return false;
        const int slice = left < 0 ? kWaitSliceMs : int(qMin<qint64>(left, kWaitSliceMs));
        if (process.waitForFinished(slice))
            return true;
    }
}

void applyEnvironment(QProcess& process, const Request& request) {
    if (request.environment.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = request.environment.cbegin(); it != request.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
}

void stop(QProcess& process, double graceSeconds) {
    signalGroup(process, SIGTERM);
    if (!waitForFinished(process, int(qMax(0.0, graceSeconds) * 1000))) {
        signalGroup(process, SIGKILL);
        process.waitForFinished(5000);
    }
}

} // namespace

Result run(const Request& request) {
    Result result;
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    applyEnvironment(process, request);
    // A group of its own, so that a time-out also reaches what the program
    // started (a shell script's children, for example).
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    const QDeadlineTimer deadline(request.timeoutSeconds < 0
                                      ? QDeadlineTimer::Forever
                                      : QDeadlineTimer(qint64(request.timeoutSeconds * 1000)));
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1) || process.error() == QProcess::FailedToStart) {
        result.failedToStart = true;
        result.errorText =
            QStringLiteral("Could not start %1: %2").arg(describe(request), process.errorString());
        return result;
    }
    if (!request.input.isEmpty())
        process.write(request.input);
    process.closeWriteChannel();

    const qint64 left = deadline.remainingTime();
    if (!waitForFinished(process, left < 0 ? -1 : int(left), request.cancelled.get())) {
        stop(process, request.terminateGraceSeconds);
        result.cancelled = !g_shuttingDown && request.cancelled && request.cancelled->load();
        result.timedOut = !g_shuttingDown && !result.cancelled;
        result.errorText =
            g_shuttingDown ? QStringLiteral("%1 was stopped as the program quit").arg(describe(request))
            : result.cancelled
                ? QStringLiteral("%1 was stopped as it was no longer wanted").arg(describe(request))
                : QStringLiteral("%1 did not finish within %2 seconds and was stopped")
                      .arg(describe(request))
                      .arg(request.timeoutSeconds);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (process.state() != QProcess::NotRunning) {
        // Still there even after SIGKILL (stuck in the kernel): do not wait on.
        result.errorText = QStringLiteral("%1 could not be stopped").arg(describe(request));
        return result;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        if (!result.timedOut && result.errorText.isEmpty()) {
            result.crashed = true;
            result.errorText = QStringLiteral("%1 ended abnormally").arg(describe(request));
        }
    } else {
        result.exitCode = process.exitCode();
    }
    return result;
}

void runAsync(const Request& request, std::function<void(Result)> done) {
    registerShutdown();
    pool().start([request, done = std::move(done)]() mutable {
        Result result = run(request);
        if (g_shuttingDown)
            return;
        dispatch::runSoon([done = std::move(done), result = std::move(result)]() mutable {
            if (done)
                done(std::move(result));
        });
    });
}

DetachedStart startDetached(const Request& request) {
    DetachedStart start;
    const auto fail = [&](const QString& reason) {
        start.errorText = QStringLiteral("Could not start %1: %2").arg(describe(request), reason);
        return start;
    };
    // The detached child reports little of why it failed, so the common
    // reasons are checked first and named.
    if (request.program.isEmpty())
        return fail(QStringLiteral("no program was given"));
    QString program = request.program;
    if (!program.contains(QLatin1Char('/'))) {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return fail(QStringLiteral("the program was not found"));
    }
    if (!request.workingDirectory.isEmpty() && !QFileInfo(request.workingDirectory).isDir())
        return fail(QStringLiteral("the folder \"%1\" does not exist").arg(request.workingDirectory));

    QProcess process;
    process.setProgram(program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    applyEnvironment(process, request);
    // Nobody reads the program's output, and it must not write into ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 processId = 0;
    if (!process.startDetached(&processId))
        return fail(process.errorString());
    start.processId = processId;
    return start;
}

} // namespace kestrup::process
