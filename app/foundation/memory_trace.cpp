#include "app/foundation/memory_trace.h"

#include "app/foundation/log.h"

#include <QFile>

#include <unistd.h>

namespace kestrup {

std::optional<qint64> residentMemoryBytes() {
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "size resident shared ...", counted in pages.
    const QList<QByteArray> fields = file.readLine(256).simplified().split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    bool ok = false;
    const qint64 pages = fields.at(1).toLongLong(&ok);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (!ok || pages < 0 || pageSize <= 0)
        return std::nullopt;
    return pages * qint64(pageSize);
}

QString memoryTraceLine(const QString& event, const QString& details, std::optional<qint64> residentBytes) {
    const QString rss = residentBytes ? QString::number(double(*residentBytes) / (1024.0 * 1024.0), 'f', 1)
                                      : QStringLiteral("unknown");
    QString line = QStringLiteral("MEMORY_TRACE | event:") + event + QStringLiteral(" rssMB:") + rss;
    if (!details.isEmpty())
        line += QLatin1Char(' ') + details;
    return line;
}

void logMemoryTrace(const QString& event, const QString& details) {
    if (!debugModeEnabled.load())
        return;
    logMessage(memoryTraceLine(event, details, residentMemoryBytes()), LogMessageType::debug);
}

} // namespace kestrup
