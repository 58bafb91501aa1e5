#include "app/settings/preferences_store.h"

#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "app/preferences/shelf_limits.h"
#include "app/settings/shelf_orientation.h"
#include "platform/defaults/defaults.h"

#include <algorithm>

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
};

QList<ShelfSizeValues> shelves() {
    SettingValues& v = settingValues();
    return {
        {QStringLiteral("filesShelf"), ShelfWindowKind::files, v.filesShelfWidthModePref,
         v.filesShelfManualWidthPref, v.filesShelfHeightModePref, v.filesShelfManualHeightPref,
         v.filesShelfOuterEdgeOffsetPref, v.filesShelfDockGapPref},
        {QStringLiteral("screenshotsDownloadsShelf"), ShelfWindowKind::screenshotsDownloads,
         v.screenshotsDownloadsShelfWidthModePref, v.screenshotsDownloadsShelfManualWidthPref,
         v.screenshotsDownloadsShelfHeightModePref, v.screenshotsDownloadsShelfManualHeightPref,
         v.screenshotsDownloadsShelfOuterEdgeOffsetPref, v.screenshotsDownloadsShelfDockGapPref},
    };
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

} // namespace kestrup
