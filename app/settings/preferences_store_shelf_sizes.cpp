#include "app/settings/preferences_store.h"

#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The six per-orientation settings of one shelf.
struct ShelfSizeValues {
    QString base; // "filesShelf" or "screenshotsDownloadsShelf"
    ShelfWindowKind window;
    SettingValue<QString>& widthMode;
    SettingValue<qint64>& manualWidth;
    SettingValue<QString>& heightMode;
    SettingValue<qint64>& manualHeight;
    SettingValue<qint64>& outerEdgeOffset;
    SettingValue<qint64>& dockGap;
    SettingValue<qint64>& edgeOffset; // plain key only
};

QList<ShelfSizeValues> shelves() {
    SettingValues& v = settingValues();
    return {
        {QStringLiteral("filesShelf"), ShelfWindowKind::files, v.filesShelfWidthModePref,
         v.filesShelfManualWidthPref, v.filesShelfHeightModePref, v.filesShelfManualHeightPref,
         v.filesShelfOuterEdgeOffsetPref, v.filesShelfDockGapPref, v.filesShelfEdgeOffsetPref},
        {QStringLiteral("screenshotsDownloadsShelf"), ShelfWindowKind::screenshotsDownloads,
         v.screenshotsDownloadsShelfWidthModePref, v.screenshotsDownloadsShelfManualWidthPref,
         v.screenshotsDownloadsShelfHeightModePref, v.screenshotsDownloadsShelfManualHeightPref,
         v.screenshotsDownloadsShelfOuterEdgeOffsetPref, v.screenshotsDownloadsShelfDockGapPref,
         v.screenshotsDownloadsShelfEdgeOffsetPref},
    };
}

ShelfSizeValues shelf(ShelfWindowKind kind) {
    return shelves().at(kind == ShelfWindowKind::files ? 0 : 1);
}

// The published property of a setting.
QString propertyOf(const SettingValueBase& value) {
    return storePropertyName(value.definition());
}

// The key base of a per-orientation setting: its plain key without "Pref".
QString keyBaseOf(const SettingValueBase& value) {
    return value.key().chopped(4);
}

std::optional<QSizeF> sizeOf(const std::optional<SettingsScreen>& screen) {
    return screen ? std::optional<QSizeF>(screen->size()) : std::nullopt;
}

} // namespace

void PreferencesStore::reloadOrientationDependentShelfSizes(const QString& side) {
    const Defaults& defaults = Defaults::standard();
    const QList<ShelfSizeValues> all = shelves();
    for (const ShelfSizeValues& shelf : all) {
        const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, shelf.window));
        const auto readText = [&](const QString& setting) {
            return shelfPositionModeName(readOrientationDependentStringPref(
                defaults, shelf.base + setting, shelf.base + setting + QLatin1String("Pref"),
                QStringLiteral("automatic"), side));
        };
        const auto readInteger = [&](const QString& setting, qint64 fallback) {
            return readOrientationDependentIntegerPref(
                defaults, shelf.base + setting, shelf.base + setting + QLatin1String("Pref"), fallback, side);
        };
        const qint64 maximumShift = maximumShelfAlongEdgeShift(screen, side);

        shelf.widthMode.set(readText(QStringLiteral("WidthMode")));
        shelf.manualWidth.set(clampedSideShelfWidth(
            readInteger(QStringLiteral("ManualWidth"), shelf.manualWidth.get()), screen, side));
        shelf.heightMode.set(readText(QStringLiteral("HeightMode")));
        shelf.manualHeight.set(clampedBottomShelfHeight(
            readInteger(QStringLiteral("ManualHeight"), shelf.manualHeight.get()), screen, side));
        shelf.dockGap.set(
            std::clamp<qint64>(readInteger(QStringLiteral("DockGap"), shelf.dockGap.get()), 0, maximumShift));
        // The outer-edge offset of a side without a key of its own starts at
        // 0, not at the other side's value.
        shelf.outerEdgeOffset.set(
            std::clamp<qint64>(readInteger(QStringLiteral("OuterEdgeOffset"), 0), 0, maximumShift));
    }
    for (const ShelfSizeValues& shelf : all) {
        for (const SettingValueBase* value : {static_cast<const SettingValueBase*>(&shelf.widthMode),
                                              static_cast<const SettingValueBase*>(&shelf.manualWidth),
                                              static_cast<const SettingValueBase*>(&shelf.heightMode),
                                              static_cast<const SettingValueBase*>(&shelf.manualHeight),
                                              static_cast<const SettingValueBase*>(&shelf.outerEdgeOffset),
                                              static_cast<const SettingValueBase*>(&shelf.dockGap)})
            setPublishedValue(storePropertyName(value->definition()), value->variant());
    }
}

std::optional<double>
PreferencesStore::filesShelfLengthAlongEdge(std::optional<qint64> widthOverride,
                                            std::optional<qint64> heightOverride) const {
    return shelfLengthAlongEdge(ShelfWindowKind::files, widthOverride, heightOverride);
}

std::optional<double>
PreferencesStore::screenshotsDownloadsShelfLengthAlongEdge(std::optional<qint64> widthOverride,
                                                           std::optional<qint64> heightOverride) const {
    return shelfLengthAlongEdge(ShelfWindowKind::screenshotsDownloads, widthOverride, heightOverride);
}

std::optional<double> PreferencesStore::shelfLengthAlongEdge(ShelfWindowKind kind,
                                                             std::optional<qint64> widthOverride,
                                                             std::optional<qint64> heightOverride) const {
    const ShelfSizeValues sizes = shelf(kind);
    const bool alongHeight = isSideShelfEdge(currentShelfSide());
    const std::optional<qint64> sizeOverride = alongHeight ? heightOverride : widthOverride;
    if (sizeOverride)
        return double(*sizeOverride);
    const SettingValue<QString>& mode = alongHeight ? sizes.heightMode : sizes.widthMode;
    if (shelfPositionModeName(publishedString(propertyOf(mode))) == QLatin1String("manual"))
        return double(publishedInt(propertyOf(alongHeight ? sizes.manualHeight : sizes.manualWidth)));
    const std::optional<QRectF> frame = frameOfVisibleShelfWindow(m_services, kind);
    if (!frame)
        return std::nullopt;
    return alongHeight ? frame->height() : frame->width();
}

ShelfEdgeOffsetRange PreferencesStore::filesShelfEdgeOffsetRange() const {
    return shelfEdgeOffsetRange(ShelfWindowKind::files);
}

ShelfEdgeOffsetRange PreferencesStore::screenshotsDownloadsShelfEdgeOffsetRange() const {
    return shelfEdgeOffsetRange(ShelfWindowKind::screenshotsDownloads);
}

ShelfEdgeOffsetRange PreferencesStore::shelfEdgeOffsetRange(ShelfWindowKind kind) const {
    const QString side = currentShelfSide();
    const std::optional<double> length = shelfLengthAlongEdge(kind, std::nullopt, std::nullopt);
    const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, kind));
    return {minimumShelfEdgeOffset(side), maximumShelfEdgeOffset(length, screen, side)};
}

void PreferencesStore::setFilesShelfEdgeOffset(std::optional<qint64> widthOverride,
                                               std::optional<qint64> heightOverride, bool refresh) {
    commitShelfEdgeOffset(ShelfWindowKind::files, widthOverride, heightOverride, refresh);
}

void PreferencesStore::setScreenshotsDownloadsShelfEdgeOffset(std::optional<qint64> widthOverride,
                                                              std::optional<qint64> heightOverride,
                                                              bool refresh) {
    commitShelfEdgeOffset(ShelfWindowKind::screenshotsDownloads, widthOverride, heightOverride, refresh);
}

void PreferencesStore::commitShelfEdgeOffset(ShelfWindowKind kind, std::optional<qint64> widthOverride,
                                             std::optional<qint64> heightOverride, bool refresh) {
    SettingValue<qint64>& offset = shelf(kind).edgeOffset;
    const QString property = propertyOf(offset);
    const QString side = currentShelfSide();
    const std::optional<double> length = shelfLengthAlongEdge(kind, widthOverride, heightOverride);
    const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, kind));
    const qint64 value =
        std::max(std::min(publishedInt(property), maximumShelfEdgeOffset(length, screen, side)),
                 minimumShelfEdgeOffset(side));
    if (value == publishedInt(property) && value == offset.get())
        return;
    setPublishedValue(property, value);
    offset.set(value);
    Defaults::standard().set(offset.key(), value);
    if (refresh)
        refreshShelfSizing(kind);
}

void PreferencesStore::setFilesShelfOuterEdgeOffset(bool refresh) {
    commitShelfAlongEdgeShift(ShelfWindowKind::files, AlongEdgeShift::outerEdgeOffset, refresh);
}

void PreferencesStore::setScreenshotsDownloadsShelfOuterEdgeOffset(bool refresh) {
    commitShelfAlongEdgeShift(ShelfWindowKind::screenshotsDownloads, AlongEdgeShift::outerEdgeOffset,
                              refresh);
}

void PreferencesStore::setFilesShelfDockGap(bool refresh) {
    commitShelfAlongEdgeShift(ShelfWindowKind::files, AlongEdgeShift::dockGap, refresh);
}

void PreferencesStore::setScreenshotsDownloadsShelfDockGap(bool refresh) {
    commitShelfAlongEdgeShift(ShelfWindowKind::screenshotsDownloads, AlongEdgeShift::dockGap, refresh);
}

void PreferencesStore::commitShelfAlongEdgeShift(ShelfWindowKind kind, AlongEdgeShift shift, bool refresh) {
    const ShelfSizeValues sizes = shelf(kind);
    SettingValue<qint64>& setting = shift == AlongEdgeShift::dockGap ? sizes.dockGap : sizes.outerEdgeOffset;
    const QString property = propertyOf(setting);
    const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, kind));
    // The Dock gap and the outer-edge offset share one upper bound.
    qint64 value = std::clamp<qint64>(publishedInt(property), minimumShelfAlongEdgeShift,
                                      maximumShelfAlongEdgeShift(screen, currentShelfSide()));
    if (value < 1)
        value = 0;
    if (value == publishedInt(property) && value == setting.get())
        return;
    setPublishedValue(property, value);
    setting.set(value);
    setOrientationDependentIntegerPref(Defaults::standard(), value, keyBaseOf(setting), setting.key());
    if (!refresh)
        return;
    if (shift == AlongEdgeShift::dockGap) {
        // Either shelf's gap moves the other shelf too.
        refreshShelfSizing(ShelfWindowKind::files);
        refreshShelfSizing(ShelfWindowKind::screenshotsDownloads);
    } else {
        refreshShelfSizing(kind);
    }
}

void PreferencesStore::updateFilesShelfEdgeOffset(qint64 requested) {
    updateShelfEdgeOffset(ShelfWindowKind::files, requested);
}

void PreferencesStore::updateShelfEdgeOffset(ShelfWindowKind kind, qint64 requested) {
    SettingValue<qint64>& offset = shelf(kind).edgeOffset;
    const QString side = currentShelfSide();
    const std::optional<double> length = shelfLengthAlongEdge(kind, std::nullopt, std::nullopt);
    const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, kind));
    const qint64 value = std::max(std::min(requested, maximumShelfEdgeOffset(length, screen, side)),
                                  minimumShelfEdgeOffset(side));
    setPublishedValue(propertyOf(offset), value);
    offset.set(value);
    Defaults::standard().set(offset.key(), value);
    refreshShelfSizing(kind);
}

void PreferencesStore::setFilesShelfWidthMode(const QString& mode) {
    setShelfSizeMode(ShelfWindowKind::files, ShelfDimension::width, mode);
}

void PreferencesStore::setFilesShelfHeightMode(const QString& mode) {
    setShelfSizeMode(ShelfWindowKind::files, ShelfDimension::height, mode);
}

void PreferencesStore::setScreenshotsDownloadsShelfWidthMode(const QString& mode) {
    setShelfSizeMode(ShelfWindowKind::screenshotsDownloads, ShelfDimension::width, mode);
}

void PreferencesStore::setScreenshotsDownloadsShelfHeightMode(const QString& mode) {
    setShelfSizeMode(ShelfWindowKind::screenshotsDownloads, ShelfDimension::height, mode);
}

void PreferencesStore::setShelfSizeMode(ShelfWindowKind kind, ShelfDimension dimension, const QString& mode) {
    const ShelfSizeValues sizes = shelf(kind);
    const bool width = dimension == ShelfDimension::width;
    SettingValue<QString>& modeValue = width ? sizes.widthMode : sizes.heightMode;
    SettingValue<qint64>& manualSize = width ? sizes.manualWidth : sizes.manualHeight;
    const QString manual = QStringLiteral("manual");

    const QString normalized = shelfPositionModeName(mode);
    const QString side = currentShelfSide();
    const std::optional<QSizeF> screen = sizeOf(screenOfVisibleShelfWindow(m_services, kind));
    const bool switchingToManual =
        normalized == manual && shelfPositionModeName(publishedString(propertyOf(modeValue))) != manual;
    const std::optional<QRectF> frame = frameOfVisibleShelfWindow(m_services, kind);
    if (switchingToManual && frame) {
        // The manual size starts where the window stands now.
        const double extent = width ? frame->width() : frame->height();
        const qint64 rounded = std::isfinite(extent) ? qint64(std::llround(extent)) : 0;
        const qint64 seeded = width ? clampedSideShelfWidth(rounded, screen, side)
                                    : clampedBottomShelfHeight(rounded, screen, side);
        setPublishedValue(propertyOf(manualSize), seeded);
        manualSize.set(seeded);
        setOrientationDependentIntegerPref(Defaults::standard(), seeded, keyBaseOf(manualSize),
                                           manualSize.key());
    }
    setPublishedValue(propertyOf(modeValue), normalized);
    modeValue.set(normalized);
    setOrientationDependentStringPref(Defaults::standard(), normalized, keyBaseOf(modeValue),
                                      modeValue.key());

    const std::optional<qint64> manualOverride =
        normalized == manual ? std::optional<qint64>(publishedInt(propertyOf(manualSize))) : std::nullopt;
    commitShelfEdgeOffset(kind, width ? manualOverride : std::nullopt, width ? std::nullopt : manualOverride,
                          false);
    commitShelfAlongEdgeShift(kind, AlongEdgeShift::outerEdgeOffset, false);
    commitShelfAlongEdgeShift(kind, AlongEdgeShift::dockGap, false);
    if (width) {
        refreshShelfSizing(kind);
    } else {
        // A height moves the shelf beside it along the edge too.
        refreshShelfSizing(ShelfWindowKind::files);
        refreshShelfSizing(ShelfWindowKind::screenshotsDownloads);
    }
}

void PreferencesStore::applyLiveSizingToShelfWindows(ShelfWindowKind kind) {
    if (m_services.m_shelfWindowControllers)
        m_services.m_shelfWindowControllers->applyLiveShelfSizingChange(kind);
}

void PreferencesStore::refreshShelfSizing(ShelfWindowKind kind) {
    performOnMainThread([store = QPointer<PreferencesStore>(this), kind] {
        if (store)
            store->applyLiveSizingToShelfWindows(kind);
    });
}

} // namespace kestrup
