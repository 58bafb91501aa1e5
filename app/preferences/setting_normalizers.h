#pragma once

// Normalisers of the settings that the user edits freely or that older
// versions stored differently, and the settings whose defaults derive from
// other settings. Each brings a value to one fixed shape before the loader,
// the store's setters, the settings pages or the shelves use or store it.
// Trimming always removes white space and newlines at both ends. Where a value
// comes from a setting or the stored defaults, the caller passes it in.

#include "app/preferences/preference_enums.h"
#include "app/preferences/settings_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <optional>

namespace kestrup {

// A setting's default as its row states it (invalid for a derived default).
inline QVariant tableDefault(SettingId id) {
    return staticDefaultValue(settingDefinition(id));
}

// --- the Files shelf's drag-and-drop areas (always three entries) -------------

inline constexpr int dragDropAreaCount = 3;

// The symbols of the areas nobody changed: "doc.on.doc", "tray", "tray".
QStringList defaultDragDropAreaSymbols();
// The four symbols older versions stored: "", "doc.on.doc", "tray",
// "tray.and.arrow.down".
QStringList legacyDragDropAreaSymbols();
// The default name of the area at 1-based `position`: "Files", then "Area %d".
QString defaultDragDropAreaName(int position);

// The first three flags padded with false; an empty list instead makes the
// first `areaCount` (limited to 1...3) areas active. Area 1 is always active.
QList<bool> normalizedDragDropAreaActiveFlags(const QList<bool>& flags, qint64 areaCount);
// The first three names, padded and blank ones replaced by the default names,
// the others trimmed.
QStringList normalizedDragDropAreaNames(const QStringList& names);
// The first three symbols, padded and blank or "tray.and.arrow.down" ones
// replaced by the default symbols, the others trimmed.
QStringList normalizedDragDropAreaSymbols(const QStringList& symbols);
// Older versions' symbols replaced by the current defaults, but only while
// every symbol is a legacy one; none when nothing needs replacing.
std::optional<QStringList> upgradedDragDropAreaSymbols(const QStringList& symbols);
// The first three filters, padded with empty ones, each normalised.
QList<QList<int>> normalizedDragDropAreaTagFilters(const QList<QList<int>>& filters);
// Whether some active area watches a folder. `monitorEnabled` holds each area
// monitor configuration's `isEnabled`, in area order; missing configurations
// count as disabled, and an empty flag list as all three areas active.
bool anyActiveAreaMonitorEnabled(const QList<bool>& monitorEnabled, const QList<bool>& activeFlags);

// --- tag colours ---------------------------------------------------------------------

// The Finder colour-label numbers in their canonical order: red, orange,
// yellow, green, blue, purple, gray.
QList<int> finderTagOrder();
// The numbers 1...7 of `filter`, each once, in the canonical order; the input
// order and repetitions do not matter. Stored filters arrive as 64-bit
// integers, so both widths are taken.
template <std::integral Int> QList<int> normalizedTagColorFilter(const QList<Int>& filter) {
    QList<int> normalized;
    for (int tag : finderTagOrder()) {
        if (filter.contains(static_cast<Int>(tag)))
            normalized.append(tag);
    }
    return normalized;
}
// The localised colour names of the normalised filter joined with ", "; "No
// Filter" (not localised) when it is empty.
QString tagColorFilterDescription(const QList<int>& filter);
QStringList tagColorFilterDescriptions(const QList<QList<int>>& filters);

// --- folders, applications and list texts -----------------------------------------

// Each path trimmed, a leading tilde expanded, kept when it names an existing
// folder, as its standardised path, each folder once.
QStringList normalizedFavoriteFolderPaths(const QStringList& paths);
// Each path trimmed and standardised (no tilde expansion), kept when something
// exists there that is an application: a ".desktop" entry (any letter case), or
// a file whose content is a desktop entry. Each path once.
QStringList normalizedApplicationPaths(const QStringList& paths);
// Each entry trimmed of white space and newlines; empty entries dropped; an
// entry dropped when its lower-cased form equals that of an earlier kept one
// (the first keeps its own case); order kept.
QStringList normalizedStringList(const QStringList& list);
// The text split at commas, semicolons and line feeds, each piece trimmed,
// empty pieces and case-insensitive repeats dropped, order and case kept.
QStringList parseSettingsListText(const QString& text);

// --- counts ----------------------------------------------------------------------------

// 1, 3, 5, 10, 15, 20, 25, 30, 50, 75, 100.
QList<int> allowedRecentsCounts();
// The allowed recents count nearest to `count` (the smaller one on a tie).
int snappedRecentsCount(qint64 count);

// --- defaults derived from other settings -------------------------------------------

// The drop shelves' screenshots (downloads) folder: the text stored under
// "temporaryDropShelvesScreenshotsDirectory" ("...DownloadsDirectory"), else
// the setting's current value. "Desktop", "Documents" and "Downloads" name the
// user's folder of that kind (empty when there is none); any other text is
// returned unchanged, as a path.
QString dropShelfScreenshotsFolderPath(
    const std::optional<QString>& storedChoice,
    const QString& settingValue =
        tableDefault(SettingId::temporaryDropShelvesScreenshotsDirectory).toString());
QString dropShelfDownloadsFolderPath(
    const std::optional<QString>& storedChoice,
    const QString& settingValue = tableDefault(SettingId::temporaryDropShelvesDownloadsDirectory).toString());

// The settings of older versions from which the Screenshots & Downloads
// shelf's area modes derive when no mode list is stored. Each member starts at
// its setting's default, so an untouched record describes a fresh installation.
struct LegacyScreenshotsAreaSettings {
    bool showScreenshotsArea = tableDefault(SettingId::showScreenshotsAreaPref).toBool();
    bool monitorClipboardForScreenshots =
        tableDefault(SettingId::monitorClipboardForScreenshotsPref).toBool();
    QString clipboardCaptureScope = tableDefault(SettingId::screenshotsClipboardCaptureScopePref).toString();
    bool filterByScreenshots = tableDefault(SettingId::filterByScreenshotsPref).toBool();
    bool filterByImages = tableDefault(SettingId::filterByImagesPref).toBool();
};
struct LegacyDownloadsAreaSettings {
    bool showDownloadsArea = tableDefault(SettingId::showDownloadsAreaPref).toBool();
    bool showRecents = tableDefault(SettingId::showRecentsPref).toBool();
    std::optional<QString> storedDownloadsDirectory{}; // "downloadsDirectory" as stored
};
ScreenshotsShelfAreaMode legacyScreenshotsAreaMode(const LegacyScreenshotsAreaSettings& settings);
ScreenshotsShelfAreaMode legacyDownloadsAreaMode(const LegacyDownloadsAreaSettings& settings);

// --- texts and appearance ---------------------------------------------------------------

// The base-language text of a key: its entry in the base localisation's
// "Localizable" table, else the key itself (the program's strings are keyed by
// their base-language wording).
QString baseLocalizedString(const QString& key);

// "Dark" true, "Light" false; any other theme name follows the application's
// effective appearance.
bool isDarkAppearance(const QString& themeName);

// The glass variant configured for the dark (or light) appearance: the text
// stored under "ShelfLiquidGlassDarkVariant" ("...LightVariant"), else the
// setting's current value; an unknown text gives `dockDark` (`dockLight`).
ShelfLiquidGlassVariant storedShelfGlassVariant(bool forDarkAppearance,
                                                const std::optional<QString>& storedText,
                                                const QString& settingValue);

// Asks every shelf to rebuild its glass ("DockLiquidGlassForceShelfRefresh").
void postForcedShelfGlassRefresh();
inline constexpr const char* kDockLiquidGlassForceShelfRefresh = "DockLiquidGlassForceShelfRefresh";

// --- swipe-gesture descriptions ---------------------------------------------------------

struct ShelfGestureDetail {
    QString directionTitle;
    QString actionText;
    bool operator==(const ShelfGestureDetail&) const = default;
};

// Four rows for the sides "Bottom", "Left" and "Right"; none for any other side.
QList<ShelfGestureDetail> defaultSwipeGestureDetails(bool forScreenshotsShelf, const QString& side);
QList<ShelfGestureDetail> visibleItemsSwipeGestureDetails(bool forScreenshotsShelf, const QString& side);

} // namespace kestrup
