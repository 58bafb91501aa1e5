#include "app/foundation/log.h"

#include "platform/dispatch/dispatch.h"
#include "platform/syslog/system_log.h"

namespace kestrup {

std::atomic<bool> debugModeEnabled{false};

namespace {

const QString& utilsCategory() {
    static const QString category = QStringLiteral("utils");
    return category;
}

} // namespace

QString logMessageTypeName(LogMessageType type) {
    switch (type) {
    case LogMessageType::debug:
        return QStringLiteral("debug");
    case LogMessageType::warning:
        return QStringLiteral("warning");
    case LogMessageType::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("debug");
}

LogMessageType effectiveLogMessageType(const QString& message, LogMessageType type) {
    if (message.startsWith(QLatin1String("Error:")))
        return LogMessageType::error;
    if (message.startsWith(QLatin1String("Warning:")))
        return LogMessageType::warning;
    return type;
}

KestrupConsoleLogLimiter::KestrupConsoleLogLimiter() : m_windowStart(dispatch::now()) {}

bool KestrupConsoleLogLimiter::allow(LogMessageType type) {
    if (type == LogMessageType::error)
        return true;
    std::lock_guard guard(m_lock);
    const double now = dispatch::now();
    // A wall clock set back would otherwise keep an exhausted window open
    // until the clock caught up again, silencing the log for that long.
    if (now - m_windowStart >= 1.0 || now < m_windowStart) {
        m_windowStart = now;
        m_debugCount = 0;
        m_warningCount = 0;
    }
    if (type == LogMessageType::warning) {
        if (m_warningCount < warningLimit) {
            ++m_warningCount;
            return true;
        }
        return false;
    }
    if (m_debugCount < debugLimit) {
        ++m_debugCount;
        return true;
    }
    return false;
}

void KestrupConsoleLogLimiter::reset() {
    std::lock_guard guard(m_lock);
    m_windowStart = dispatch::now();
    m_debugCount = 0;
    m_warningCount = 0;
}

KestrupConsoleLogLimiter& consoleLogLimiter() {
    // Never destroyed: threads may still log while the process exits.
    static auto* limiter = new KestrupConsoleLogLimiter;
    return *limiter;
}

bool shouldEmitConsoleLog(const QString& level) {
    if (level == QLatin1String("error"))
        return true;
    if (level == QLatin1String("warning"))
        return consoleLogLimiter().allow(LogMessageType::warning);
    return consoleLogLimiter().allow(LogMessageType::debug);
}

void logMessage(const QString& message, LogMessageType type) {
    const LogMessageType level = effectiveLogMessageType(message, type);
    // With debug mode off this flag read and the two prefix tests above are
    // the whole cost of a debug or warning line.
    const bool debugMode = debugModeEnabled.load(std::memory_order_relaxed);
    if (level == LogMessageType::error || (debugMode && consoleLogLimiter().allow(level)))
        syslog::write(syslog::programSubsystem, utilsCategory(), message, syslog::Type::error);
    // Every message reaches the file in debug mode, including those the
    // budget kept out of the system log.
    if (debugMode)
        appendToDebugLogFile(message, logMessageTypeName(level));
}

} // namespace kestrup
