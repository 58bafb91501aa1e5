#include "app/foundation/helpers/recent_directories.h"

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/defaults/property_list.h"
#include "platform/files/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace kestrup {

namespace {

// Copies a stored value of the wrong shape to a file of its own before the
// list is written over it, so nothing the user had is lost without a trace.
void setAsideStoredValue(const QString& key, const QVariant& value) {
    const std::optional<QByteArray> bytes = plist::toXml(value);
    const QUrl base = settingValues().filesFolderURL.get();
    if (!bytes || !base.isLocalFile())
        return;
    const QString folder = QDir(base.toLocalFile()).filePath(QStringLiteral(".Kestrup/Recovered"));
    if (!QDir().mkpath(folder)) {
        logMessage(QStringLiteral("Error: could not create ") + folder + QStringLiteral(" to keep \"") + key +
                   QStringLiteral("\""));
        return;
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString name = key + QLatin1Char('-') + stamp + QStringLiteral(".plist");
    for (int attempt = 0; attempt < 100; ++attempt) {
        QFile file(QDir(folder).filePath(files::candidateName(name, attempt)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (file.exists())
                continue;
            break;
        }
        if (file.write(*bytes) == bytes->size() && file.flush())
            return;
        file.remove();
        break;
    }
    logMessage(QStringLiteral("Error: could not keep the stored \"") + key + QStringLiteral("\" in ") +
               folder);
}

} // namespace

void recordRecentDirectory(const QUrl& folderURL) {
    const QString path =
        files::cleanPath(folderURL.isLocalFile() ? folderURL.toLocalFile() : folderURL.path());
    if (path.isEmpty())
        return;
    Defaults& defaults = Defaults::standard();
    const QString key(settingkeys::recentDirectories);
    QStringList recent;
    if (std::optional<QStringList> stored = defaults.stringArrayForKey(key)) {
        recent = *stored;
    } else {
        const QVariant value = defaults.object(key);
        if (value.isValid())
            setAsideStoredValue(key, value);
    }
    recent.removeIf([&path](const QString& entry) { return files::samePath(entry, path); });
    recent.append(path);
    if (recent.size() > kMaximumRecentDirectories)
        recent.remove(0, recent.size() - kMaximumRecentDirectories);
    defaults.set(key, recent);
}

} // namespace kestrup
