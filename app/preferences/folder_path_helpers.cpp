#include "app/preferences/folder_path_helpers.h"

#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"
#include "platform/paths/paths.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

namespace kestrup {

namespace {

std::optional<QUrl> userFolderURL(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

} // namespace

std::optional<QString> normalizedDirectoryPath(const QString& path) {
    QString expanded = path.trimmed();
    if (expanded.isEmpty())
        return std::nullopt;
    if (expanded == QLatin1String("~"))
        expanded = paths::home();
    else if (expanded.startsWith(QLatin1String("~/")))
        expanded = paths::home() + expanded.mid(1);
    // The cleaned absolute form has no trailing slash, except the root itself.
    const QString standardized = files::cleanPath(expanded);
    if (standardized.isEmpty())
        return std::nullopt;
    return standardized;
}

QStringList normalizedDirectoryPathSet(const QStringList& paths) {
    QStringList normalized;
    for (const QString& entry : paths) {
        const std::optional<QString> path = normalizedDirectoryPath(entry);
        if (path && !normalized.contains(*path))
            normalized.append(*path);
    }
    return normalized;
}

bool isFolderNavigationExcludedPath(const QUrl& url, const QStringList& excludedRootPaths) {
    if (excludedRootPaths.isEmpty())
        return false;
    const std::optional<QString> path =
        normalizedDirectoryPath(url.isLocalFile() ? url.toLocalFile() : url.path());
    if (!path)
        return false;
    for (const QString& entry : excludedRootPaths) {
        const std::optional<QString> root = normalizedDirectoryPath(entry);
        if (!root)
            continue;
        if (*root == QLatin1String("/") || files::isWithin(*path, *root))
            return true;
    }
    return false;
}

std::optional<QUrl> standardDirectoryURL(const QString& name) {
    if (const std::optional<QString> folder = paths::standardFolder(name))
        return userFolderURL(*folder);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return userFolderURL(paths::downloads());
    // Taken as written: no tilde expansion and no standardisation, only made
    // absolute, as a file URL always is.
    const QString absolute = QDir::isAbsolutePath(trimmed) ? trimmed : QDir::currentPath() + u'/' + trimmed;
    return QUrl::fromLocalFile(absolute);
}

QStringList normalizedStringListSetting(const Defaults& defaults, const QString& key,
                                        const QStringList& defaultList) {
    return normalizedStringList(defaults.stringArrayForKey(key).value_or(defaultList));
}

int nearestClipboardHistoryLimit(qint64 count) {
    const SettingDefinition& row = settingDefinition(SettingId::maxClipboardHistoryFiles);
    const qint64 limited =
        std::clamp(count, static_cast<qint64>(row.minimum), static_cast<qint64>(row.maximum));
    std::optional<int> nearest;
    for (const QString& accepted : acceptedValues(row)) {
        const int candidate = accepted.toInt();
        // Equally near moves on to the larger value (the list is in increasing order).
        if (!nearest || std::abs(limited - candidate) <= std::abs(limited - *nearest))
            nearest = candidate;
    }
    return nearest.value_or(static_cast<int>(limited));
}

int clampedDragDropAreaCount(qint64 count) {
    const SettingDefinition& row = settingDefinition(SettingId::filesShelfDragDropAreaCountPref);
    return static_cast<int>(
        std::clamp(count, static_cast<qint64>(row.minimum), static_cast<qint64>(row.maximum)));
}

} // namespace kestrup
