#pragma once

// The debug log file: while debug mode is on, every logged message is also
// appended to a plain-text file in the Downloads folder that the user can
// export and send to the developer. `appendToDebugLogFile` (log.h) queues the
// lines; everything here runs on one serial writer queue.

#include <QString>

#include <optional>

namespace kestrup {

// The file is cut back to its last `debugLogKeepBytes` bytes, from a line
// start, once it has grown past `debugLogTrimThresholdBytes`.
inline constexpr qint64 debugLogTrimThresholdBytes = 52'428'800;
inline constexpr qint64 debugLogKeepBytes = 26'214'400;

// <Downloads>/.Kestrup/Logs
QString debugLogFolderURL();
// <Downloads>/.Kestrup/Logs/kestrup_debugging_for_developer.log
QString debugLogFileURL();

// "[" ISO-8601 UTC time "] [" level "] " message, and a line feed.
QByteArray formatDebugLogLine(const QString& message, const QString& level, double now);

// Writes one line now, on the calling thread: creates the folder, cuts the
// file if needed, appends. Returns the description of the first error met.
std::optional<QString> appendLineToDebugLogFile(const QString& message, const QString& level);

// Cuts the file at `path` when it is over the threshold. Returns the
// description of an error.
std::optional<QString> trimDebugLogFileIfNeeded(const QString& path);

// Writes one line and reports a failure straight to the system log (never
// through logMessage, so a failing file cannot cause more file writes).
void writeDebugLogLine(const QString& message, const QString& level);

// Waits until every line queued so far has been written.
void flushDebugLogWriter();

} // namespace kestrup
