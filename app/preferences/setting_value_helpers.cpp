#include "app/preferences/setting_value_helpers.h"

#include "app/preferences/settings_table.h"
#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// Limits `value` to the row's minimum...maximum; a NaN gives the minimum.
double clampedSetting(double value, SettingId id) {
    const SettingDefinition& setting = settingDefinition(id);
    if (!(value >= setting.minimum))
        return setting.minimum;
    return value > setting.maximum ? setting.maximum : value;
}

// The text kept when it is one of the row's accepted values, else the row's
// default.
QString acceptedOrDefault(const std::optional<QString>& text, SettingId id) {
    const SettingDefinition& setting = settingDefinition(id);
    if (text && acceptedValues(setting).contains(*text))
        return *text;
    return tableDefault(id).toString();
}

std::optional<int> indexOfRawValue(const QString& text, const QStringList& rawValues) {
    const qsizetype index = rawValues.indexOf(text);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

// A frame measure as a whole number, cut toward zero; measures beyond the
// integer range are held to it.
qint64 wholeNumber(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    return static_cast<qint64>(std::clamp(value, -limit, limit));
}

} // namespace

// --- animation and item names -------------------------------------------------

double scaledAnimationDuration(double duration, const QString& animationSpeed) {
    double factor = 1;
    if (animationSpeed == QLatin1String("relaxed"))
        factor = 1.35;
    else if (animationSpeed == QLatin1String("snappy"))
        factor = 0.72;
    else if (animationSpeed == QLatin1String("fast"))
        factor = 0.52;
    const double scaled = duration * factor;
    return scaled >= minimumAnimationDuration ? scaled : minimumAnimationDuration;
}

QString normalizedAnimationSpeed(const std::optional<QString>& speed) {
    return acceptedOrDefault(speed, SettingId::shelfAnimationSpeedPref);
}

QString normalizedFilenameFontWeight(const QString& weight) {
    return acceptedOrDefault(weight, SettingId::shelfFilenameFontWeightPref);
}

// The Files shelf's and the drop shelves' keys share their values and defaults.
QString normalizedTextDropFormat(const std::optional<QString>& format) {
    return acceptedOrDefault(format, SettingId::filesShelfTextDropFormatPref);
}

QString normalizedTextDragOutBehavior(const std::optional<QString>& behavior) {
    return acceptedOrDefault(behavior, SettingId::filesShelfTextDragOutBehaviorPref);
}

// --- lists ----------------------------------------------------------------------

QList<ScreenshotsShelfAreaMode> parseScreenshotsShelfAreaModes(const std::optional<QStringList>& stored,
                                                               const std::optional<QString>& legacy,
                                                               ScreenshotsShelfAreaMode fallback) {
    QList<ScreenshotsShelfAreaMode> modes;
    if (stored) {
        for (const QString& entry : *stored) {
            if (const auto mode = fromRawValue<ScreenshotsShelfAreaMode>(entry.trimmed()))
                modes.append(*mode);
        }
    } else {
        if (legacy) {
            if (const auto mode = fromRawValue<ScreenshotsShelfAreaMode>(legacy->trimmed()))
                modes.append(*mode);
        }
        // A stored list that yields nothing stays empty; only a missing one
        // falls back.
        if (modes.isEmpty())
            modes.append(fallback);
    }

    QList<ScreenshotsShelfAreaMode> unique;
    for (ScreenshotsShelfAreaMode mode : std::as_const(modes)) {
        if (mode != ScreenshotsShelfAreaMode::off && !unique.contains(mode))
            unique.append(mode);
    }
    return unique;
}

QStringList areaModeRawValues(const QList<ScreenshotsShelfAreaMode>& modes) {
    QStringList values;
    for (ScreenshotsShelfAreaMode mode : modes)
        values.append(rawValue(mode));
    return values;
}

// --- clamps -----------------------------------------------------------------------

double clampedDropShelfCompactCollapsedSize(double value) {
    return clampedSetting(value, SettingId::temporaryDropShelvesCompactCollapsedSizePref);
}

double clampedDropShelfCompactExpandedSize(double value) {
    return clampedSetting(value, SettingId::temporaryDropShelvesCompactExpandedSizePref);
}

double clampedShelfFilenameFontSize(double value) {
    return clampedSetting(value, SettingId::shelfFilenameFontSizePref);
}

double clampedShelfUtilityButtonScalePercent(double value) {
    return clampedSetting(value, SettingId::shelfUtilityButtonScalePercentPref);
}

double clampedShelfFilenameAlphaPercent(double value) {
    return clampedSetting(value, SettingId::shelfFilenameAlphaPercentPref);
}

double clampedFilesShelfIconSpacingPercent(double value) {
    return clampedSetting(value, SettingId::filesShelfBottomIconSpacingPercentPref);
}

double clampedShelfEmptyStateAlphaMultiplierPercent(double value) {
    return clampedSetting(value, SettingId::shelfEmptyStateAlphaMultiplierPercentPref);
}

double clampedHiddenModeDetectThreshold(double value) {
    return clampedSetting(value, SettingId::kestrupHiddenModeDetectThresholdPref);
}

double clampedHideModeHotAreaThickness(double value) {
    return clampedSetting(value, SettingId::kestrupHideModeHotAreaThicknessPref);
}

double clampedReverseHideEdgeContactThickness(double value) {
    return clampedSetting(value, SettingId::reverseHideEdgeContactThicknessPref);
}

double iconSpacingAdjustment(double percent) {
    const double difference = clampedFilesShelfIconSpacingPercent(percent) - 100;
    return difference < 0 ? 0.22 * difference : 0.35 * difference;
}

double glassBlurPercentSetting(const Defaults& defaults, const QString& key) {
    // Both blur keys share one default and range.
    const SettingId id = SettingId::ShelfDockGlassBlurPercent;
    const std::optional<double> stored = defaults.doubleObject(key);
    if (!stored || !std::isfinite(*stored))
        return tableDefault(id).toDouble();
    return clampedSetting(*stored, id);
}

// --- glass, tint and drop shelves -----------------------------------------------

bool isDropShelfGlassVariant(ShelfLiquidGlassVariant variant) {
    return variant != ShelfLiquidGlassVariant::deep && variant != ShelfLiquidGlassVariant::appleDock;
}

bool defaultLiquidGlassEnabled(const std::optional<QString>& theme, const std::optional<QString>& storedTheme,
                               const QString& currentShelfTheme) {
    const QString effective = theme ? *theme : storedTheme.value_or(currentShelfTheme);
    return effective == QLatin1String("dockInspired") && capabilities::glassViewAvailable();
}

double defaultShelfChromeTintAlphaPercent() {
    return tableDefault(SettingId::shelfChromeTintAlphaPercentPref).toDouble();
}

QString defaultDropShelfStyle() {
    return tableDefault(SettingId::temporaryDropShelvesStylePref).toString();
}

std::optional<int> validatedAutoDismissSeconds(qint64 seconds) {
    // The three auto-dismiss keys share their accepted values.
    for (const QString& accepted : acceptedValues(
             settingDefinition(SettingId::temporaryDropShelvesScreenshotsAutoDismissSecondsPref))) {
        if (seconds == accepted.toLongLong())
            return static_cast<int>(seconds);
    }
    return std::nullopt;
}

// --- AI workflow ---------------------------------------------------------------------

bool isAIWorkflowConfigured(const QString& provider, bool chatGPTShortcutInstalled,
                            const QString& chatGPTShortcutName, const QString& apiKey) {
    if (provider.trimmed() == QLatin1String("chatGPTShortcut"))
        return chatGPTShortcutInstalled && !chatGPTShortcutName.trimmed().isEmpty();
    return !apiKey.trimmed().isEmpty();
}

// --- stored record lists -----------------------------------------------------------

QList<TemporaryDropShelfFolderMonitorConfig> loadDropShelfFolderMonitorConfigs(const Defaults& defaults) {
    const std::optional<QByteArray> data =
        defaults.dataForKey(QString(settingkeys::temporaryDropShelvesFolderMonitorConfigsPref));
    if (!data)
        return {};
    QList<TemporaryDropShelfFolderMonitorConfig> configs =
        decodeDropShelfFolderMonitorConfigs(*data).value_or(QList<TemporaryDropShelfFolderMonitorConfig>());
    for (TemporaryDropShelfFolderMonitorConfig& config : configs) {
        config.m_subfolderDepth = std::clamp(config.m_subfolderDepth, minimumDropShelfMonitorSubfolderDepth,
                                             maximumDropShelfMonitorSubfolderDepth);
    }
    return configs;
}

QList<FinderReplacementAppConfig> loadFinderReplacementApps(const Defaults& defaults) {
    const std::optional<QByteArray> data =
        defaults.dataForKey(QString(settingkeys::finderReplacementAppsPref));
    if (!data)
        return {};
    QList<FinderReplacementAppConfig> apps;
    for (const FinderReplacementAppConfig& app :
         decodeFinderReplacementApps(*data).value_or(QList<FinderReplacementAppConfig>())) {
        if (!app.m_name.trimmed().isEmpty() && !app.m_appPath.isEmpty())
            apps.append(app);
    }
    return apps;
}

// --- raw-value parsers ---------------------------------------------------------------

std::optional<int> dockInspiredStyleFromRawValue(const QString& text) {
    return indexOfRawValue(text, acceptedValues(settingDefinition(SettingId::DockInspiredStylePref)));
}

std::optional<int> screenshotsClipboardCaptureScopeFromRawValue(const QString& text) {
    return indexOfRawValue(
        text, acceptedValues(settingDefinition(SettingId::screenshotsClipboardCaptureScopePref)));
}

// --- settings pages ------------------------------------------------------------------

QList<ShelfGestureDetail> gestureDetails(bool forScreenshotsShelf, const QString& swipeGestureMode,
                                         const QString& shelfSide) {
    const ShelfSwipeGestureMode mode =
        parse(std::optional<QString>(swipeGestureMode), ShelfSwipeGestureMode::currentDefault);
    if (mode == ShelfSwipeGestureMode::swipeThroughVisibleItems)
        return visibleItemsSwipeGestureDetails(forScreenshotsShelf, shelfSide);
    return defaultSwipeGestureDetails(forScreenshotsShelf, shelfSide);
}

QList<ShelfGestureDetail> filesShelfGestureDetails(const QString& swipeGestureMode,
                                                   const QString& shelfSide) {
    return gestureDetails(false, swipeGestureMode, shelfSide);
}

QList<ShelfGestureDetail> screenshotsShelfGestureDetails(const QString& swipeGestureMode,
                                                         const QString& shelfSide) {
    return gestureDetails(true, swipeGestureMode, shelfSide);
}

QStringList settingsProfileValueLines(const QMap<QString, SettingsProfileValue>& values) {
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines.append(it.key() + u'=' + it.value().comparisonText());
    return lines;
}

QString screenFrameText(int index, const QRectF& frame) {
    return QStringLiteral("%1: (%2,%3) %4\u00D7%5")
        .arg(index)
        .arg(wholeNumber(frame.x()))
        .arg(wholeNumber(frame.y()))
        .arg(wholeNumber(frame.width()))
        .arg(wholeNumber(frame.height()));
}

QStringList screenFrameTexts(const QList<QRectF>& screenFrames) {
    QStringList descriptions;
    for (int i = 0; i < screenFrames.size(); ++i)
        descriptions.append(screenFrameText(i, screenFrames[i]));
    return descriptions;
}

// --- folders -----------------------------------------------------------------------------

QList<QPair<QUrl, QSet<QUrl>>> snapshotFolderContents(const QSet<QUrl>& folders) {
    QList<QPair<QUrl, QSet<QUrl>>> snapshot;
    for (const QUrl& folder : folders) {
        QSet<QUrl> items;
        const QDir directory(folder.toLocalFile());
        // Without QDir::Hidden, names that begin with a dot stay out.
        const QStringList names = directory.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            items.insert(QUrl::fromLocalFile(files::cleanPath(directory.filePath(name))));
        snapshot.append({folder, items});
    }
    return snapshot;
}

} // namespace kestrup
