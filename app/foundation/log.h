#pragma once

// The program's single entry for diagnostic output.

#include <QString>

#include <atomic>

namespace kestrup {

enum class LogMessageType { debug, warning, error };

// "debug", "warning" or "error": the level word written into log-file lines.
QString logMessageTypeName(LogMessageType type);

// The "Advanced Logging" switch: gates debug and warning output and the debug
// log file. Written by the settings code, read from any thread.
extern std::atomic<bool> debugModeEnabled;

// Logs a message. A message beginning with "Error:" is an error and one
// beginning with "Warning:" a warning, whatever `type` says. Any thread.
void logMessage(const QString& message, LogMessageType type = LogMessageType::debug);

// The per-second budget test for callers with their own log copies: "error"
// is always allowed, "warning" uses the warning budget, anything else the
// debug budget.
bool shouldEmitConsoleLog(const QString& level);

// Queues one line for the debug log file.
void appendToDebugLogFile(const QString& message, const QString& level);

} // namespace kestrup
