#pragma once

// Crash reports and the relaunch after a crash. A fatal signal or an uncaught
// exception writes `Kestrup-<UTC yyyy-MM-dd-HHmmss>-<pid>[-<n>].crash` into
// the CrashReports folder of the program's state folder (0700; the report
// 0600): the signal or exception, the time, the version, the pid, a backtrace
// and the crash client's scope while the client is started. Then the process
// replaces itself with a fresh image of the program started with
// `--after-crash=<marker>`, which does the restart bookkeeping.
//
// Everything the signal handler needs is prepared beforehand, so the handler
// itself only makes async-signal-safe calls: it creates the report through the
// folder's open descriptor, writes it and execs.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrup::crash {

// The fatal signals that write a report and relaunch.
QList<int> fatalSignals();
// "SIGSEGV" and so on; "SIG<n>" for one without a name here.
QString signalName(int signalNumber);

// The marker `--after-crash=` carries for an uncaught exception, and the
// restart reason a marker stands for: "SIGSEGV" gives "crash - SIGSEGV",
// "NSException:<name>" gives "crash - NSException <name>".
inline constexpr const char* kExceptionMarkerPrefix = "NSException:";
QString exceptionMarker(const QString& name);
QString restartReasonForMarker(const QString& marker);

// Opens the report folder, prepares the relaunch's arguments, warms up the
// backtrace machinery and sets up the alternate signal stack. False (with a
// line in the system log) when the folder cannot be opened; the handlers then
// still relaunch, without a report.
bool prepare();
// Installs the fatal-signal handlers (on the alternate stack). Call prepare()
// first.
void installSignalHandlers();

// What the terminate handler learnt about an uncaught exception.
struct UncaughtException {
    QString m_name;                  // the exception's type, demangled
    std::optional<QString> m_reason; // what() of a std::exception
    QStringList m_callStackSymbols;  // where it was thrown, innermost first
    QList<quint64> m_callStackReturnAddresses;
    bool m_isMainThread = false;
    QString m_threadDescription;
};

// The application's own record of an uncaught exception, made before the
// report is written.
using UncaughtExceptionRecorder = std::function<void(const UncaughtException&)>;
void setUncaughtExceptionRecorder(UncaughtExceptionRecorder recorder);

// Installs the std::terminate handler: it describes the exception, lets the
// recorder run, writes the report and relaunches; it never aborts.
void installTerminateHandler();
// The description the terminate handler makes of the exception in flight.
UncaughtException describeCurrentException();

// The report file names, for tests: the name for a UTC time and pid, with
// the clash counter (1: none, 2: "-2", ...).
QString reportFileName(qint64 secondsSince1970, qint64 pid, int counter);

} // namespace kestrup::crash
