#include "app/preferences/setting_normalizers.h"

#include "app/foundation/localized.h"
#include "app/foundation/string_tables.h"
#include "app/preferences/appearance_provider.h"
#include "app/preferences/folder_path_helpers.h"
#include "platform/files/files.h"
#include "platform/notifications/notification_center.h"
#include "platform/paths/paths.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace kestrup {

namespace {

QString expandedTilde(const QString& path) {
    if (path == QLatin1String("~"))
        return paths::home();
    if (path.startsWith(QLatin1String("~/")))
        return paths::home() + path.mid(1);
    return path;
}

QString userFolderPath(const QString& choice) {
    return paths::standardFolder(choice).value_or(choice);
}

// The stand-in of the platform's "is an application" test: a desktop entry
// file, known by its extension (any letter case) or, without it, by its
// content.
bool isDesktopEntry(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (info.suffix().toLower() == QLatin1String("desktop"))
        return true;
    static const QMimeDatabase mimeDatabase;
    return mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchContent)
        .inherits(QStringLiteral("application/x-desktop"));
}

} // namespace

// --- drag-and-drop areas ----------------------------------------------------------

QStringList defaultDragDropAreaSymbols() {
    return tableDefault(SettingId::filesShelfDragDropAreaSymbolsPref).toStringList();
}

QStringList legacyDragDropAreaSymbols() {
    return {QString(), QStringLiteral("doc.on.doc"), QStringLiteral("tray"),
            QStringLiteral("tray.and.arrow.down")};
}

QString defaultDragDropAreaName(int position) {
    if (position <= 1)
        return localized(QStringLiteral("Files"));
    return localized(QStringLiteral("Area %d"), position);
}

QList<bool> normalizedDragDropAreaActiveFlags(const QList<bool>& flags, qint64 areaCount) {
    QList<bool> normalized;
    if (flags.isEmpty()) {
        const int active = clampedDragDropAreaCount(areaCount);
        for (int i = 0; i < dragDropAreaCount; ++i)
            normalized.append(i < active);
    } else {
        normalized = flags.mid(0, dragDropAreaCount);
        while (normalized.size() < dragDropAreaCount)
            normalized.append(false);
    }
    normalized[0] = true;
    return normalized;
}

QStringList normalizedDragDropAreaNames(const QStringList& names) {
    QStringList normalized;
    for (int i = 0; i < dragDropAreaCount; ++i) {
        const QString name = i < names.size() ? names[i].trimmed() : QString();
        normalized.append(name.isEmpty() ? defaultDragDropAreaName(i + 1) : name);
    }
    return normalized;
}

QStringList normalizedDragDropAreaSymbols(const QStringList& symbols) {
    const QStringList defaults = defaultDragDropAreaSymbols();
    QStringList normalized;
    for (int i = 0; i < dragDropAreaCount; ++i) {
        const QString symbol = i < symbols.size() ? symbols[i].trimmed() : defaults[i];
        const bool useDefault = symbol.isEmpty() || symbol == QLatin1String("tray.and.arrow.down");
        normalized.append(useDefault ? defaults[i] : symbol);
    }
    return normalized;
}

std::optional<QStringList> upgradedDragDropAreaSymbols(const QStringList& symbols) {
    const QStringList defaults = defaultDragDropAreaSymbols();
    QStringList padded = symbols.mid(0, dragDropAreaCount);
    while (padded.size() < dragDropAreaCount)
        padded.append(defaults[padded.size()]);

    const QStringList legacy = legacyDragDropAreaSymbols();
    for (const QString& symbol : std::as_const(padded)) {
        if (!legacy.contains(symbol.trimmed()))
            return std::nullopt; // the user chose a symbol of their own
    }

    bool replaced = false;
    for (int i = 0; i < dragDropAreaCount; ++i) {
        const QString trimmed = padded[i].trimmed();
        const QString upgraded = i == 0 ? QStringLiteral("doc.on.doc") : QStringLiteral("tray");
        const bool outdated = i == 0 ? (trimmed.isEmpty() || trimmed == QLatin1String("tray") ||
                                        trimmed == QLatin1String("tray.and.arrow.down"))
                                     : (trimmed.isEmpty() || trimmed == QLatin1String("doc.on.doc") ||
                                        trimmed == QLatin1String("tray.and.arrow.down"));
        if (outdated && padded[i] != upgraded) {
            padded[i] = upgraded;
            replaced = true;
        }
    }
    if (!replaced)
        return std::nullopt;
    return padded;
}

QList<QList<int>> normalizedDragDropAreaTagFilters(const QList<QList<int>>& filters) {
    QList<QList<int>> normalized;
    for (int i = 0; i < dragDropAreaCount; ++i)
        normalized.append(i < filters.size() ? normalizedTagColorFilter(filters[i]) : QList<int>());
    return normalized;
}

bool anyActiveAreaMonitorEnabled(const QList<bool>& monitorEnabled, const QList<bool>& activeFlags) {
    const QList<bool> active = normalizedDragDropAreaActiveFlags(activeFlags, dragDropAreaCount);
    for (int i = 0; i < dragDropAreaCount; ++i) {
        if (active[i] && i < monitorEnabled.size() && monitorEnabled[i])
            return true;
    }
    return false;
}

// --- tag colours ---------------------------------------------------------------------

QList<int> finderTagOrder() {
    return {6, 7, 5, 2, 4, 3, 1};
}

QString tagColorFilterDescription(const QList<int>& filter) {
    const QList<int> normalized = normalizedTagColorFilter(filter);
    if (normalized.isEmpty())
        return QStringLiteral("No Filter");
    static const char* const names[] = {"", "Gray", "Green", "Purple", "Blue", "Yellow", "Red", "Orange"};
    QStringList parts;
    for (int tag : normalized)
        parts.append(localized(QString::fromLatin1(names[tag])));
    return parts.join(QStringLiteral(", "));
}

QStringList tagColorFilterDescriptions(const QList<QList<int>>& filters) {
    QStringList descriptions;
    for (const QList<int>& filter : filters)
        descriptions.append(tagColorFilterDescription(filter));
    return descriptions;
}

// --- folders, applications and list texts -----------------------------------------

QStringList normalizedFavoriteFolderPaths(const QStringList& paths) {
    QStringList normalized;
    for (const QString& entry : paths) {
        const QString expanded = expandedTilde(entry.trimmed());
        if (expanded.isEmpty() || !QFileInfo(expanded).isDir())
            continue;
        const QString standardized = files::cleanPath(expanded);
        if (!normalized.contains(standardized))
            normalized.append(standardized);
    }
    return normalized;
}

QStringList normalizedApplicationPaths(const QStringList& paths) {
    QStringList normalized;
    for (const QString& entry : paths) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString standardized = files::cleanPath(trimmed);
        if (!isDesktopEntry(standardized))
            continue;
        // Linux file systems tell letter cases apart, so the paths are compared exactly.
        const bool seen = std::any_of(normalized.cbegin(), normalized.cend(), [&](const QString& kept) {
            return files::samePath(kept, standardized);
        });
        if (!seen)
            normalized.append(standardized);
    }
    return normalized;
}

QStringList normalizedStringList(const QStringList& list) {
    QStringList normalized;
    QSet<QString> seen;
    for (const QString& entry : list) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString folded = trimmed.toLower();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        normalized.append(trimmed);
    }
    return normalized;
}

QStringList parseSettingsListText(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,;\\n]"));
    return normalizedStringList(text.split(separators));
}

// --- counts ----------------------------------------------------------------------------

QList<int> allowedRecentsCounts() {
    QList<int> counts;
    for (const QString& count : acceptedValues(settingDefinition(SettingId::maxRecentsCount)))
        counts.append(count.toInt());
    return counts;
}

int snappedRecentsCount(qint64 count) {
    const QList<int> allowed = allowedRecentsCounts();
    if (count <= allowed.first())
        return allowed.first();
    if (count >= allowed.last())
        return allowed.last();
    int nearest = allowed.first();
    for (int candidate : allowed) {
        // Strictly nearer only, so a tie keeps the smaller count.
        if (std::abs(count - candidate) < std::abs(count - nearest))
            nearest = candidate;
    }
    return nearest;
}

// --- derived defaults --------------------------------------------------------------------

QString dropShelfScreenshotsFolderPath(const std::optional<QString>& storedChoice,
                                       const QString& settingValue) {
    return userFolderPath(storedChoice.value_or(settingValue));
}

QString dropShelfDownloadsFolderPath(const std::optional<QString>& storedChoice,
                                     const QString& settingValue) {
    return userFolderPath(storedChoice.value_or(settingValue));
}

ScreenshotsShelfAreaMode legacyScreenshotsAreaMode(const LegacyScreenshotsAreaSettings& settings) {
    if (!settings.showScreenshotsArea)
        return ScreenshotsShelfAreaMode::off;
    if (settings.monitorClipboardForScreenshots && settings.clipboardCaptureScope == QLatin1String("history"))
        return ScreenshotsShelfAreaMode::clipboardHistory;
    if (settings.filterByScreenshots)
        return ScreenshotsShelfAreaMode::screenshots;
    if (settings.filterByImages)
        return ScreenshotsShelfAreaMode::images;
    return ScreenshotsShelfAreaMode::folderMonitoring;
}

ScreenshotsShelfAreaMode legacyDownloadsAreaMode(const LegacyDownloadsAreaSettings& settings) {
    if (!settings.showDownloadsArea)
        return ScreenshotsShelfAreaMode::off;
    if (settings.showRecents)
        return ScreenshotsShelfAreaMode::recents;
    const QString directory =
        settings.storedDownloadsDirectory.value_or(tableDefault(SettingId::downloadsDirectory).toString());
    if (directory == QLatin1String("Downloads"))
        return ScreenshotsShelfAreaMode::downloads;
    return ScreenshotsShelfAreaMode::folderMonitoring;
}

// --- texts and appearance ---------------------------------------------------------------

QString baseLocalizedString(const QString& key) {
    // The catalog and the profiles record texts in the base language whatever
    // language the user reads, so the user's languages play no part here.
    if (const StringTable* table =
            stringTables()->table(QStringLiteral("Base"), QStringLiteral("Localizable")))
        return table->value(key, key);
    return key;
}

bool isDarkAppearance(const QString& themeName) {
    if (themeName == QLatin1String("Dark"))
        return true;
    if (themeName == QLatin1String("Light"))
        return false;
    return AppearanceProvider::instance().effectiveAppearanceIsDark();
}

ShelfLiquidGlassVariant storedShelfGlassVariant(bool forDarkAppearance,
                                                const std::optional<QString>& storedText,
                                                const QString& settingValue) {
    const QString text = storedText.value_or(settingValue);
    if (const auto variant = fromRawValue<ShelfLiquidGlassVariant>(text))
        return *variant;
    const SettingId key =
        forDarkAppearance ? SettingId::ShelfLiquidGlassDarkVariant : SettingId::ShelfLiquidGlassLightVariant;
    return *fromRawValue<ShelfLiquidGlassVariant>(tableDefault(key).toString());
}

void postForcedShelfGlassRefresh() {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kDockLiquidGlassForceShelfRefresh));
}

// --- swipe gestures ------------------------------------------------------------------------

namespace {

enum class GestureRows { currentDefault, visibleItems };

QList<ShelfGestureDetail> swipeGestureDetails(GestureRows rows, bool forScreenshotsShelf,
                                              const QString& side) {
    const bool bottom = side == QLatin1String("Bottom");
    if (!bottom && side != QLatin1String("Left") && side != QLatin1String("Right"))
        return {};

    // Along the edge the first two rows move through the shelf; across it the
    // last two page. On a side edge "inward" points away from the screen edge.
    QString first, second, third, fourth;
    if (bottom) {
        first = QStringLiteral("Swipe Left");
        second = QStringLiteral("Swipe Right");
        third = QStringLiteral("Swipe Up");
        fourth = QStringLiteral("Swipe Down");
    } else {
        first = QStringLiteral("Swipe Up");
        second = QStringLiteral("Swipe Down");
        const bool rightSide = side == QLatin1String("Right");
        third = rightSide ? QStringLiteral("Swipe Left") : QStringLiteral("Swipe Right");
        fourth = rightSide ? QStringLiteral("Swipe Right") : QStringLiteral("Swipe Left");
    }

    QString firstAction, secondAction;
    if (rows == GestureRows::currentDefault) {
        firstAction = QStringLiteral("Close expanded shelf");
        secondAction = QStringLiteral("Expand shelf");
    } else {
        firstAction = QStringLiteral("Browse previous visible items");
        secondAction = QStringLiteral("Browse next visible items");
    }
    if (forScreenshotsShelf)
        std::swap(firstAction, secondAction);

    return {
        {localized(first), localized(firstAction)},
        {localized(second), localized(secondAction)},
        {localized(third), localized(QStringLiteral("Open paging, then browse next page"))},
        {localized(fourth), localized(QStringLiteral("Browse previous page, then close paging"))},
    };
}

} // namespace

QList<ShelfGestureDetail> defaultSwipeGestureDetails(bool forScreenshotsShelf, const QString& side) {
    return swipeGestureDetails(GestureRows::currentDefault, forScreenshotsShelf, side);
}

QList<ShelfGestureDetail> visibleItemsSwipeGestureDetails(bool forScreenshotsShelf, const QString& side) {
    return swipeGestureDetails(GestureRows::visibleItems, forScreenshotsShelf, side);
}

} // namespace kestrup
