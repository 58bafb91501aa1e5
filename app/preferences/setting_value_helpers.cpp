#include "app/preferences/setting_value_helpers.h"

#include "platform/capabilities/capabilities.h"
#include "platform/defaults/defaults.h"
#include "platform/files/files.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// Limits `value` to lower...upper; a NaN gives the lower bound.
double clampedSetting(double value, double lower, double upper) {
    if (!(value >= lower))
        return lower;
    return value > upper ? upper : value;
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
    if (speed && animationSpeedValues().contains(*speed))
        return *speed;
    return QStringLiteral("normal");
}

QString normalizedFilenameFontWeight(const QString& weight) {
    if (filenameFontWeightValues().contains(weight))
        return weight;
    return QStringLiteral("regular");
}

QString normalizedTextDropFormat(const std::optional<QString>& format) {
    if (format && textDropFormatValues().contains(*format))
        return *format;
    return QStringLiteral("textClipping");
}

QString normalizedTextDragOutBehavior(const std::optional<QString>& behavior) {
    if (behavior && textDragOutBehaviorValues().contains(*behavior))
        return *behavior;
    return QStringLiteral("plainText");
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
    return clampedSetting(value, 45, 125);
}

double clampedDropShelfCompactExpandedSize(double value) {
    return clampedSetting(value, 50, 200);
}

double clampedShelfFilenameFontSize(double value) {
    return clampedSetting(value, 7, 14);
}

double clampedShelfUtilityButtonScalePercent(double value) {
    return clampedSetting(value, 50, 150);
}

double clampedShelfFilenameAlphaPercent(double value) {
    return clampedSetting(value, 5, 100);
}

double clampedFilesShelfIconSpacingPercent(double value) {
    return clampedSetting(value, 50, 260);
}

double clampedShelfEmptyStateAlphaMultiplierPercent(double value) {
    return clampedSetting(value, 0, 100);
}

double clampedHiddenModeDetectThreshold(double value) {
    return clampedSetting(value, 1, 64);
}

double clampedHideModeHotAreaThickness(double value) {
    return clampedSetting(value, 2, 160);
}

double clampedReverseHideEdgeContactThickness(double value) {
    return clampedSetting(value, 1, 32);
}

double iconSpacingAdjustment(double percent) {
    const double difference = clampedFilesShelfIconSpacingPercent(percent) - 100;
    return difference < 0 ? 0.22 * difference : 0.35 * difference;
}

double glassBlurPercentSetting(const Defaults& defaults, const QString& key) {
    const std::optional<double> stored = defaults.doubleObject(key);
    if (!stored || !std::isfinite(*stored))
        return 100;
    return clampedSetting(*stored, 0, 200);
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

QString defaultDropShelfStyle() {
    return QStringLiteral("compact");
}

std::optional<int> validatedAutoDismissSeconds(qint64 seconds) {
    for (int accepted : autoDismissSecondsValues()) {
        if (seconds == accepted)
            return accepted;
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
        defaults.dataForKey(QStringLiteral("temporaryDropShelvesFolderMonitorConfigsPref"));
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
    const std::optional<QByteArray> data = defaults.dataForKey(QStringLiteral("finderReplacementAppsPref"));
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
    return indexOfRawValue(
        text, {QStringLiteral("default"), QStringLiteral("semiTranslucent"), QStringLiteral("opaque")});
}

std::optional<int> screenshotsClipboardCaptureScopeFromRawValue(const QString& text) {
    return indexOfRawValue(
        text, {QStringLiteral("history"), QStringLiteral("screenshotsOnly"), QStringLiteral("imagesOnly")});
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

QString describeScreen(int index, const QRectF& frame) {
    return QStringLiteral("%1: (%2,%3) %4\u00D7%5")
        .arg(index)
        .arg(wholeNumber(frame.x()))
        .arg(wholeNumber(frame.y()))
        .arg(wholeNumber(frame.width()))
        .arg(wholeNumber(frame.height()));
}

QStringList screenDescriptions(const QList<QRectF>& screenFrames) {
    QStringList descriptions;
    for (int i = 0; i < screenFrames.size(); ++i)
        descriptions.append(describeScreen(i, screenFrames[i]));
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
