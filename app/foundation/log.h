#pragma once

// The program's single entry for diagnostic output.

#include <QString>

#include <atomic>
#include <mutex>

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

// The level a message is logged at: its own "Error:" or "Warning:" prefix
// wins over the level the caller passed.
LogMessageType effectiveLogMessageType(const QString& message, LogMessageType type);

// The per-second budget test for callers with their own log copies: "error"
// is always allowed, "warning" uses the warning budget, anything else the
// debug budget.
bool shouldEmitConsoleLog(const QString& level);

// Queues one line for the debug log file.
void appendToDebugLogFile(const QString& message, const QString& level);

// Rations system-log output: at most 20 debug and 80 warning lines per
// one-second window, across all threads. Errors are never rationed. A window
// starts with the first call after the previous one has ended, not on a fixed
// beat, so after a quiet spell the next call opens a fresh window.
class KestrupConsoleLogLimiter {
public:
    static constexpr int debugLimit = 20;
    static constexpr int warningLimit = 80;

    // The window starts now (on the platform clock).
    KestrupConsoleLogLimiter();

    // True when a line of this level may be written; uses up one unit of the
    // level's budget when it says so.
    bool allow(LogMessageType type);

    // Starts a fresh window now with both budgets full.
    void reset();

private:
    std::mutex m_lock;
    double m_windowStart = 0;
    int m_debugCount = 0;
    int m_warningCount = 0;
};

// The one limiter the program's log functions share.
KestrupConsoleLogLimiter& consoleLogLimiter();

} // namespace kestrup
