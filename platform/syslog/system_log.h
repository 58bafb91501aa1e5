#pragma once

// Stand-in for the system log: one line per message on standard error,
// "<subsystem> [<category>] <message>", with line feeds inside the message
// escaped so that a message never spans lines.

#include <QLatin1StringView>
#include <QString>

#include <functional>
#include <utility>

namespace kestrup::syslog {

enum class Type { info, defaultType, error, fault };

// The subsystem of every line the program writes.
inline constexpr QLatin1StringView programSubsystem{"com.wrenfold.Kestrup"};

// Writes one line. Safe from any thread; lines never interleave.
void write(const QString& subsystem, const QString& category, const QString& message,
           Type type = Type::defaultType);

// The line as written, without its final line feed.
QString formatLine(const QString& subsystem, const QString& category, const QString& message);

// Tests capture lines in place of stderr. While a capture is installed every
// line goes to it (already formatted) and not to stderr. Pass nullptr to stop.
using Sink = std::function<void(const QString& line)>;
void setCaptureSink(Sink sink);

// A handle through which one part of the program writes its lines: it names
// their subsystem and category once.
class Logger {
public:
    Logger(QString subsystem, QString category)
        : m_subsystem(std::move(subsystem)), m_category(std::move(category)) {}

    void write(const QString& message, Type type = Type::defaultType) const {
        syslog::write(m_subsystem, m_category, message, type);
    }
    const QString& subsystem() const { return m_subsystem; }
    const QString& category() const { return m_category; }

private:
    QString m_subsystem;
    QString m_category;
};

} // namespace kestrup::syslog
