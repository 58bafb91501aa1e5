#include "app/settings/debug_log_export.h"

#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/paths/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace kestrup {

DebugLogExportFiles DebugLogExportFiles::make() {
    const QString temporary = paths::privateTemporary();
    if (temporary.isEmpty())
        return {};
    DebugLogExportFiles files;
    files.m_workingFolder =
        temporary + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString prefix = files.m_workingFolder + QLatin1Char('/');
    files.m_archive = prefix + QLatin1String(debugLogArchiveFileName);
    files.m_csv = prefix + QLatin1String(debugLogSettingsCSVFileName);
    files.m_plist = prefix + QLatin1String(debugLogSettingsPlistFileName);
    return files;
}

void removeDebugLogExportFiles(const QString& workingFolder, const QString& csv, const QString& archive) {
    if (!workingFolder.isEmpty())
        QDir(workingFolder).removeRecursively();
    for (const QString& path : {csv, archive}) {
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

DebugLogExportServices DebugLogExportServices::defaults() {
    DebugLogExportServices services;
    services.m_quitApplication = [] { QCoreApplication::quit(); };
    services.m_writeArchive = [](const QString& archivePath,
                                 const QStringList& members) -> std::optional<QString> {
        const archive::Result written = archive::writeZip(archivePath, members);
        if (written)
            return std::nullopt;
        return written.errorText;
    };
    services.m_saveCopy = [](const QString& source, const QString& target) -> std::optional<QString> {
        const files::Result replaced = files::replaceItem(source, target, files::Transfer::copy);
        if (replaced)
            return std::nullopt;
        return replaced.errorText;
    };
    return services;
}

} // namespace kestrup
