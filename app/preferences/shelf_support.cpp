#include "app/preferences/shelf_support.h"

#include "app/preferences/drop_zone_config.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrup {

namespace {

const QString kStorageFolder = QStringLiteral(".Kestrup");

QString folderPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

} // namespace

QUrl notesDirectoryURL(const Defaults& defaults, const QUrl& filesShelfBaseFolder,
                       const QUrl& notesBaseFolder) {
    if (isDefaultNotesDirectoryValue(defaults.stringForKey(QString(settingkeys::notesDirectory))))
        return QUrl::fromLocalFile(
            QDir(folderPath(filesShelfBaseFolder)).filePath(kStorageFolder + QStringLiteral("/Notes")));
    return QUrl::fromLocalFile(QDir(folderPath(notesBaseFolder)).filePath(QStringLiteral("Notes")));
}

bool isDefaultNotesDirectoryValue(const std::optional<QString>& value) {
    if (!value)
        return true;
    const QString trimmed = value->trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ||
           trimmed.compare(QLatin1String("Same as Files"), Qt::CaseInsensitive) == 0;
}

bool containsStoredStackFile(const QList<QUrl>& urls, const QUrl& filesShelfBaseFolder,
                             const QString& stackFileExtension) {
    const QString stacks =
        QDir(folderPath(filesShelfBaseFolder)).filePath(kStorageFolder + QStringLiteral("/Stacks"));
    const QString extension = stackFileExtension.toLower();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = files::cleanPath(url.toLocalFile());
        if (pathExtension(path).toLower() != extension)
            continue;
        if (files::samePath(QFileInfo(path).path(), stacks))
            return true;
    }
    return false;
}

QPair<double, double> percentSettingFraction(double tintAlphaPercent, double emptyStateMultiplierPercent) {
    const double multiplier = clampedShelfEmptyStateAlphaMultiplierPercent(emptyStateMultiplierPercent) / 100;
    return {tintAlphaPercent / 100 * multiplier, multiplier};
}

bool KestrupShelfIconUpdateBatch::close() {
    if (m_depth > 0)
        --m_depth;
    if (m_depth > 0 || !m_needsUpdate)
        return false;
    m_needsUpdate = false;
    return true;
}

bool deferIfBatching(KestrupShelfIconUpdateBatch& batch) {
    if (batch.m_depth <= 0)
        return false;
    batch.m_needsUpdate = true;
    return true;
}

bool readFirstByte(const QUrl& url) {
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char byte = 0;
    return file.read(&byte, 1) >= 0;
}

std::optional<QString> elementIfPresent(const QStringList& list, qsizetype index) {
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

} // namespace kestrup
