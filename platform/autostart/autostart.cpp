#include "platform/autostart/autostart.h"

#include "platform/paths/paths.h"
#include "platform/surface/outside_surface.h"
#include "platform/syslog/system_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace kestrup {

namespace {

const QString kCategory = QStringLiteral("autostart");

void logError(const QString& message) {
    syslog::write(syslog::programSubsystem, kCategory, message, syslog::Type::error);
}

QString runningExecutable() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// The current contents, or none when there is no readable file.
std::optional<QByteArray> readEntry(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QString desktopEntryExecValue(const QString& program) {
    // Inside double quotes the Exec rules reserve ", `, $ and \, each written
    // with a backslash; the value as a whole then escapes every backslash
    // again, and a literal % is written %%.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    QString value;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QLatin1String("\\\\");
        else if (c == QLatin1Char('%'))
            value += QLatin1String("%%");
        else if (c == QLatin1Char('\n'))
            value += QLatin1String("\\n");
        else
            value += c;
    }
    return value;
}

XdgAutostartEntry::XdgAutostartEntry(const QString& executable)
    : m_executable(executable.isEmpty() ? runningExecutable() : executable) {}

QString XdgAutostartEntry::entryPath() {
    return paths::config() + QLatin1String("/autostart/") + QLatin1String(surface::kDesktopFileName);
}

QByteArray XdgAutostartEntry::contents() const {
    QString text;
    text += QLatin1String("[Desktop Entry]\n");
    text += QLatin1String("Type=Application\n");
    text += QLatin1String("Name=Kestrup\n");
    text += QLatin1String("Exec=") + desktopEntryExecValue(m_executable) + QLatin1Char('\n');
    text += QLatin1String("Icon=") + QLatin1String(surface::kDesktopFileId) + QLatin1Char('\n');
    text += QLatin1String("Terminal=false\n");
    text += QLatin1String("StartupNotify=false\n");
    text += QLatin1String("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool XdgAutostartEntry::isEnabled() const {
    return QFileInfo::exists(entryPath());
}

bool XdgAutostartEntry::setEnabled(bool enabled) {
    const QString path = entryPath();
    const QFileInfo info(path);
    if (!enabled) {
        if (!info.exists() && !info.isSymLink())
            return true;
        if (!QFile::remove(path)) {
            logError(QStringLiteral("Error: cannot remove the autostart entry %1").arg(path));
            return false;
        }
        ++m_changeCount;
        return true;
    }

    const QByteArray wanted = contents();
    if (readEntry(path) == wanted)
        return true;
    if (!QDir().mkpath(info.absolutePath())) {
        logError(QStringLiteral("Error: cannot create the autostart folder %1").arg(info.absolutePath()));
        return false;
    }
    // Written beside the entry and renamed over it, so the desktop never
    // reads half an entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wanted) != wanted.size() || !file.commit()) {
        logError(
            QStringLiteral("Error: cannot write the autostart entry %1 (%2)").arg(path, file.errorString()));
        return false;
    }
    ++m_changeCount;
    return true;
}

LaunchAtLogin& launchAtLogin() {
    static XdgAutostartEntry entry;
    return entry;
}

} // namespace kestrup
