#pragma once

// Running other programs: an argument vector handed straight to the program
// (never through a shell), with optional standard input, environment
// additions, working folder and time-out.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace kestrup::process {

struct Request {
    QString program; // a path, or a name looked up in PATH
    QStringList arguments;
    // Written to the program's standard input, which is then closed (the
    // program never reads the caller's own input).
    QByteArray input;
    // Added to the caller's environment (replacing variables of the same name).
    QHash<QString, QString> environment;
    QString workingDirectory; // empty: the caller's
    // Real seconds the program may run; negative: no limit. Past it the
    // program and everything it started get SIGTERM, then SIGKILL once the
    // grace has passed.
    double timeoutSeconds = -1;
    double terminateGraceSeconds = 1.0;
    // When given and raised while the program runs, it is stopped as at a
    // time-out: for work its caller no longer wants.
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

struct Result {
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    bool timedOut = false;
    bool failedToStart = false;
    bool crashed = false;   // ended by a signal other than the time-out's
    bool cancelled = false; // stopped because the caller raised its flag
    QString errorText;      // set when it did not start, timed out or crashed
    // Started, finished in time and exited with status 0.
    bool succeeded() const { return !failedToStart && !timedOut && !crashed && !cancelled && exitCode == 0; }
};

// Runs the program and waits for it. Callable from any thread; on the main
// thread it blocks the event loop, so long runs belong in runAsync.
Result run(const Request& request);

// Runs the program off the main thread and hands the result to `done` on the
// main queue. Callable from any thread.
void runAsync(const Request& request, std::function<void(Result)> done);

struct DetachedStart {
    qint64 processId = 0; // when it started
    QString errorText;    // when it did not: never empty then
    bool started() const { return errorText.isEmpty(); }
};

// Starts the program and lets it run on its own: nothing waits for it, reads
// its output or stops it, and it outlives the caller. Only the program, its
// arguments, environment additions and working folder are used; the input
// and the time-out have no meaning here. A program that cannot be started (not
// found, not executable, a working folder that is missing) is reported with
// the reason. Callable from any thread.
DetachedStart startDetached(const Request& request);

} // namespace kestrup::process
