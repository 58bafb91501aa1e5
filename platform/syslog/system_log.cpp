#include "platform/syslog/system_log.h"

#include <QByteArray>

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace kestrup::syslog {

namespace {

// Recursive, so that a capture sink may itself write to the log without
// deadlocking; the nested line simply comes first.
std::recursive_mutex& lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

Sink& captureSink() {
    static Sink sink;
    return sink;
}

void appendEscaped(QString& out, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += c;
            break;
        default:
            // Other control characters and the Unicode line breaks would also
            // split or garble the line for whoever reads it.
            if (u < 0x20 || u == 0x7f)
                out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
            else if (u == 0x85 || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
}

void writeAll(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // nowhere left to report it
        }
        data += n;
        left -= n;
    }
}

} // namespace

QString formatLine(const QString& subsystem, const QString& category, const QString& message) {
    QString line;
    line.reserve(subsystem.size() + category.size() + message.size() + 8);
    appendEscaped(line, subsystem);
    line += QLatin1String(" [");
    appendEscaped(line, category);
    line += QLatin1String("] ");
    appendEscaped(line, message);
    return line;
}

void write(const QString& subsystem, const QString& category, const QString& message, Type type) {
    // The line has no place for the type: every type is written the same way.
    Q_UNUSED(type);
    const QString line = formatLine(subsystem, category, message);
    std::lock_guard guard(lock());
    if (captureSink()) {
        // A copy, so that a sink that replaces itself is not destroyed mid-call.
        const Sink sink = captureSink();
        sink(line);
        return;
    }
    // One write per line, so that other processes sharing stderr do not cut
    // into it either (for lines up to the pipe's atomic size).
    writeAll(line.toUtf8() + '\n');
}

void setCaptureSink(Sink sink) {
    std::lock_guard guard(lock());
    captureSink() = std::move(sink);
}

} // namespace kestrup::syslog
