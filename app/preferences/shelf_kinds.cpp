#include "app/preferences/shelf_kinds.h"

#include "app/foundation/localized.h"

#include <QSet>

namespace kestrup {

namespace {

// Keeps the entries that are raw values of E, each the first time only, up
// to `limit` entries.
template <typename E> QStringList knownUniqueIDs(const QStringList& ids, int limit) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (kept.size() >= limit)
            break;
        if (!fromRawValue<E>(id) || seen.contains(id))
            continue;
        seen.insert(id);
        kept.append(id);
    }
    return kept;
}

} // namespace

QString title(ShelfSystemInfoKind kind) {
    switch (kind) {
    case ShelfSystemInfoKind::cpuUsage:
        return localized(QStringLiteral("CPU"));
    case ShelfSystemInfoKind::memoryUsage:
        return localized(QStringLiteral("Memory"));
    case ShelfSystemInfoKind::diskFree:
        return localized(QStringLiteral("Disk"));
    case ShelfSystemInfoKind::networkRate:
        return localized(QStringLiteral("Network"));
    case ShelfSystemInfoKind::battery:
        return localized(QStringLiteral("Battery"));
    case ShelfSystemInfoKind::clock:
        return localized(QStringLiteral("Clock"));
    case ShelfSystemInfoKind::uptime:
        return localized(QStringLiteral("Uptime"));
    case ShelfSystemInfoKind::thermalState:
        return localized(QStringLiteral("Thermal State"));
    }
    return {};
}

QString normalizedFilesShelfAreaKind(const QString& kind) {
    if (kind == QLatin1String("mediaControls") || kind == QLatin1String("systemInfo"))
        return kind;
    return QStringLiteral("files");
}

QString normalizedScreenshotsShelfAreaKind(const QString& kind) {
    if (kind == QLatin1String("mediaControls") || kind == QLatin1String("calendar") ||
        kind == QLatin1String("systemInfo"))
        return kind;
    return QStringLiteral("screenshotsDownloads");
}

QStringList normalizedShelfSystemInfoKindIDs(const QStringList& ids) {
    return knownUniqueIDs<ShelfSystemInfoKind>(ids, maximumShelfSystemInfoKinds);
}

QStringList normalizedQuickToggleKindIDs(const QStringList& ids) {
    return knownUniqueIDs<ShelfQuickToggleKind>(ids, maximumQuickToggleKinds);
}

} // namespace kestrup
