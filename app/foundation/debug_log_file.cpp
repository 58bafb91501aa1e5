#include "app/foundation/debug_log_file.h"

#include "app/foundation/log.h"
#include "platform/dispatch/dispatch.h"
#include "platform/paths/paths.h"
#include "platform/syslog/system_log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace kestrup {

namespace {

dispatch::SerialQueue& debugLogWriterQueue() {
    // Lives for the process: lines may be queued while it exits.
    static auto* queue = new dispatch::SerialQueue(QStringLiteral("com.wrenfold.Kestrup.debug-log-writer"));
    return *queue;
}

std::optional<QString> createFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return QStringLiteral("Could not create the folder %1: %2")
            .arg(path, QString::fromLocal8Bit(error.message().c_str()));
    return std::nullopt;
}

std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace

QString debugLogFolderURL() {
    return paths::downloads() + QStringLiteral("/.Kestrup/Logs");
}

QString debugLogFileURL() {
    return debugLogFolderURL() + QStringLiteral("/kestrup_debugging_for_developer.log");
}

QByteArray formatDebugLogLine(const QString& message, const QString& level, double now) {
    // Whole seconds, as the default internet date-time form has them.
    const qint64 seconds = qint64(std::floor(now + dispatch::kReferenceDateOffset));
    const QString time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
    QString line;
    line.reserve(time.size() + level.size() + message.size() + 8);
    line += QLatin1Char('[');
    line += time;
    line += QLatin1String("] [");
    line += level;
    line += QLatin1String("] ");
    line += message;
    line += QLatin1Char('\n');
    return line.toUtf8();
}

std::optional<QString> trimDebugLogFileIfNeeded(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const qint64 size = info.size();
    if (size <= debugLogTrimThresholdBytes)
        return std::nullopt;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
    // Only the tail is kept, so only the tail is read.
    const qint64 total = file.size();
    if (total <= debugLogKeepBytes)
        return std::nullopt;
    if (!file.seek(total - debugLogKeepBytes))
        return QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
    QByteArray kept = file.read(debugLogKeepBytes);
    if (kept.size() != debugLogKeepBytes)
        return QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
    file.close();

    // Start at a line boundary, unless the tail holds no complete line start.
    const qsizetype lineFeed = kept.indexOf('\n');
    if (lineFeed >= 0 && lineFeed != kept.size() - 1)
        kept.remove(0, lineFeed + 1);
    return writeAtomically(path, kept);
}

std::optional<QString> appendLineToDebugLogFile(const QString& message, const QString& level) {
    if (auto error = createFolder(debugLogFolderURL()))
        return error;
    const QString path = debugLogFileURL();
    if (auto error = trimDebugLogFileIfNeeded(path))
        return error;
    const QByteArray bytes = formatDebugLogLine(message, level, dispatch::now());

    if (!QFileInfo::exists(path))
        return writeAtomically(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("Could not open %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (!file.flush())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

void writeDebugLogLine(const QString& message, const QString& level) {
    if (auto error = appendLineToDebugLogFile(message, level))
        syslog::write(syslog::programSubsystem, QStringLiteral("utils"),
                      QStringLiteral("Error: Failed to write to log file: %1").arg(*error),
                      syslog::Type::error);
}

void appendToDebugLogFile(const QString& message, const QString& level) {
    debugLogWriterQueue().async([message, level]() { writeDebugLogLine(message, level); });
}

void flushDebugLogWriter() {
    debugLogWriterQueue().sync([]() {});
}

} // namespace kestrup
